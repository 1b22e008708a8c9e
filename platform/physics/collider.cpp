/*
 * Turns a component's size, centre and transform into Bullet collision shapes and objects, and
 * puts them into the physics world. Enabling only queues the collider with the core; placement
 * then builds the shape lazily through Shape(), and Unplace() undoes whichever placement was made.
 * Setters mark the shape stale or clear the seen version, so the change reaches Bullet later
 * through FollowTransform() or a body. The placement state decides who removes the collider, and
 * the core is held weakly because it may be gone first.
 */
#include "platform/physics/collider.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/physics_core.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {
namespace {

// Bullet keeps a skin around convex shapes; it must stay well inside small boxes.
constexpr float kMaxMargin = 0.04f;
constexpr float kMinHalfExtent = 0.001f;

// Box and sphere are symmetric, so a mirrored scale such as (-2, 1, 1) gives the same shape as (2,
// 1, 1).
Vector3 Absolute(const Vector3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

}  // namespace

Collider::Collider() = default;

// The world holds a raw pointer to the collision object, so it must be taken out before object_ is
// freed. With the core gone there is no world left to leave.
Collider::~Collider() {
  if (placement_ != Placement::None && !core_.expired()) Unplace();
}

void Collider::OnEnable() {
  link_ = {detail::PhysicsLink::Kind::Collider, handleId()};
  const auto& core = detail::CoreOf(*this);
  core_ = core;
  core->EnqueueCollider(*this);
}

void Collider::OnDisable() {
  if (auto core = core_.lock()) core->WithdrawCollider(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  auto core = core_.lock();
  // Asked before the flag changes, so a refused call leaves the collider as it was.
  if (core && core->RefuseChange("change a collider")) return;
  isTrigger_ = isTrigger;
  // A trigger and a solid live in different places: put it back afresh.
  if (core && isActiveAndEnabled()) {
    core->WithdrawCollider(*this);
    core->EnqueueCollider(*this);
  }
}

// The centre is part of the pose, not of the shape, so no rebuild is needed.
void Collider::SetCenter(const Vector3& center) {
  center_ = center;
  Recheck();
}

void Collider::Reshape() {
  shapeStale_ = true;
  Recheck();
}

void Collider::Recheck() {
  // Looks moved: the next step re-reads its pose and shape.
  version_ = 0;
  // The core tracks static colliders itself, so clearing version_ is not enough for them.
  if (auto core = core_.lock(); core && placement_ == Placement::Static) core->RecheckStatic(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody>();
}

// TransformPoint already applies the object's scale to the centre; the shape's own extent gets
// that scale in Shape().
detail::Pose Collider::ShapePose() const {
  return {transform().TransformPoint(center_), transform().rotation()};
}

// A size change replaces the shape object and frees the old one, while a scale change alone keeps
// the same pointer. Callers must therefore set the returned shape on their collision object again.
btCollisionShape& Collider::Shape() {
  const Vector3 scale = Absolute(transform().lossyScale());
  if (!shape_ || shapeStale_) {
    shape_ = CreateShape(scale);
    shape_->setUserPointer(&link_);
    shapeStale_ = false;
    shapeScale_ = scale;
  } else if (scale != shapeScale_) {
    ScaleShape(*shape_, scale);
    shapeScale_ = scale;
  }
  return *shape_;
}

bool Collider::ShapeStale() const {
  return shapeStale_ || Absolute(transform().lossyScale()) != shapeScale_;
}

btCollisionObject& Collider::OwnObject() {
  if (!object_) {
    object_ = std::make_unique<btCollisionObject>();
    object_->setUserPointer(&link_);
  }
  object_->setCollisionShape(&Shape());
  return *object_;
}

void Collider::PlaceStatic(detail::PhysicsCore& core) {
  btCollisionObject& object = OwnObject();
  object.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  object.setUserIndex(0);
  object.setWorldTransform(detail::ToBullet(ShapePose()));
  // Like Bullet's own static bodies: asleep, so resting bodies are left alone.
  object.forceActivationState(ISLAND_SLEEPING);
  namespace group = detail::group;
  if (isTrigger_) {
    core.world().addCollisionObject(&object, group::kStaticTrigger, group::kStaticTriggerMask);
  } else {
    core.world().addCollisionObject(&object, group::kStatic, group::kStaticMask);
  }
  placement_ = Placement::Static;
  core.ListStatic(*this);
  core.WakeBodiesAround(object);
}

void Collider::FollowTransform(detail::PhysicsCore& core) {
  btCollisionObject& object = *object_;
  // Removal destroys the broadphase handle, so both filter values are read first. It must also
  // precede Shape(), which frees the shape the object still points to.
  if (shapeStale_) {
    // A new shape object: the world must not keep contacts made with the old one.
    const int groupBits = object.getBroadphaseHandle()->m_collisionFilterGroup;
    const int maskBits = object.getBroadphaseHandle()->m_collisionFilterMask;
    core.world().removeCollisionObject(&object);
    object.setCollisionShape(&Shape());
    object.setWorldTransform(detail::ToBullet(ShapePose()));
    core.world().addCollisionObject(&object, groupBits, maskBits);
  } else {
    object.setCollisionShape(&Shape());  // rescales in place
    object.setWorldTransform(detail::ToBullet(ShapePose()));
    core.world().updateSingleAabb(&object);
  }
  core.WakeBodiesAround(object);
}

void Collider::Unplace() {
  auto core = core_.lock();
  switch (placement_) {
    case Placement::None:
      return;
    case Placement::Static:
      if (core) {
        core->UnlistStatic(*this);
        core->world().removeCollisionObject(object_.get());
        core->WakeBodiesAround(*object_);
      }
      break;
    case Placement::BodyTrigger:
    case Placement::BodySolid:
      // A living body does its own detaching. If it is already gone, only a trigger still has its
      // own object in the world to remove.
      if (Rigidbody* body = body_.get()) {
        body->DetachCollider(*this);
      } else if (core && placement_ == Placement::BodyTrigger) {
        core->world().removeCollisionObject(object_.get());
      }
      break;
  }
  placement_ = Placement::None;
  body_.Reset();
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = glm::max(size, Vector3(0.0f));
  Reshape();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
  auto shape = std::make_unique<btBoxShape>(
      detail::ToBullet(glm::max(size_ * 0.5f, Vector3(kMinHalfExtent))));
  ScaleShape(*shape, scale);
  return shape;
}

void BoxCollider::ScaleShape(btCollisionShape& shape, const Vector3& scale) const {
  const Vector3 safeScale = glm::max(scale, Vector3(1e-4f));
  shape.setLocalScaling(detail::ToBullet(safeScale));
  // The margin is a quarter of the smallest scaled half extent, capped at 0.04: a unit cube gets
  // min(0.04, 0.125) = 0.04, a 0.1 cube gets 0.0125.
  const Vector3 half = glm::max(size_ * 0.5f, Vector3(kMinHalfExtent)) * safeScale;
  shape.setMargin(std::min(kMaxMargin, 0.25f * std::min({half.x, half.y, half.z})));
}

float BoxCollider::Volume(const Vector3& scale) const {
  const Vector3 scaled = size_ * scale;
  return scaled.x * scaled.y * scaled.z;
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  Reshape();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
  auto shape = std::make_unique<btSphereShape>(std::max(radius_, kMinHalfExtent));
  ScaleShape(*shape, scale);
  return shape;
}

void SphereCollider::ScaleShape(btCollisionShape& shape, const Vector3& scale) const {
  // Bullet spheres cannot be stretched, so the largest component wins: radius 0.5 at scale (1, 3,
  // 2) becomes 1.5.
  const float uniform = std::max({scale.x, scale.y, scale.z, 1e-4f});
  shape.setLocalScaling(btVector3(uniform, uniform, uniform));
}

float SphereCollider::Volume(const Vector3& scale) const {
  const float radius = radius_ * std::max({scale.x, scale.y, scale.z});
  return 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
}

GameObject* Collision::gameObject() const {
  // For a collider on a child object this yields the body's object, not the child.
  if (Rigidbody* body = rigidbody.get()) return &body->gameObject();
  if (Collider* other = collider.get()) return &other->gameObject();
  return nullptr;
}

Transform* Collision::transform() const {
  GameObject* object = gameObject();
  return object ? &object->transform() : nullptr;
}

}  // namespace engine
