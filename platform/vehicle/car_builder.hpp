#pragma once

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace engine {

class Scene;

/// The shape of a four-wheeled car, in metres and kilograms, in its root's
/// local axes (origin on the ground under the middle, z forward). The
/// defaults are a 12 m city bus of 12 t.
struct CarLayout {
  std::string name = "Bus";
  std::string tag = "Player";
  float mass = 12000.0f;
  /// The body box.
  Vector3 bodySize{2.5f, 3.0f, 12.0f};
  Vector3 bodyCenter{0.0f, 1.9f, 0.0f};
  /// Low, where the floor and the running gear are.
  Vector3 centerOfMass{0.0f, 0.9f, 0.0f};
  float drag = 0.02f;
  float angularDrag = 0.5f;
  /// Wheels: left and right at ±track / 2, on the two axles.
  float track = 2.1f;
  float frontAxle = 3.8f;
  float rearAxle = -3.2f;
  float wheelRadius = 0.5f;
  float suspensionDistance = 0.3f;
  /// Wheel centre height at full compression.
  float wheelTop = 0.8f;
  SuspensionSpring spring{350000.0f, 25000.0f};
  float tyreFriction = 1.0f;
};

/// Builds a drivable car in `scene`: a root with a Rigidbody, a BoxCollider
/// for the body and a CarController, and four children "WheelFL", "WheelFR",
/// "WheelRL", "WheelRR" with their WheelColliders. Returns the root.
GameObject& BuildCar(Scene& scene, const CarLayout& layout = {}, const CarTuning& tuning = {});

}  // namespace engine
