/*
 * Works out where a route's waypoints go, as plain data without making objects. LayOutRoute and
 * CountCheckpoints both rely on CheckpointsOnLeg, which keeps the count equal to the number of
 * checkpoints laid.
 */
#include "scenes/route_layout.hpp"

#include <cmath>

namespace busdrive::scenes {
namespace {

using WaypointType = Korvane::Game::Waypoint::WaypointType;

int CheckpointsOnLeg(float length, float spacing) {
  // A spacing of zero or less means no checkpoints, and avoids a division by zero.
  return spacing > 0.0f ? static_cast<int>(std::floor(length / spacing)) : 0;
}

}  // namespace

float HeadingOf(engine::Vector2 from, engine::Vector2 to) {
  const engine::Vector2 delta = to - from;
  // x comes before y, unlike the usual atan2 order, so that north is 0 and east is 90. West comes
  // out as -90, not 270.
  return glm::degrees(std::atan2(delta.x, delta.y));
}

std::vector<LaidWaypoint> LayOutRoute(const RouteData& route) {
  std::vector<LaidWaypoint> laid;
  if (route.path.size() < 2) return laid;
  const auto& path = route.path;
  laid.push_back({WaypointType::Start, path.front(), HeadingOf(path[0], path[1]), true});
  for (std::size_t leg = 0; leg + 1 < path.size(); ++leg) {
    const engine::Vector2 from = path[leg];
    const engine::Vector2 to = path[leg + 1];
    const float heading = HeadingOf(from, to);
    const int count = CheckpointsOnLeg(glm::length(to - from), route.checkpointSpacing);
    for (int i = 0; i < count; ++i) {
      // A leg of 100 with spacing 30 gets 3 checkpoints, at 1/6, 1/2 and 5/6 of its length. With a
      // count of 0 the loop never gets here to divide.
      const float along = (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
      laid.push_back({WaypointType::Point, from + (to - from) * along, heading, false});
    }
    // The last leg gets no arrow, as the End sign takes its place.
    if (leg + 2 < path.size()) {
      laid.push_back({WaypointType::Forward, to, HeadingOf(to, path[leg + 2]), false});
    }
  }
  laid.push_back(
      {WaypointType::End, path.back(), HeadingOf(path[path.size() - 2], path.back()), true});
  return laid;
}

int CountCheckpoints(const RouteData& route) {
  int count = 0;
  for (std::size_t leg = 0; leg + 1 < route.path.size(); ++leg) {
    count += CheckpointsOnLeg(glm::length(route.path[leg + 1] - route.path[leg]),
                              route.checkpointSpacing);
  }
  return count;
}

}  // namespace busdrive::scenes
