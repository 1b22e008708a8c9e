#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

namespace Korvane::Game {

class BusStop;
class WaypointsContainer;

/// A numbered level, or an endless level offered at a stop group.
enum class LevelType { Default = 0, Inifinte = 1 };

/// Where a vehicle is put: a world position and orientation.
struct SpawnPoint {
  engine::Vector3 position{0.0f};
  engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// One level object of the bus scene: its time limit, reward, spawn point,
/// route and the two stops it runs between. Stops are shared between levels;
/// a level claims them (role and owner) each time it is set up.
class Level : public engine::Component {
 public:
  /// Default for a numbered level; read by the result screen.
  LevelType type = LevelType::Default;
  /// Paid when the level is finished.
  int coins = 100;
  /// Time limit: whole minutes, and seconds on top (must not both be 0).
  float minutes = 9.0f;
  float seconds = 59.0f;
  /// Where the vehicle stands when the level starts.
  SpawnPoint spawnPoint;
  /// The route from `start` to `end`.
  engine::Ref<WaypointsContainer> path;
  /// Where the passenger boards, and where the passenger leaves.
  engine::Ref<BusStop> start;
  engine::Ref<BusStop> end;
  /// Times this level was started in endless mode since its object was
  /// created (so since the scene was loaded); the least played is offered.
  int PlayedCount = 0;

  /// Claims the stops for this level and shows the route: in Levels mode the
  /// end stop too and the route shown; in any mode the start stop; every
  /// other route of the scene is hidden. Needs GameController::Instance().
  void Setup();
  /// Hides every route of the scene, then shows this level's route.
  void ShowPaths();

  void Awake() override;
};

/// The stops at one place of the town and the endless levels offered there.
struct BusStopContainer {
  /// The first two are the ones the game controller manages (at least two).
  std::vector<engine::Ref<BusStop>> stops;
  /// Endless levels offered at this place.
  std::vector<engine::Ref<Level>> infiniteLevels;

  /// The managed stops (the first two) that still exist, in order.
  [[nodiscard]] std::vector<BusStop*> ManagedStops() const;
};

}  // namespace Korvane::Game
