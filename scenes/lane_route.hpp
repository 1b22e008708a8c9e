#pragma once

#include <optional>
#include <vector>

#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// A way along the lanes of the town's road grid.
struct LaneRoute {
  /// Ground points (x, z) in driving order: where it starts, every corner on
  /// the lanes, and the goal.
  std::vector<engine::Vector2> points;
  /// Metres along the points.
  float length = 0.0f;
};

/// The shortest way by the town's road grid from `from` to `to`, keeping to
/// the lane of the direction of travel (right-hand traffic, lanes a quarter
/// of the road's width from its centre line), going straight or turning left
/// or right at crossings, never turning round. Each pose must stand on a road
/// and face along it (its heading is taken as the nearest of north, east,
/// south and west); a start already inside a crossing turns only at the next
/// one. None when a pose is off the roads or the goal cannot be reached
/// without turning round.
[[nodiscard]] std::optional<LaneRoute> PlanLaneRoute(const TownData& town, const GroundPose& from,
                                                     const GroundPose& to);

}  // namespace busdrive::scenes
