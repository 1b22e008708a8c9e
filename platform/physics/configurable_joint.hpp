#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/physics_types.hpp"

class btGeneric6DofSpring2Constraint;

namespace engine {

class Rigidbody;

/// How one axis of a joint may move.
enum class ConfigurableJointMotion { Locked, Limited, Free };

/// The motion of the three axes of a joint (its object's x, y and z).
struct JointAxes {
  ConfigurableJointMotion x = ConfigurableJointMotion::Free;
  ConfigurableJointMotion y = ConfigurableJointMotion::Free;
  ConfigurableJointMotion z = ConfigurableJointMotion::Free;
};

/// Ties the Rigidbody on its own object to `connectedBody` (or to the world
/// when there is none) at `anchor`, axis by axis: locked, limited or free, in
/// the object's axes. Where the anchor sits on the connected body is taken
/// when the joint first holds it (after a new connected body or anchor), so
/// the bodies keep the placement they had then.
///
/// With `enableCollision` off (the default) the two bodies' colliders pass
/// through each other. The joint holds while it is active and enabled and
/// both bodies are in the world; changes apply at the next physics step.
/// Angular x stays within ±90° whatever its motion (a limit of the 6-DoF
/// constraint it is built on).
class ConfigurableJoint final : public Component {
 public:
  ConfigurableJoint();
  ~ConfigurableJoint() override;

  [[nodiscard]] Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);
  /// In the own object's local space.
  [[nodiscard]] const Vector3& anchor() const { return anchor_; }
  void SetAnchor(const Vector3& anchor);
  [[nodiscard]] bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable) { enableCollision_ = enable; }

  [[nodiscard]] const JointAxes& linearMotion() const { return linear_; }
  void SetLinearMotion(const JointAxes& motion) { linear_ = motion; }
  [[nodiscard]] const JointAxes& angularMotion() const { return angular_; }
  void SetAngularMotion(const JointAxes& motion) { angular_ = motion; }
  /// Metres each limited linear axis may move either way from the anchor.
  [[nodiscard]] float linearLimit() const { return linearLimit_; }
  void SetLinearLimit(float metres);
  /// Degrees each limited angular axis may turn either way (x, y, z).
  [[nodiscard]] const Vector3& angularLimit() const { return angularLimit_; }
  void SetAngularLimit(const Vector3& degrees);

 private:
  friend class detail::PhysicsCore;

  void OnEnable() override;
  void OnDisable() override;
  /// Builds, refreshes or drops the constraint to match the settings.
  void Sync(detail::PhysicsCore& core);
  void Release();
  void TakeFrames(const Rigidbody& own, Rigidbody* connected);
  void ApplyLimits();
  [[nodiscard]] bool Holds(const Rigidbody& body) const;

  Ref<Rigidbody> connectedBody_;
  Vector3 anchor_{0.0f};
  bool enableCollision_ = false;
  JointAxes linear_;
  JointAxes angular_;
  float linearLimit_ = 0.0f;
  Vector3 angularLimit_{0.0f};

  std::weak_ptr<detail::PhysicsCore> core_;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint_;
  // What the constraint was built for.
  Ref<Rigidbody> heldBody_;
  Ref<Rigidbody> heldConnected_;
  bool heldCollision_ = false;
  // Frames on the own body's object and on the connected object (object-local).
  bool framesTaken_ = false;
  Ref<Rigidbody> framesFor_;  // the connected body the frames were taken for
  detail::Pose ownFrame_;
  detail::Pose connectedFrame_;
};

}  // namespace engine
