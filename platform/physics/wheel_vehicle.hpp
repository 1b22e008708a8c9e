#pragma once

#include <memory>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/physics/physics_types.hpp"

class btRaycastVehicle;

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace engine::detail {

/// Bullet's ray-cast vehicle under one Rigidbody: one Bullet wheel per
/// WheelCollider, in the order given. Owned by that Rigidbody, which it
/// never outlives; run by it just before each step (not as a world action).
/// Its rays see solid colliders only and remember what each wheel stands on.
class WheelVehicle {
 public:
  WheelVehicle(std::weak_ptr<PhysicsCore> core, Rigidbody& body);
  ~WheelVehicle();
  WheelVehicle(const WheelVehicle&) = delete;
  WheelVehicle& operator=(const WheelVehicle&) = delete;

  /// Rebuilds the Bullet vehicle for these wheels.
  void SetWheels(const std::vector<Ref<WheelCollider>>& wheels);
  /// Hands the wheels' settings, torques and steering to Bullet.
  void BeforeStep(float dt);
  /// Reads each wheel's pose and ground contact.
  void AfterStep();

 private:
  class SolidRaycaster;

  std::weak_ptr<PhysicsCore> core_;
  Rigidbody& body_;
  std::unique_ptr<SolidRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::vector<Ref<WheelCollider>> wheels_;
};

}  // namespace engine::detail
