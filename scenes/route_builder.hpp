#pragma once

#include <memory>

#include "game/waypoint.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/material.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// Materials shared by the markers of every route of a scene. Markers that
/// were never passed share `point`, which the waypoints whiten on set-up.
struct RouteMaterials {
  std::shared_ptr<engine::Material> point;
  std::shared_ptr<engine::Material> arrow;
  std::shared_ptr<engine::Material> sign;
  /// The checkpoints' dots on the maps.
  std::shared_ptr<engine::Material> mapDot;
  static RouteMaterials Make();
};

/// Builds a route under `parent`: a WaypointsContainer whose children are
/// the waypoints of LayOutRoute, in driving order, facing the way of travel,
/// each with the marker of its type; the checkpoints (`Point`s) also carry a
/// trigger volume of the checkpoint size, the only waypoints that react, and
/// a white dot that only the map cameras draw.
Korvane::Game::WaypointsContainer& BuildRoute(engine::Scene& scene, engine::Transform& parent,
                                              const RouteData& route,
                                              const CheckpointData& checkpoints,
                                              const RouteMaterials& materials);

}  // namespace busdrive::scenes
