#pragma once

#include <vector>

#include "game/waypoint.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// One waypoint of a laid-out route, on the ground.
struct LaidWaypoint {
  Korvane::Game::Waypoint::WaypointType type = Korvane::Game::Waypoint::WaypointType::Point;
  engine::Vector2 position{0.0f};
  /// The direction of travel there, degrees clockwise from north.
  float heading = 0.0f;
  /// The Start and End signs stand in the stops' bays.
  bool isInBusStop = false;
};

/// Lays out a route's waypoints in driving order: a Start sign at the first
/// path point, then for every leg its checkpoints (`Point`s: floor(length /
/// spacing) of them, each in the middle of an equal share of the leg, so none
/// sits on a corner where a bus cuts across) followed by a Forward arrow at
/// the corner that ends it, and an End sign at the last path point.
[[nodiscard]] std::vector<LaidWaypoint> LayOutRoute(const RouteData& route);

/// How many `Point` checkpoints LayOutRoute gives the route.
[[nodiscard]] int CountCheckpoints(const RouteData& route);

/// Heading (degrees clockwise from north) of the direction from `from` to `to`.
[[nodiscard]] float HeadingOf(engine::Vector2 from, engine::Vector2 to);

/// Ground (x, z) to a world point at height `y`.
[[nodiscard]] inline engine::Vector3 OnGround(engine::Vector2 position, float y = 0.0f) {
  return {position.x, y, position.y};
}

}  // namespace busdrive::scenes
