#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/physics_types.hpp"

namespace engine {

class Collider;
class Rigidbody;
namespace detail {
class WheelVehicle;
}

/// The suspension spring of a wheel: newtons per metre of compression and
/// newton-seconds per metre of compression speed.
struct SuspensionSpring {
  float spring = 35000.0f;
  float damper = 4500.0f;
};

/// Where a wheel touches the ground, as of the last physics step.
struct WheelHit {
  /// The solid collider under the wheel (never a trigger).
  Ref<Collider> collider;
  Vector3 point{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  /// Rolling direction and axle direction along the ground.
  Vector3 forwardDir{0.0f, 0.0f, 1.0f};
  Vector3 sidewaysDir{1.0f, 0.0f, 0.0f};
  /// Suspension force in newtons.
  float force = 0.0f;
  /// The share of the wanted drive or brake force the tyre could not pass to
  /// the ground: 0 with grip, towards 1 when it spins or locks; negative
  /// while braking.
  float forwardSlip = 0.0f;
  /// Sideways sliding: the contact's sideways speed over its rolling speed
  /// (at least 1 m/s); positive towards the wheel's right.
  float sidewaysSlip = 0.0f;
};

/// A wheel on a ray: a suspension under a point of the nearest Rigidbody on
/// its object or a parent, with motor and brake torque and steering. The
/// wheel hangs along the body's down axis: its centre sits at `center` of its
/// object when the suspension is fully compressed and `suspensionDistance`
/// lower when fully extended, where the spring pushes no more. The ray hits
/// solid colliders only, so trigger volumes never lift a wheel.
///
/// Torques act on the next physics step. Positive motor torque drives the
/// body forwards (+z of the body); a positive steer angle turns towards the
/// body's right. The wheel is in the world while it is active and enabled and
/// its body is; it is placed at the next step.
class WheelCollider final : public Component {
 public:
  WheelCollider();
  ~WheelCollider() override;

  /// Metres; values below 0.01 are taken as 0.01.
  [[nodiscard]] float radius() const { return radius_; }
  void SetRadius(float radius);
  /// Metres of travel; values below zero are taken as zero.
  [[nodiscard]] float suspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float distance);
  [[nodiscard]] const SuspensionSpring& suspensionSpring() const { return spring_; }
  void SetSuspensionSpring(const SuspensionSpring& spring);
  /// Wheel centre in the object's local space, at full compression.
  [[nodiscard]] const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  /// Tyre grip: the largest ground force over the load (about 1 on dry tarmac).
  [[nodiscard]] float friction() const { return friction_; }
  void SetFriction(float friction);

  /// N·m at the axle; negative drives backwards.
  [[nodiscard]] float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float torque) { motorTorque_ = torque; }
  /// N·m, stopping the wheel's rolling; negative values are taken as zero.
  [[nodiscard]] float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float torque);
  /// Degrees about the body's up axis; positive turns right.
  [[nodiscard]] float steerAngle() const { return steerAngle_; }
  void SetSteerAngle(float degrees) { steerAngle_ = degrees; }

  /// The nearest Rigidbody on this object or a parent, or nullptr.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  /// Touching the ground as of the last step.
  [[nodiscard]] bool isGrounded() const { return grounded_; }
  /// Fills `hit` and returns true when the wheel touches the ground.
  bool GetGroundHit(WheelHit& hit) const;
  /// The wheel's centre and rotation (steering and rolling included) as of the
  /// last step; before the first one, the fully extended rest pose.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

 private:
  friend class Rigidbody;
  friend class detail::PhysicsCore;
  friend class detail::WheelVehicle;

  void OnEnable() override;
  void OnDisable() override;
  void Unplace();

  float radius_ = 0.5f;
  float suspensionDistance_ = 0.3f;
  SuspensionSpring spring_;
  Vector3 center_{0.0f};
  float friction_ = 1.0f;
  float motorTorque_ = 0.0f;
  float brakeTorque_ = 0.0f;
  float steerAngle_ = 0.0f;

  std::weak_ptr<detail::PhysicsCore> core_;
  Ref<Rigidbody> body_;  // while placed
  bool queued_ = false;
  // Written after every step.
  bool grounded_ = false;
  WheelHit hit_;
  detail::Pose pose_;
  bool posed_ = false;
};

}  // namespace engine
