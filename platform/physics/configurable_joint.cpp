/*
 * Keeps a Bullet six-degree-of-freedom constraint in line with a joint's settings. The setters
 * only store values; Sync, which PhysicsCore runs on its listed joints before stepping, compares
 * them with what the current constraint was built for. It then builds, refreshes or drops that
 * constraint and writes the limits again. The frames are kept in object space, so they outlive a
 * rebuild that changes neither anchor nor connected body.
 */
#include "platform/physics/configurable_joint.hpp"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/physics_core.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {
namespace {

// Bullet reads a lower limit above the upper one as "free".
struct Range {
  float lower;
  float upper;
};

// Limited with 0.5 gives -0.5 to 0.5, and with 0 the same range as Locked. Free leaves the switch
// and gets the inverted range.
Range RangeOf(ConfigurableJointMotion motion, float limit) {
  switch (motion) {
    case ConfigurableJointMotion::Locked:
      return {0.0f, 0.0f};
    case ConfigurableJointMotion::Limited:
      return {-limit, limit};
    case ConfigurableJointMotion::Free:
      break;
  }
  return {1.0f, -1.0f};
}

// Angular x in the middle of the rotation order: it is the axis Bullet keeps
// within ±90°, leaving yaw (y) and roll (z) unbounded.
constexpr RotateOrder kRotateOrder = RO_ZXY;

}  // namespace

ConfigurableJoint::ConfigurableJoint() = default;

ConfigurableJoint::~ConfigurableJoint() {
  if (!core_.expired()) Release();
}

void ConfigurableJoint::OnEnable() {
  const auto& core = detail::CoreOf(*this);
  core_ = core;
  core->AddJoint(*this);
}

void ConfigurableJoint::OnDisable() {
  if (auto core = core_.lock()) core->RemoveJoint(*this);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  framesTaken_ = false;
}

void ConfigurableJoint::SetAnchor(const Vector3& anchor) {
  anchor_ = anchor;
  framesTaken_ = false;
}

// Without the clamp, -1 would make RangeOf return 1 above -1 for a limited axis, which Bullet
// reads as free.
void ConfigurableJoint::SetLinearLimit(float metres) { linearLimit_ = std::max(metres, 0.0f); }

void ConfigurableJoint::SetAngularLimit(const Vector3& degrees) {
  angularLimit_ = glm::clamp(degrees, Vector3(0.0f), Vector3(180.0f));
}

bool ConfigurableJoint::Holds(const Rigidbody& body) const {
  return constraint_ &&
         (heldBody_.id() == body.handleId() || heldConnected_.id() == body.handleId());
}

void ConfigurableJoint::TakeFrames(const Rigidbody& own, Rigidbody* connected) {
  ownFrame_ = {anchor_, Quaternion(1.0f, 0.0f, 0.0f, 0.0f)};
  // With the object unrotated at (2, 0, 0) and the anchor at (0, 1, 0), the joint sits at (2, 1,
  // 0). For an unrotated connected body at (5, 0, 0) that becomes (-3, 1, 0); with no body the
  // world pose itself is kept.
  const detail::Pose world = own.ObjectPose() * ownFrame_;
  connectedFrame_ = connected ? connected->ObjectPose().Inverse() * world : world;
  framesFor_ = connected;
  framesTaken_ = true;
}

void ConfigurableJoint::Sync(detail::PhysicsCore& core) {
  Rigidbody* own = GetComponent<Rigidbody>();
  // A connected body that was destroyed leaves the joint holding to the world.
  Rigidbody* connected = connectedBody_.get();
  const bool ready = isActiveAndEnabled() && own && own->inWorld_ && own != connected &&
                     (!connected || connected->inWorld_);
  if (!ready) {
    Release();
    return;
  }
  // Frames taken for a body that has since died no longer hold.
  if (!framesTaken_ || framesFor_.id() != (connected ? connected->handleId() : HandleId{})) {
    Release();
    TakeFrames(*own, connected);
  }
  // Bullet takes the bodies and the collision choice when the constraint is built and added, so a
  // change in one of them needs a new constraint.
  if (constraint_ && (heldBody_.get() != own || heldConnected_.get() != connected ||
                      heldCollision_ != enableCollision_)) {
    Release();
  }
  // Frames on the bodies' centre-of-mass frames, which may have moved.
  const detail::Pose frameA{ownFrame_.position - own->centerOfMass(), ownFrame_.rotation};
  const detail::Pose frameB =
      connected ? detail::Pose{connectedFrame_.position - connected->centerOfMass(),
                               connectedFrame_.rotation}
                : connectedFrame_;
  if (!constraint_) {
    btRigidBody& other = connected ? *connected->body_ : btTypedConstraint::getFixedBody();
    constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(
        *own->body_, other, detail::ToBullet(frameA), detail::ToBullet(frameB), kRotateOrder);
    // True here stops the linked bodies colliding with each other. A joint to the world has no
    // second collider to exempt.
    core.world().addConstraint(constraint_.get(), connected && !enableCollision_);
    heldBody_ = own;
    heldConnected_ = connected;
    heldCollision_ = enableCollision_;
    core.ResetContacts(*own->body_);
  } else {
    constraint_->setFrames(detail::ToBullet(frameA), detail::ToBullet(frameB));
  }
  ApplyLimits();
}

void ConfigurableJoint::ApplyLimits() {
  const Range x = RangeOf(linear_.x, linearLimit_);
  const Range y = RangeOf(linear_.y, linearLimit_);
  const Range z = RangeOf(linear_.z, linearLimit_);
  constraint_->setLinearLowerLimit(btVector3(x.lower, y.lower, z.lower));
  constraint_->setLinearUpperLimit(btVector3(x.upper, y.upper, z.upper));
  const Vector3 limit = glm::radians(angularLimit_);
  const Range ax = RangeOf(angular_.x, limit.x);
  const Range ay = RangeOf(angular_.y, limit.y);
  const Range az = RangeOf(angular_.z, limit.z);
  constraint_->setAngularLowerLimit(btVector3(ax.lower, ay.lower, az.lower));
  constraint_->setAngularUpperLimit(btVector3(ax.upper, ay.upper, az.upper));
}

void ConfigurableJoint::Release() {
  if (!constraint_) return;
  // The world holds a raw pointer and removal also touches both bodies, so this must come before
  // constraint_ is reset and while the bodies still exist. heldBody_ is cleared afterwards because
  // the contact reset needs it.
  if (auto core = core_.lock()) {
    core->world().removeConstraint(constraint_.get());
    if (Rigidbody* own = heldBody_.get(); own && own->body_) core->ResetContacts(*own->body_);
  }
  constraint_.reset();
  heldBody_.Reset();
  heldConnected_.Reset();
}

}  // namespace engine
