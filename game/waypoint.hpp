#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/render/color.hpp"

namespace Korvane::Game {

/// One point of a route, on an object with a trigger volume and five marker
/// children. `Point` waypoints are the route's checkpoints: white until the
/// vehicle body ("Player") drives through, then `pointColor` and passed. The
/// other types only show their marker and are never required.
class Waypoint : public engine::Component {
 public:
  enum class WaypointType { Point = 0, Forward = 1, Backward = 2, Start = 3, End = 4 };

  /// What this waypoint is; decides the marker shown.
  WaypointType type = WaypointType::Point;
  /// Authored: stands inside a stop, so it must be a Start or End sign.
  bool isInBusStop = false;
  /// Authored: lies where routes cross, so it must be a Point.
  bool isIntersected = false;
  /// Colour of the `point` marker once passed.
  engine::Color pointColor = engine::Color::black();
  /// The marker objects, one per type (children of the waypoint; any may be empty).
  engine::Ref<engine::GameObject> backward;
  engine::Ref<engine::GameObject> forward;
  engine::Ref<engine::GameObject> end;
  engine::Ref<engine::GameObject> start;
  engine::Ref<engine::GameObject> point;
  /// The vehicle has driven through since the last Setup.
  bool IsPassed = false;

  /// Resets the waypoint: not passed, only its type's marker shown, the
  /// point markers' shared material white. Type faults are logged only.
  void Setup();

  void OnEnable() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

/// A route: the waypoints under its object, gathered in hierarchy order when
/// the container is created (active ones only).
class WaypointsContainer : public engine::Component {
 public:
  /// The route's waypoints; filled at Awake.
  std::vector<engine::Ref<Waypoint>> waypoints;

  void Awake() override;
};

}  // namespace Korvane::Game
