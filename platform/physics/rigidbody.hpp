#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/physics_types.hpp"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class WheelCollider;
namespace detail {
class WheelVehicle;
}

/// How AddForce reads its vector.
enum class ForceMode {
  Force,          ///< newtons, spread over the next step
  Acceleration,   ///< m/s², whatever the mass, over the next step
  Impulse,        ///< N·s, at once
  VelocityChange  ///< m/s, at once, whatever the mass
};

/// Whether drawing smooths the body's motion between physics steps. The
/// runtime keeps the flag for the front end; the Transform always holds the
/// pose of the last step.
enum class RigidbodyInterpolation { None, Interpolate };

/// Puts its object under physics. The colliders on the object and on its
/// children (up to the next Rigidbody down) form its shape; a body without
/// solid colliders still falls and carries its triggers and wheels.
///
/// After every physics step the body writes its pose to the Transform;
/// moving the Transform by hand (or a parent of it) teleports the body at the
/// next step, keeping its velocity. A kinematic body is moved only by hand or
/// by MovePosition / MoveRotation and pushes dynamic bodies without being
/// pushed. The body is in the world while it is active and enabled.
class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  /// Kilograms; values below 1e-7 are taken as 1e-7.
  [[nodiscard]] float mass() const { return mass_; }
  void SetMass(float mass);
  /// Turning kinematic stops the body (its velocities become zero).
  [[nodiscard]] bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool isKinematic);
  /// Linear drag per second: each step scales the velocity by 1 - drag × dt
  /// (never below 0). Negative values are taken as 0.
  [[nodiscard]] float drag() const { return drag_; }
  void SetDrag(float drag);
  /// The same for the angular velocity; 0.05 by default.
  [[nodiscard]] float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);
  /// Frozen, forces and contacts no longer turn the body (its angular
  /// velocity becomes zero); it still moves along.
  [[nodiscard]] bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  [[nodiscard]] RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }

  /// Centre of mass in the object's local space. Until set, it is the centre
  /// of the solid colliders weighted by volume (the local origin without any).
  [[nodiscard]] Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& localPoint);
  /// Back to the automatic centre of mass.
  void ResetCenterOfMass();

  /// World velocity in m/s; zero for a body not yet in the world.
  [[nodiscard]] Vector3 velocity() const;
  /// Ignored by a kinematic body.
  void SetVelocity(const Vector3& velocity);
  /// World angular velocity in rad/s.
  [[nodiscard]] Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& angularVelocity);

  /// Pushes at the centre of mass; ignored by a kinematic body.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  /// Kinematic: glides there during the next step (pushing what is in the
  /// way). Dynamic: teleports there at the next step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

 private:
  friend class Collider;
  friend class WheelCollider;
  friend class ConfigurableJoint;
  friend class detail::PhysicsCore;
  friend class detail::ContactEvents;
  friend class detail::WheelVehicle;

  void OnEnable() override;
  void OnDisable() override;

  // Called by the core around a step.
  void EnsureInWorld(detail::PhysicsCore& core);
  void LeaveWorld();
  void BeforeStep(float dt);
  void AfterStep();
  void MarkSeen();
  [[nodiscard]] int Depth() const;

  void AttachCollider(Collider& collider);
  void DetachCollider(Collider& collider);
  void AttachWheel(WheelCollider& wheel);
  void DetachWheel(WheelCollider& wheel);

  /// Rebuilds the compound shape, centre of mass, mass and inertia, wheels.
  void RebuildShape();
  void ApplyMassAndFlags();
  void ApplyDamping();
  void ApplyFreezeRotation();
  /// World pose of the centre-of-mass frame for an object pose.
  [[nodiscard]] detail::Pose BodyPoseFor(const detail::Pose& objectPose) const;
  [[nodiscard]] detail::Pose ObjectPose() const;
  [[nodiscard]] detail::Pose ColliderLocalPose(const Collider& collider) const;
  void Teleport(const detail::Pose& objectPose);
  /// Re-reads where the colliders and wheels sit when any moved by hand.
  void FollowChildren();
  void PlaceTriggers();

  float mass_ = 1.0f;
  bool isKinematic_ = false;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  std::optional<Vector3> explicitCenterOfMass_;
  Vector3 centerOfMass_{0.0f};  // in use, object-local
  Vector3 pendingVelocity_{0.0f};
  Vector3 pendingAngularVelocity_{0.0f};
  Vector3 pendingForce_{0.0f};
  std::optional<detail::Pose> moveTarget_;
  bool kinematicMoved_ = false;  // the last step glided to a MovePosition target

  detail::PhysicsLink link_;
  std::weak_ptr<detail::PhysicsCore> core_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<detail::WheelVehicle> vehicle_;
  bool inWorld_ = false;
  std::vector<Ref<Collider>> solids_;
  std::vector<Ref<Collider>> triggers_;
  std::vector<Ref<WheelCollider>> wheels_;
  std::uint64_t version_ = 0;
  Vector3 preStepVelocity_{0.0f};
};

}  // namespace engine
