/*
 * Runs one Bullet world and decides when components' pieces enter it, follow their transforms and
 * leave it. New pieces wait in queues until Step, which places them, pushes hand-moved transforms
 * in, simulates, writes poses back and delivers contact events, in that order. Removal takes
 * effect at once and is refused while Bullet is stepping. The registries hold handles that may go
 * null, except the static list, whose raw pointers rely on each collider unlisting itself.
 */
#include "platform/physics/physics_core.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>

#include "platform/core/debug_log.hpp"
#include "platform/physics/bullet_convert.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace engine::detail {
namespace {

/// Group and mask tests, and the pieces of one body never meet each other
/// (each carries its body's serial as user index; static pieces carry 0).
class BodyPieceFilter final : public btOverlapFilterCallback {
 public:
  // Both sides must accept each other. A kinematic and a static piece fail here, since kStaticMask
  // lacks the kinematic bit. Two pieces that both carry serial 7 pass the masks but are turned
  // down as parts of one body.
  bool needBroadphaseCollision(btBroadphaseProxy* first, btBroadphaseProxy* second) const override {
    if ((first->m_collisionFilterGroup & second->m_collisionFilterMask) == 0 ||
        (second->m_collisionFilterGroup & first->m_collisionFilterMask) == 0) {
      return false;
    }
    const int owner = static_cast<const btCollisionObject*>(first->m_clientObject)->getUserIndex();
    return owner <= 0 ||
           owner != static_cast<const btCollisionObject*>(second->m_clientObject)->getUserIndex();
  }
};

/// Wakes every dynamic body whose bounds touch the tested box.
class BodyWaker final : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (btRigidBody* body = btRigidBody::upcast(object);
        body && !body->isStaticOrKinematicObject()) {
      body->activate(true);
    }
    return true;
  }
};

// Callers that compact a list first may dereference its entries without a null test.
template <class T>
void Compact(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& entry) { return !entry; });
}

}  // namespace

// An object linked directly to a collider ignores childIndex. For a body, the index picks the
// child shape of its compound, and that shape's link names the collider. Anything that does not
// fit gives null, which callers must expect.
Collider* ResolveCollider(const btCollisionObject& object, int childIndex) {
  const auto* link = static_cast<const PhysicsLink*>(object.getUserPointer());
  if (!link) return nullptr;
  if (link->kind == PhysicsLink::Kind::Body) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    link = static_cast<const PhysicsLink*>(compound->getChildShape(childIndex)->getUserPointer());
    if (!link || link->kind != PhysicsLink::Kind::Collider) return nullptr;
  }
  return static_cast<Collider*>(ResolveHandle(link->id));
}

PhysicsCore::PhysicsCore()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<BodyPieceFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), configuration_.get())) {
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static pieces are many and still: their bounds are refreshed when they move.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(ToBullet(PhysicsWorld::kDefaultGravity));
}

// Members are destroyed in reverse order of declaration, so world_ goes before the solver,
// broadphase, dispatcher and filter it points to.
PhysicsCore::~PhysicsCore() = default;

Vector3 PhysicsCore::gravity() const { return FromBullet(world_->getGravity()); }

void PhysicsCore::SetGravity(const Vector3& gravity) {
  if (RefuseChange("change gravity")) return;
  world_->setGravity(ToBullet(gravity));
  // Bullet's world passes new gravity only to bodies that are awake, so sleeping ones have to be
  // told and woken here.
  for (const Ref<Rigidbody>& entry : bodies_) {
    Rigidbody* body = entry.get();
    if (body && body->inWorld_ && !body->isKinematic_) {
      body->body_->setGravity(ToBullet(gravity));
      body->body_->activate(true);
    }
  }
}

// Callers return at once on true, leaving the world as it was. The assert stops a debug build at
// the offending call.
bool PhysicsCore::RefuseChange(const char* what) const {
  if (!stepping_) return false;
  Debug::LogError(std::string("Physics: cannot ") + what + " while the world steps");
  assert(!"the physics world was changed during its step");
  return true;
}

