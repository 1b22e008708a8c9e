/*
 * Turns a laid-out route into objects: a container named after the route, with one child per
 * waypoint. The places, headings and types come from LayOutRoute, and the loop in BuildRoute adds
 * what each type needs. Checkpoints get a trigger volume and a map dot; after that each waypoint
 * gets its component and the marker that AddMarker picks by type. The materials are passed in, so
 * several routes can share one set.
 */
#include "scenes/route_builder.hpp"

#include <fmt/format.h>

#include "platform/physics/collider.hpp"
#include "scenes/route_layout.hpp"
#include "scenes/scene_parts.hpp"

namespace busdrive::scenes {
namespace {

using Korvane::Game::Waypoint;
using WaypointType = Waypoint::WaypointType;

// Markers float this far above the waypoint's place on the ground.
constexpr float kMarkerHeight = 2.5f;
// Large enough to be seen on a map of the whole town.
constexpr engine::Vector3 kMapDotSize{5.0f, 0.1f, 5.0f};

const char* TypeName(WaypointType type) {
  switch (type) {
    case WaypointType::Point:
      return "Point";
    case WaypointType::Forward:
      return "Forward";
    case WaypointType::Backward:
      return "Backward";
    case WaypointType::Start:
      return "Start";
    case WaypointType::End:
      return "End";
  }
  // Reached only for a value outside the enumerators. As the switch has no default, a compiler can
  // warn when a new type is not handled.
  return "Waypoint";
}

// The marker of the waypoint's type; the other four marker fields stay empty.
void AddMarker(engine::Scene& scene, Waypoint& waypoint, const RouteMaterials& materials) {
  engine::Transform* parent = &waypoint.transform();
  // The offset is local to the waypoint, so the marker turns and moves with it.
  const engine::Vector3 up{0.0f, kMarkerHeight, 0.0f};
  switch (waypoint.type) {
    case WaypointType::Point:
      waypoint.point = AddPiece(scene, "point", parent, engine::MeshKind::Sphere, up,
                                engine::Vector3{0.8f}, materials.point);
      break;
    case WaypointType::Forward:
      // The long side, 2.0, lies along local z, which the waypoint's rotation has turned to the
      // way of travel.
      waypoint.forward = AddPiece(scene, "forward", parent, engine::MeshKind::Box, up,
                                  {0.4f, 0.4f, 2.0f}, materials.arrow);
      break;
    case WaypointType::Backward:
      waypoint.backward = AddPiece(scene, "backward", parent, engine::MeshKind::Box, up,
                                   {0.4f, 0.4f, 2.0f}, materials.arrow);
      break;
    case WaypointType::Start:
      waypoint.start = AddPiece(scene, "start", parent, engine::MeshKind::Cylinder, up,
                                {1.2f, 0.1f, 1.2f}, materials.sign);
      break;
    case WaypointType::End:
      waypoint.end = AddPiece(scene, "end", parent, engine::MeshKind::Cylinder, up,
                              {1.2f, 0.1f, 1.2f}, materials.sign);
      break;
  }
}

}  // namespace

RouteMaterials RouteMaterials::Make() {
  // The values fill the struct by position: point, arrow, sign, mapDot. They have one type, so a
  // changed order would still compile and swap the colours.
  return {MakeMaterial("Checkpoint", engine::Color::white()),
          MakeMaterial("Route Arrow", {0.2f, 0.5f, 1.0f, 1.0f}),
          MakeMaterial("Route Sign", {1.0f, 0.6f, 0.1f, 1.0f}),
          MakeMaterial("Map Dot", engine::Color::white())};
}

Korvane::Game::WaypointsContainer& BuildRoute(engine::Scene& scene, engine::Transform& parent,
                                              const RouteData& route,
                                              const CheckpointData& checkpoints,
                                              const RouteMaterials& materials) {
  engine::GameObject& object = scene.CreateGameObject(route.name, &parent);
  auto& container = object.AddComponent<Korvane::Game::WaypointsContainer>();
  int number = 0;
  // A path of fewer than two points gives no waypoints, and the container then comes back without
  // children.
  for (const LaidWaypoint& laid : LayOutRoute(route)) {
    engine::GameObject& child = scene.CreateGameObject(
        fmt::format("{} {}", TypeName(laid.type), ++number), &object.transform());
    child.transform().SetPositionAndRotation(OnGround(laid.position), Facing(laid.heading));
    if (laid.type == WaypointType::Point) {
      auto& volume = child.AddComponent<engine::BoxCollider>();
      volume.SetIsTrigger(true);
      volume.SetSize(checkpoints.size);
      // Raised by half its height so that the box stands on the ground: with a height of 4 the
      // centre is at 2 and the box spans 0 to 4.
      volume.SetCenter({0.0f, checkpoints.size.y * 0.5f, 0.0f});
      // The dot lies at the top of the volume and goes on the map layer, which keeps it out of the
      // driver's view.
      AddPiece(scene, "map dot", &child.transform(), engine::MeshKind::Cylinder,
               {0.0f, checkpoints.size.y, 0.0f}, kMapDotSize, materials.mapDot)
          .SetLayer(kMapLayer);
    }
    auto& waypoint = child.AddComponent<Waypoint>();
    // The type has to be set before AddMarker, which chooses the marker from it.
    waypoint.type = laid.type;
    waypoint.isInBusStop = laid.isInBusStop;
    waypoint.pointColor = checkpoints.passedColor;
    AddMarker(scene, waypoint, materials);
  }
  return container;
}

}  // namespace busdrive::scenes
