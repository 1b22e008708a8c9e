/*
 * Shows the marker that fits a waypoint's type and records when the player passes a point. Setup
 * clears that record and whitens the point's marker; it runs from both OnEnable and Start, so
 * enabling a passed waypoint again makes it unpassed. The container gathers the waypoints beneath
 * it when it awakes.
 */
#include "game/waypoint.hpp"

#include "platform/core/debug_log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace Korvane::Game {
namespace {

void ShowMarker(const engine::Ref<engine::GameObject>& marker, bool shown) {
  if (marker) marker->SetActive(shown);
}

engine::MeshRenderer* PointRenderer(const engine::Ref<engine::GameObject>& point) {
  return point ? point->GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

void Waypoint::Setup() {
  // A type that does not fit is logged and nothing more; the setup below still runs with it.
  if (isInBusStop && type != WaypointType::Start && type != WaypointType::End) {
    engine::Debug::LogError("This waypoint's type is must be Start or End");
  }
  if (isIntersected && type != WaypointType::Point) {
    engine::Debug::LogError("This waypoint's type is must be Point");
  }
  IsPassed = false;
  ShowMarker(backward, type == WaypointType::Backward);
  ShowMarker(forward, type == WaypointType::Forward);
  ShowMarker(end, type == WaypointType::End);
  ShowMarker(start, type == WaypointType::Start);
  ShowMarker(point, type == WaypointType::Point);
  // A passed marker owns its material by now, so this whitens exactly that
  // one; markers never passed share one material, whitened for all of them.
  if (engine::MeshRenderer* renderer = PointRenderer(point)) {
    if (const auto& material = renderer->sharedMaterial()) {
      material->SetColor(engine::Color::white());
    }
  }
}

void Waypoint::OnEnable() { Setup(); }

void Waypoint::Start() { Setup(); }

void Waypoint::OnTriggerEnter(engine::Collider& other) {
  if (type != WaypointType::Point || !other.CompareTag("Player")) return;
  if (engine::MeshRenderer* renderer = PointRenderer(point)) {
    // Asking for `material()` gives this renderer a copy of its own, so the colour does not spread
    // to markers sharing the material.
    renderer->material()->SetColor(pointColor);
  }
  IsPassed = true;
}

void WaypointsContainer::Awake() {
  // Clearing first drops entries already in the list, which would otherwise appear twice.
  waypoints.clear();
  for (Waypoint* waypoint : gameObject().GetComponentsInChildren<Waypoint>()) {
    waypoints.emplace_back(waypoint);
  }
}

}  // namespace Korvane::Game