// The queued_ flag prevents duplicates and also cancels: withdrawing clears it, and PlacePending
// skips an entry whose flag is off. A collider withdrawn and queued again may be listed twice, but
// the first entry clears the flag for the second.
void PhysicsCore::EnqueueCollider(Collider& collider) {
  if (collider.queued_) return;
  collider.queued_ = true;
  pendingColliders_.emplace_back(&collider);
}

void PhysicsCore::WithdrawCollider(Collider& collider) {
  if (RefuseChange("take a collider out")) return;
  collider.queued_ = false;
  events_.Forget(collider);
  collider.Unplace();
}

void PhysicsCore::ForgetContacts(const Collider& collider) { events_.Forget(collider); }

void PhysicsCore::AddBody(Rigidbody& body) {
  if (std::find(bodies_.begin(), bodies_.end(), Ref<Rigidbody>(&body)) == bodies_.end()) {
    bodies_.emplace_back(&body);
  }
}

void PhysicsCore::RemoveBody(Rigidbody& body) {
  if (RefuseChange("take a body out")) return;
  std::erase_if(bodies_,
                [&](const Ref<Rigidbody>& entry) { return entry.id() == body.handleId(); });
  body.LeaveWorld();
}

void PhysicsCore::EnqueueWheel(WheelCollider& wheel) {
  if (wheel.queued_) return;
  wheel.queued_ = true;
  pendingWheels_.emplace_back(&wheel);
}

void PhysicsCore::WithdrawWheel(WheelCollider& wheel) {
  if (RefuseChange("take a wheel out")) return;
  wheel.queued_ = false;
  wheel.Unplace();
}

void PhysicsCore::AddJoint(ConfigurableJoint& joint) { joints_.emplace_back(&joint); }

void PhysicsCore::RemoveJoint(ConfigurableJoint& joint) {
  if (RefuseChange("take a joint out")) return;
  std::erase_if(
      joints_, [&](const Ref<ConfigurableJoint>& entry) { return entry.id() == joint.handleId(); });
  joint.Release();
}

// The joints stay listed, so a later Sync can build their constraints again once the body is back.
void PhysicsCore::ReleaseJointsOf(const Rigidbody& body) {
  for (const Ref<ConfigurableJoint>& entry : joints_) {
    if (ConfigurableJoint* joint = entry.get(); joint && joint->Holds(body)) joint->Release();
  }
}

void PhysicsCore::ListStatic(Collider& collider) {
  collider.staticSlot_ = statics_.size();
  statics_.push_back({&collider, &collider.transform(), collider.transform().version()});
}

void PhysicsCore::UnlistStatic(Collider& collider) {
  const std::size_t slot = collider.staticSlot_;
  // A collider that was never listed, or whose slot now belongs to another, is left alone.
  if (slot >= statics_.size() || statics_[slot].collider != &collider) return;
  // Swap-remove: the moved entry learns its new slot.
  statics_[slot] = statics_.back();
  statics_.pop_back();
  // Removing slot 0 of three moves the entry from slot 2 to 0. If the last entry itself was
  // removed, slot equals the new size and nothing needs renumbering.
  if (slot < statics_.size()) statics_[slot].collider->staticSlot_ = slot;
}

void PhysicsCore::RecheckStatic(const Collider& collider) {
  const std::size_t slot = collider.staticSlot_;
  // Version 0 forces a mismatch in SyncBeforeStep, which relies on live transform versions being
  // nonzero.
  if (slot < statics_.size() && statics_[slot].collider == &collider) statics_[slot].version = 0;
}

void PhysicsCore::ResetContacts(btCollisionObject& object) {
  // An object outside the world has no proxy and so no cached pairs to drop.
  if (btBroadphaseProxy* proxy = object.getBroadphaseHandle()) {
    world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  }
}

void PhysicsCore::WakeBodiesAround(const btCollisionObject& object) {
  btVector3 min;
  btVector3 max;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
  // Widening the box by 0.1 on each side catches bodies that rest against the surface without
  // overlapping it.
  const btVector3 margin(0.1f, 0.1f, 0.1f);
  BodyWaker waker;
  broadphase_->aabbTest(min - margin, max + margin, waker);
}

