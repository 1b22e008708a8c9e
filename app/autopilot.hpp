#pragma once

#include <optional>
#include <vector>

#include "game/bus_stop.hpp"
#include "game/level.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"
#include "scenes/day_scene_data.hpp"

namespace engine {
class CarController;
}
namespace Korvane::Game {
class GameController;
}

namespace busdrive {

/// How the autopilot drives, in metres, seconds and m/s.
struct AutopilotSettings {
  /// Speed on straight stretches, and through a right-angled corner.
  float cruiseSpeed = 12.0f;
  float cornerSpeed = 5.0f;
  /// Deceleration planned for corners and for the stop in the bay.
  float cornerDeceleration = 2.5f;
  float stopDeceleration = 1.2f;
  /// Speed planned at the bay's centre, and how much it grows per metre before it.
  float crawlSpeed = 0.5f;
  float crawlPerMetre = 0.8f;
  /// Pure pursuit: how far ahead along the route it aims, growing with speed.
  float minLookahead = 6.0f;
  float maxLookahead = 14.0f;
  float lookaheadPerSpeed = 0.9f;
  /// Off the bay's centre (along the bay) at which it counts as parked.
  float parkTolerance = 0.3f;
};

/// Drives the player's bus with the car controller's inputs only (throttle,
/// brake, steering, reverse), reading the game's state and never changing it.
/// While a level runs it follows the selected level's route waypoints in
/// order by pure pursuit, slows for corners, stops with the bus centred on
/// the end stop's bay and holds it there on the brakes while the passenger
/// alights. In endless mode's free drive (state Starting, the bus drivable),
/// when it knows the town's roads, it drives along the lanes of the road
/// grid to the offered start stop nearest by the roads and parks in its bay,
/// which opens the level picker; it picks another stop when its stop stops
/// being offered. Otherwise it waits on the brakes.
///
/// Put it on an object of its own in the driving scene; it acts in
/// FixedUpdate, so its inputs reach the car at the next physics step.
class Autopilot : public engine::Component {
 public:
  enum class Phase {
    Waiting,  ///< nothing to drive to (boarding, result screens, no bus, no way)
    ToStop,   ///< free drive: on the way to an offered stop's bay
    Driving,  ///< on the way along the level's route
    Parked,   ///< standing in the bay it drove to
  };

  Autopilot() = default;
  explicit Autopilot(const AutopilotSettings& settings) : settings_(settings) {}
  /// Also drives to offered stops in endless mode, by the roads of `town`.
  explicit Autopilot(scenes::TownData town, const AutopilotSettings& settings = {})
      : settings_(settings), town_(std::move(town)) {}

  [[nodiscard]] Phase phase() const { return phase_; }

  void FixedUpdate() override;

 private:
  /// The route of `level`: waypoint positions, then its end stop's bay.
  void PlanLevel(const engine::Ref<Korvane::Game::Level>& level);
  /// The way by the roads to the nearest offered stop; false when there is none.
  bool PlanToOfferedStop(const engine::CarController& car,
                         const Korvane::Game::GameController& controller);
  /// Ends the route at `bay` (if any): its centre (replacing a last point
  /// standing in it), then a run-out past the bay that the pursuit can aim at
  /// while stopping; then measures the route.
  void FinishRoute(const engine::Transform* bay);
  /// Stands on the brakes with nothing planned.
  void Wait(engine::CarController* car);
  void Drive(engine::CarController& car);
  /// Distance along the route of the point nearest to `position`, searching
  /// a few legs on from `leg` (updated), never going back; the whole route
  /// when the bus is far from those legs (it was put somewhere else).
  float Progress(const engine::Vector3& position, std::size_t& leg) const;
  [[nodiscard]] engine::Vector3 PointAt(float along) const;
  [[nodiscard]] float TargetSpeed(float along, float toBay) const;
  void Hold(engine::CarController& car);

  AutopilotSettings settings_;
  std::optional<scenes::TownData> town_;
  Phase phase_ = Phase::Waiting;
  engine::Ref<Korvane::Game::Level> planned_;
  engine::Ref<Korvane::Game::BusStop> target_;
  std::vector<engine::Vector3> route_;
  std::vector<float> along_;  // distance from the route's start to each point
  float bayAlong_ = 0.0f;
  std::size_t rearLeg_ = 0;
  std::size_t centreLeg_ = 0;
  float toBay_ = 0.0f;
};

}  // namespace busdrive
