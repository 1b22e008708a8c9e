/*
 * Keeps one Bullet body in step with its object's Transform and gathers its colliders and wheels.
 * EnsureInWorld builds the body and files it in the world; until then setters store values that
 * are applied there. Around each Bullet step BeforeStep carries hand moves, MovePosition targets
 * and forces into Bullet, and AfterStep writes the resulting pose back; MarkSeen notes transform
 * versions so those writes do not count as hand moves. Bullet's frame sits at the centre of mass,
 * so poses are shifted by it both ways. Solids share one compound shape, while triggers keep
 * collision objects of their own.
 */
#include "platform/physics/rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/time.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_core.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/physics/wheel_vehicle.hpp"

namespace engine {
namespace {

constexpr float kMinMass = 1e-7f;
// Bullet's defaults (0.8 m/s, 1 rad/s) would put a slowly rolling body to sleep.
constexpr float kSleepLinearSpeed = 0.05f;
constexpr float kSleepAngularSpeed = 0.05f;
// A body without solid colliders gets the inertia of a ball of this radius.
constexpr float kBareRadius = 0.5f;
constexpr float kPoseTolerance = 1e-5f;

/// Bullet scales velocity by (1 - damping)^dt each step; the drag here scales
/// it by 1 - drag × dt, so the two agree for the engine's fixed step.
float BulletDamping(float drag) {
  // With drag 1 and dt 0.02 the step must keep 0.98 of the velocity; 0.98^50 is about 0.364, so
  // Bullet gets 0.636 and its own (1 - 0.636)^0.02 gives 0.98 back. A drag of 50 or more keeps
  // nothing and yields 1.
  const float dt = Time::kFixedDeltaTime;
  const float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

bool NearlyEqual(const detail::Pose& a, const detail::Pose& b) {
  // q and -q are the same rotation, hence the absolute dot product. A dot of 1 - 1e-5 corresponds
  // to a turn of about half a degree, so smaller turns count as equal.
  return glm::all(glm::lessThan(glm::abs(a.position - b.position), Vector3(kPoseTolerance))) &&
         std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - kPoseTolerance;
}

}  // namespace

Rigidbody::Rigidbody() : link_{detail::PhysicsLink::Kind::Body, handleId()} {}

Rigidbody::~Rigidbody() {
  if (inWorld_ && !core_.expired()) LeaveWorld();
}

void Rigidbody::OnEnable() {
  const auto& core = detail::CoreOf(*this);
  core_ = core;
  core->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (auto core = core_.lock()) core->RemoveBody(*this);
}

// Settings ------------------------------------------------------------------

void Rigidbody::SetMass(float mass) {
  mass_ = std::max(mass, kMinMass);
  if (inWorld_) ApplyMassAndFlags();
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  if (isKinematic_ == isKinematic) return;
  auto core = core_.lock();
  // The core may refuse the change; returning here leaves flag, target and velocities as they
  // were.
  if (inWorld_ && core && core->RefuseChange("switch a body's kinematic flag")) return;
  isKinematic_ = isKinematic;
  moveTarget_.reset();
  pendingVelocity_ = pendingAngularVelocity_ = Vector3(0.0f);
  if (!inWorld_ || !core) return;
  // Bullet files bodies by kind when they are added: take it out and back in.
  core->world().removeRigidBody(body_.get());
  ApplyMassAndFlags();
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  namespace group = detail::group;
  if (isKinematic_) {
    core->world().addRigidBody(body_.get(), group::kKinematic, group::kKinematicMask);
  } else {
    core->world().addRigidBody(body_.get(), group::kDynamic, group::kDynamicMask);
  }
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (body_) ApplyDamping();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (freeze) pendingAngularVelocity_ = Vector3(0.0f);
  if (body_) ApplyFreezeRotation();
}

void Rigidbody::ApplyFreezeRotation() {
  body_->setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
  if (freezeRotation_) body_->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::max(angularDrag, 0.0f);
  if (body_) ApplyDamping();
}

Vector3 Rigidbody::centerOfMass() const {
  return explicitCenterOfMass_ ? *explicitCenterOfMass_ : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vector3& localPoint) {
  explicitCenterOfMass_ = localPoint;
  if (inWorld_) RebuildShape();
}

void Rigidbody::ResetCenterOfMass() {
  explicitCenterOfMass_.reset();
  if (inWorld_) RebuildShape();
}

// Motion ----------------------------------------------------------------------

Vector3 Rigidbody::velocity() const {
  // The body survives LeaveWorld, so a disabled Rigidbody still reports the velocity it left with;
  // the pending value counts only before the body is first built.
  return body_ ? detail::FromBullet(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  if (isKinematic_) return;
  if (!body_) {
    pendingVelocity_ = velocity;
    return;
  }
  body_->setLinearVelocity(detail::ToBullet(velocity));
  body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  return body_ ? detail::FromBullet(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
  if (isKinematic_) return;
  if (!body_) {
    pendingAngularVelocity_ = angularVelocity;
    return;
  }
  body_->setAngularVelocity(detail::ToBullet(angularVelocity));
  body_->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  // The first two modes gather in pendingForce_ until BeforeStep; the others change the velocity
  // now. For a 2 kg body, 10 as Force adds 0.1 m/s over a 0.02 s step, as Acceleration 0.2, as
  // Impulse 5 at once, as VelocityChange 10.
  switch (mode) {
    case ForceMode::Force:
      pendingForce_ += force;
      break;
    case ForceMode::Acceleration:
      pendingForce_ += force * mass_;
      break;
    case ForceMode::Impulse:
      SetVelocity(velocity() + force / mass_);
      break;
    case ForceMode::VelocityChange:
      SetVelocity(velocity() + force);
      break;
  }
}

void Rigidbody::MovePosition(const Vector3& position) {
  // Starts from a target already set, so MovePosition and MoveRotation called before the same step
  // combine instead of the later one undoing the earlier.
  detail::Pose target = moveTarget_ ? *moveTarget_ : ObjectPose();
  target.position = position;
  moveTarget_ = target;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  detail::Pose target = moveTarget_ ? *moveTarget_ : ObjectPose();
  target.rotation = glm::normalize(rotation);
  moveTarget_ = target;
}

// The world -----------------------------------------------------------------

void Rigidbody::EnsureInWorld(detail::PhysicsCore& core) {
  if (inWorld_ || !isActiveAndEnabled()) return;
  // Body and compound are built once and kept across LeaveWorld, so the serial and the user
  // pointer stay the same when the body returns; the pending velocities are handed over only this
  // one time.
  if (!body_) {
    compound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
    body_ = std::make_unique<btRigidBody>(info);
    body_->setUserPointer(&link_);
    body_->setUserIndex(core.NextBodySerial());
    body_->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    body_->setLinearVelocity(detail::ToBullet(pendingVelocity_));
    body_->setAngularVelocity(detail::ToBullet(pendingAngularVelocity_));
  }
  ApplyDamping();
  ApplyFreezeRotation();
  // Must be set before RebuildShape, which otherwise stops before setting mass, flags and pose.
  inWorld_ = true;
  RebuildShape();  // also puts the body where its transform is
  namespace group = detail::group;
  // Bullet hands the world's gravity to a body on insertion unless it is static or kinematic, so
  // this follows the mass and flags.
  if (isKinematic_) {
    core.world().addRigidBody(body_.get(), group::kKinematic, group::kKinematicMask);
  } else {
    core.world().addRigidBody(body_.get(), group::kDynamic, group::kDynamicMask);
  }
  MarkSeen();
}

void Rigidbody::LeaveWorld() {
  auto core = core_.lock();
  if (!inWorld_ || !core) {
    inWorld_ = false;
    return;
  }
  core->ReleaseJointsOf(*this);
  vehicle_.reset();
  core->world().removeRigidBody(body_.get());
  inWorld_ = false;
  // The pieces wait for the body to come back (or for another body above).
  for (const Ref<Collider>& entry : triggers_) {
    if (Collider* collider = entry.get()) {
      core->world().removeCollisionObject(collider->object_.get());
    }
  }
  for (const auto* list : {&triggers_, &solids_}) {
    for (const Ref<Collider>& entry : *list) {
      Collider* collider = entry.get();
      if (!collider) continue;
      core->ForgetContacts(*collider);
      collider->placement_ = Collider::Placement::None;
      collider->body_.Reset();
      if (collider->isActiveAndEnabled()) core->EnqueueCollider(*collider);
    }
  }
  for (const Ref<WheelCollider>& entry : wheels_) {
    WheelCollider* wheel = entry.get();
    if (!wheel) continue;
    wheel->body_.Reset();
    wheel->grounded_ = false;
    if (wheel->isActiveAndEnabled()) core->EnqueueWheel(*wheel);
  }
  triggers_.clear();
  solids_.clear();
  wheels_.clear();
  // The compound outlives this call and does not own its children; leaving them in would keep
  // pointers to shapes their colliders may free.
  while (compound_->getNumChildShapes() > 0) {
    compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
  }
}

void Rigidbody::BeforeStep(float dt) {
  if (!inWorld_) return;
  // A hand move goes in before the target, so a MovePosition set for the same step has the last
  // word.
  if (transform().version() != version_) Teleport(ObjectPose());
  FollowChildren();
  if (moveTarget_) {
    if (isKinematic_) {
      // Only the pose moves: Bullet derives the velocity that gets it there.
      body_->setWorldTransform(detail::ToBullet(BodyPoseFor(*moveTarget_)));
    } else {
      Teleport(*moveTarget_);
      moveTarget_.reset();
    }
  }
  if (pendingForce_ != Vector3(0.0f)) {
    body_->applyCentralForce(detail::ToBullet(pendingForce_));
    body_->activate(true);
    pendingForce_ = Vector3(0.0f);
  }
  if (vehicle_) vehicle_->BeforeStep(dt);
  // The force applied above is not in this value: Bullet turns force into velocity only inside the
  // step.
  preStepVelocity_ = velocity();
}

void Rigidbody::AfterStep() {
  if (!inWorld_) return;
  // The kinematic target reaches the Transform only now, after Bullet has used it to derive the
  // velocity that pushes others. Without a target the Transform is already the source of the pose,
  // so nothing is written.
  if (isKinematic_) {
    if (moveTarget_) {
      transform().SetPositionAndRotation(moveTarget_->position, moveTarget_->rotation);
    }
    moveTarget_.reset();
  } else if (body_->isActive()) {
    // Reached only by awake bodies, so a sleeping one does not touch its Transform. Bullet's pose
    // is that of the centre of mass and is shifted back to the object's origin.
    const detail::Pose pose = detail::FromBullet(body_->getCenterOfMassTransform());
    const detail::Pose objectPose{pose.position - pose.rotation * centerOfMass(), pose.rotation};
    transform().SetPositionAndRotation(objectPose.position, objectPose.rotation);
  }
  PlaceTriggers();
  if (vehicle_) vehicle_->AfterStep();
}

void Rigidbody::MarkSeen() {
  version_ = transform().version();
  for (const Ref<Collider>& entry : solids_) {
    if (Collider* collider = entry.get()) collider->MarkSeen();
  }
  for (const Ref<Collider>& entry : triggers_) {
    if (Collider* collider = entry.get()) collider->MarkSeen();
  }
}

int Rigidbody::Depth() const {
  int depth = 0;
  for (const Transform* parent = transform().parent(); parent; parent = parent->parent()) ++depth;
  return depth;
}

// Pieces --------------------------------------------------------------------

void Rigidbody::AttachCollider(Collider& collider) {
  // Expects body_ and compound_ to exist, so EnsureInWorld must have built them before a collider
  // is attached.
  auto core = core_.lock();
  if (!core) return;
  collider.body_ = this;
  collider.localPose_ = ColliderLocalPose(collider);
  if (collider.isTrigger_) {
    collider.placement_ = Collider::Placement::BodyTrigger;
    btCollisionObject& object = collider.OwnObject();
    // Moved by the runtime after every step, like a kinematic piece.
    object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Bullet skips pairs in which both sides are asleep; a trigger that never sleeps still meets
    // sleeping bodies.
    object.forceActivationState(DISABLE_DEACTIVATION);
    object.setUserIndex(body_->getUserIndex());
    object.setWorldTransform(detail::ToBullet(ObjectPose() * collider.localPose_));
    core->world().addCollisionObject(&object, detail::group::kBodyTrigger,
                                     detail::group::kBodyTriggerMask);
    triggers_.emplace_back(&collider);
  } else {
    collider.placement_ = Collider::Placement::BodySolid;
    solids_.emplace_back(&collider);
    RebuildShape();
  }
  collider.MarkSeen();
}

void Rigidbody::DetachCollider(Collider& collider) {
  auto core = core_.lock();
  const auto same = [&](const Ref<Collider>& entry) { return entry.id() == collider.handleId(); };
  if (collider.placement_ == Collider::Placement::BodyTrigger) {
    if (core) core->world().removeCollisionObject(collider.object_.get());
    std::erase_if(triggers_, same);
  } else {
    std::erase_if(solids_, same);
    // The shape may die right after: it leaves the compound now.
    if (inWorld_) {
      RebuildShape();
    } else if (compound_) {
      compound_->removeChildShape(collider.shape_.get());
    }
  }
}

void Rigidbody::AttachWheel(WheelCollider& wheel) {
  auto core = core_.lock();
  if (!core) return;
  wheel.body_ = this;
  wheels_.emplace_back(&wheel);
  if (!vehicle_) vehicle_ = std::make_unique<detail::WheelVehicle>(core_, *this);
  vehicle_->SetWheels(wheels_);
  ApplyMassAndFlags();  // a body on wheels never sleeps
}

void Rigidbody::DetachWheel(WheelCollider& wheel) {
  std::erase_if(wheels_,
                [&](const Ref<WheelCollider>& entry) { return entry.id() == wheel.handleId(); });
  if (!vehicle_) return;
  if (wheels_.empty()) {
    // The vehicle goes first: ApplyMassAndFlags looks at vehicle_ to decide whether the body may
    // sleep again.
    vehicle_.reset();
    ApplyMassAndFlags();
  } else {
    vehicle_->SetWheels(wheels_);
  }
}

void Rigidbody::RebuildShape() {
  // Dropping destroyed colliders keeps solids_ and the compound's children at the same indices,
  // which FollowChildren relies on, and makes the dereferences below valid.
  std::erase_if(solids_, [](const Ref<Collider>& entry) { return !entry; });
  while (compound_->getNumChildShapes() > 0) {
    compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
  }
  // Automatic centre of mass: the solids' centres weighted by volume.
  Vector3 weighted(0.0f);
  float volume = 0.0f;
  for (const Ref<Collider>& entry : solids_) {
    entry->localPose_ = ColliderLocalPose(*entry);
    const float own = entry->Volume(glm::abs(entry->transform().lossyScale()));
    weighted += entry->localPose_.position * own;
    volume += own;
  }
  const detail::Pose objectPose = ObjectPose();
  // A volume of 1 at x = 0 and one of 3 at x = 2 give 6 / 4 = 1.5; the children then sit at -1.5
  // and 0.5 around it. An explicit centre, if set, takes precedence over this value in
  // centerOfMass().
  centerOfMass_ = volume > 0.0f ? weighted / volume : Vector3(0.0f);
  const Vector3 com = centerOfMass();
  for (const Ref<Collider>& entry : solids_) {
    const detail::Pose& local = entry->localPose_;
    compound_->addChildShape(detail::ToBullet(detail::Pose{local.position - com, local.rotation}),
                             &entry->Shape());
  }
  if (!inWorld_) return;
  // Inertia is worked out from the finished compound; then the body is put back at the object's
  // pose, since a new centre of mass shifts Bullet's frame.
  ApplyMassAndFlags();
  Teleport(objectPose);
  // The broadphase handle is null while EnsureInWorld is still building the body, when there is no
  // bounding box to refresh yet.
  if (auto core = core_.lock(); core && body_->getBroadphaseHandle()) {
    core->world().updateSingleAabb(body_.get());
    core->ResetContacts(*body_);
  }
}

void Rigidbody::ApplyMassAndFlags() {
  const int flags = body_->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (isKinematic_) {
    // A zero mass marks a body static in Bullet; kinematic is a kind of its own.
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
    // Comes after setMassProps, which raises the static flag for a zero mass; writing the flags
    // computed above clears it again.
    body_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body_->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (compound_->getNumChildShapes() > 0) {
      compound_->calculateLocalInertia(mass_, inertia);
    } else {
      // A solid ball has inertia 2/5 m r²: 10 kg at radius 0.5 gives 1 on each axis. With zero
      // inertia Bullet would never turn the body.
      const float ball = 0.4f * mass_ * kBareRadius * kBareRadius;
      inertia.setValue(ball, ball, ball);
    }
    body_->setMassProps(mass_, inertia);
    // Forced, because Bullet's plain setter cannot leave DISABLE_DEACTIVATION, which wheels or the
    // kinematic state may have set earlier.
    body_->forceActivationState(vehicle_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    body_->activate(true);
  }
  body_->updateInertiaTensor();
}

void Rigidbody::ApplyDamping() {
  body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

detail::Pose Rigidbody::ObjectPose() const {
  return {transform().position(), transform().rotation()};
}

detail::Pose Rigidbody::BodyPoseFor(const detail::Pose& objectPose) const {
  // With the centre of mass 0.5 below the origin, an unturned object at y = 2 has its body at y =
  // 1.5; AfterStep adds the 0.5 back.
  return {objectPose.position + objectPose.rotation * centerOfMass(), objectPose.rotation};
}

detail::Pose Rigidbody::ColliderLocalPose(const Collider& collider) const {
  return ObjectPose().Inverse() * collider.ShapePose();
}

void Rigidbody::Teleport(const detail::Pose& objectPose) {
  // Sets the pose only, so the velocity is kept. PlaceTriggers comes last because it reads the
  // body's pose back.
  body_->setCenterOfMassTransform(detail::ToBullet(BodyPoseFor(objectPose)));
  if (!isKinematic_) body_->activate(true);
  if (auto core = core_.lock(); core && body_->getBroadphaseHandle()) {
    core->world().updateSingleAabb(body_.get());
  }
  PlaceTriggers();
}

void Rigidbody::FollowChildren() {
  bool rebuild = false;
  const Vector3 com = centerOfMass();
  // The index i is also the child index in the compound, as RebuildShape adds the solids in this
  // order.
  for (int i = 0; i < static_cast<int>(solids_.size()); ++i) {
    Collider* collider = solids_[i].get();
    if (!collider || !collider->Moved()) continue;
    if (collider->ShapeStale()) {
      rebuild = true;
      continue;
    }
    const detail::Pose local = ColliderLocalPose(*collider);
    // Compared with the last stored pose, which stays when the move is ignored, so tiny moves add
    // up until they pass the tolerance.
    if (NearlyEqual(local, collider->localPose_)) continue;
    collider->localPose_ = local;
    if (explicitCenterOfMass_) {
      compound_->updateChildTransform(
          i, detail::ToBullet(detail::Pose{local.position - com, local.rotation}));
    } else {
      rebuild = true;  // the automatic centre of mass moves with it
    }
  }
  if (rebuild) RebuildShape();
  auto core = core_.lock();
  bool triggersMoved = false;
  for (const Ref<Collider>& entry : triggers_) {
    Collider* collider = entry.get();
    if (!collider || !collider->Moved()) continue;
    triggersMoved = true;
    collider->localPose_ = ColliderLocalPose(*collider);
    if (collider->shapeStale_ && core) {
      // Taking the object out makes Bullet drop the pairs and contacts it had cached for the old
      // shape.
      core->world().removeCollisionObject(collider->object_.get());
      collider->object_->setCollisionShape(&collider->Shape());
      core->world().addCollisionObject(collider->object_.get(), detail::group::kBodyTrigger,
                                       detail::group::kBodyTriggerMask);
    } else {
      collider->object_->setCollisionShape(&collider->Shape());
    }
  }
  if (triggersMoved) PlaceTriggers();
}

void Rigidbody::PlaceTriggers() {
  if (triggers_.empty()) return;
  auto core = core_.lock();
  // Read from the body, not the Transform: when a MovePosition target teleports a dynamic body,
  // the Transform still holds the old pose.
  const detail::Pose pose = detail::FromBullet(body_->getCenterOfMassTransform());
  const detail::Pose objectPose{pose.position - pose.rotation * centerOfMass(), pose.rotation};
  for (const Ref<Collider>& entry : triggers_) {
    Collider* collider = entry.get();
    if (!collider) continue;
    collider->object_->setWorldTransform(detail::ToBullet(objectPose * collider->localPose_));
    if (core) core->world().updateSingleAabb(collider->object_.get());
  }
}

}  // namespace engine