void PhysicsCore::Step(float dt) {
  PlacePending();
  SyncBeforeStep(dt);
  stepping_ = true;
  // Zero substeps makes Bullet advance by exactly dt in one go, with no accumulated remainder or
  // interpolation.
  world_->stepSimulation(dt, 0);
  stepping_ = false;
  // Poses are written before events go out, so handlers see where things ended up. With stepping_
  // already off, they may also remove pieces.
  SyncAfterStep();
  events_.Collect(*dispatcher_);
  events_.Deliver();
}

void PhysicsCore::PlacePending() {
  Compact(bodies_);
  // Bodies go first: colliders and wheels can only attach to a body that is in the world, and
  // joints check the same flag last.
  for (const Ref<Rigidbody>& entry : bodies_) entry->EnsureInWorld(*this);

  // Entries that must wait are queued again inside the loop. Working on a detached list keeps the
  // iteration valid and leaves them for the next step.
  std::vector<Ref<Collider>> colliders = std::move(pendingColliders_);
  pendingColliders_.clear();
  for (const Ref<Collider>& entry : colliders) {
    Collider* collider = entry.get();
    if (!collider || !collider->queued_) continue;
    // Cleared before any requeue, since EnqueueCollider ignores a collider whose flag is still
    // set.
    collider->queued_ = false;
    if (!collider->isActiveAndEnabled() || collider->placement_ != Collider::Placement::None) {
      continue;
    }
    Rigidbody* body = collider->attachedRigidbody();
    if (!body) {
      collider->PlaceStatic(*this);
    } else if (body->inWorld_) {
      body->AttachCollider(*collider);
    } else {
      EnqueueCollider(*collider);  // its body is disabled: wait for it
    }
  }

  std::vector<Ref<WheelCollider>> wheels = std::move(pendingWheels_);
  pendingWheels_.clear();
  for (const Ref<WheelCollider>& entry : wheels) {
    WheelCollider* wheel = entry.get();
    if (!wheel || !wheel->queued_) continue;
    wheel->queued_ = false;
    // A wheel that already has its body_ is attached, so placing it again would duplicate it.
    if (!wheel->isActiveAndEnabled() || wheel->body_) continue;
    Rigidbody* body = wheel->attachedRigidbody();
    if (body && body->inWorld_) {
      body->AttachWheel(*wheel);
    } else {
      EnqueueWheel(*wheel);  // no body (yet): a wheel needs one to roll
    }
  }

  Compact(joints_);
  for (const Ref<ConfigurableJoint>& entry : joints_) entry->Sync(*this);
}

void PhysicsCore::SyncBeforeStep(float dt) {
  for (StaticEntry& entry : statics_) {
    const std::uint64_t version = entry.transform->version();
    // An unchanged version means the transform has not moved, so still pieces cost one comparison.
    if (version == entry.version) continue;
    entry.collider->FollowTransform(*this);
    entry.version = version;
  }
  for (const Ref<Rigidbody>& entry : bodies_) {
    if (Rigidbody* body = entry.get()) body->BeforeStep(dt);
  }
}

void PhysicsCore::SyncAfterStep() {
  // Parents write first, so a child body's world pose is final once written.
  Compact(bodies_);
  const auto byDepth = [](const Ref<Rigidbody>& a, const Ref<Rigidbody>& b) {
    return a->Depth() < b->Depth();
  };
  // Depths rarely change between steps, so the check usually spares the sort. Depths 0, 2, 1
  // become 0, 1, 2, and bodies of equal depth keep their order.
  if (!std::is_sorted(bodies_.begin(), bodies_.end(), byDepth)) {
    std::stable_sort(bodies_.begin(), bodies_.end(), byDepth);
  }
  for (const Ref<Rigidbody>& entry : bodies_) entry->AfterStep();
  // Only now: writing a parent changes its children's versions too.
  for (const Ref<Rigidbody>& entry : bodies_) entry->MarkSeen();
}

}  // namespace engine::detail
