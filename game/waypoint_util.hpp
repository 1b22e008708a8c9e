#pragma once

#include <vector>

#include "game/waypoint.hpp"

namespace Korvane::Game {

/// Operations over the routes of the loaded scenes. "The containers of the
/// scene" are the WaypointsContainers active at the moment of the call, so
/// a hidden container is not found again.
class WaypointUtil {
 public:
  WaypointUtil() = delete;

  /// A new list of the active containers, in creation order.
  [[nodiscard]] static std::vector<engine::Ref<WaypointsContainer>> GetAllContainers();
  /// Shows or hides the object of every active container (so `true` only
  /// reaches containers that are active already).
  static void ActivateAllWaypointContainersInScene(bool enable);
  /// Shows or hides every waypoint object listed by the active containers.
  static void ActivateAllWaypointsInScene(bool enable);
  /// The first active container that lists `waypoint`, or nullptr.
  [[nodiscard]] static WaypointsContainer* GetContainer(const Waypoint& waypoint);
};

}  // namespace Korvane::Game
