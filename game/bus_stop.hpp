#pragma once

#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class MeshRenderer;
}

namespace Korvane::Game {

class Level;

/// A parking bay with waiting passengers and six trigger volumes (front,
/// back, four corners; see BusStopTriggerItem). Its three-second count-down
/// boards the passenger (start stop) or lets them alight (end stop). A stop
/// is shared between levels: its role and owning level are assigned by
/// level set-up. It resets itself whenever it is enabled or disabled.
class BusStop : public engine::Component {
 public:
  enum class BusStopType { Start = 0, End = 1 };

  /// Action run when a count-down ends (before the stop's own ending steps).
  using Completion = std::function<void()>;

  /// Current role, assigned by level set-up.
  BusStopType type = BusStopType::Start;
  /// The painted bay: green while counting down, white otherwise.
  engine::Ref<engine::MeshRenderer> parkRenderer;
  /// Marker of an offered start stop in endless mode.
  engine::Ref<engine::GameObject> startIcon;
  /// Parent of the waiting passengers' animated models (clips "idle",
  /// "celebration2", "celebration3").
  engine::Ref<engine::GameObject> passengers;
  /// Index of the stop's group in GameController::stopContainers (set at scene start).
  int ContainerIndex = 0;
  /// The vehicle touches at least one of this stop's volumes (last report).
  bool IsTriggered = false;
  /// The level this stop serves now.
  engine::Ref<Korvane::Game::Level> Level;

  /// The parking flags, one per volume kind, shared by every stop of the
  /// scene: true while the vehicle occupies a volume of that kind.
  static inline bool front = false;
  static inline bool frontLeft = false;
  static inline bool frontRight = false;
  static inline bool back = false;
  static inline bool backLeft = false;
  static inline bool backRight = false;

  /// playing true: starts the count-down, `callback` running at its end;
  /// playing false: cancels a running count-down (nothing if none runs).
  void Animate(bool playing, Completion callback = {});
  /// Clears this stop's parking state and the shared flags, stops its routines.
  void Reset();
  /// The bay's idle look: white bay, count-down text "3", panel hidden.
  void Setup();
  /// Shows the start icon only for an offered start stop of endless mode
  /// (role Start, state Starting, mode Infinite), then sets the passengers.
  void PlayInfinite();
  /// Passengers play "idle" while a level runs, else a random celebration.
  void SetPassengers();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  [[nodiscard]] static bool AllFlagsSet();
  /// Every active Point waypoint of the level's route is passed.
  [[nodiscard]] bool RouteComplete() const;
  engine::Routine AnimateCR(Completion callback);

  bool checking_ = false;
  float endTime_ = 0.0f;
  engine::RoutineHandle animateCR_;
};

}  // namespace Korvane::Game
