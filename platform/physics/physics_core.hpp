#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/contact_events.hpp"
#include "platform/physics/physics_types.hpp"

class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btDbvtBroadphase;
struct btOverlapFilterCallback;

namespace engine {
class Component;
class Transform;
class Collider;
class Rigidbody;
class WheelCollider;
class ConfigurableJoint;
}  // namespace engine

namespace engine::detail {

/// Broadphase groups. Kinematic bodies meet neither static nor kinematic solids,
/// and static pieces never meet each other, as in a component engine.
namespace group {
inline constexpr int kDynamic = 1 << 0;
inline constexpr int kStatic = 1 << 1;
inline constexpr int kKinematic = 1 << 2;
inline constexpr int kStaticTrigger = 1 << 3;
inline constexpr int kBodyTrigger = 1 << 4;  // a trigger that moves with a body
inline constexpr int kAll = kDynamic | kStatic | kKinematic | kStaticTrigger | kBodyTrigger;
inline constexpr int kDynamicMask = kAll;
inline constexpr int kStaticMask = kDynamic | kBodyTrigger;
inline constexpr int kKinematicMask = kDynamic | kStaticTrigger | kBodyTrigger;
inline constexpr int kStaticTriggerMask = kDynamic | kKinematic | kBodyTrigger;
inline constexpr int kBodyTriggerMask = kAll;
/// What a wheel's ray may stand on: solids only.
inline constexpr int kWheelRayMask = kDynamic | kStatic | kKinematic;
}  // namespace group

/// The physics of the engine that owns `component`'s object (created on first use).
[[nodiscard]] const std::shared_ptr<PhysicsCore>& CoreOf(const Component& component);

/// The Bullet world of one engine and the registries of what is in it. Owned
/// by the PhysicsWorld system; components keep a weak pointer, so whichever
/// of the two dies first, the other never touches freed memory.
///
/// Components hand their pieces over when they become active and enabled;
/// placing them (which body a collider belongs to) waits for the next step,
/// so components enabled in any order within a build end up consistent.
/// Taking pieces out happens at once, so nothing in the world outlives its
/// owner.
class PhysicsCore {
 public:
  PhysicsCore();
  ~PhysicsCore();
  PhysicsCore(const PhysicsCore&) = delete;
  PhysicsCore& operator=(const PhysicsCore&) = delete;

  [[nodiscard]] btDiscreteDynamicsWorld& world() { return *world_; }
  [[nodiscard]] Vector3 gravity() const;
  void SetGravity(const Vector3& gravity);

  /// True while Bullet is stepping. Changing the world then is a programmer
  /// error: asserts in debug builds, returns true (refuse) in release builds.
  [[nodiscard]] bool RefuseChange(const char* what) const;

  void EnqueueCollider(Collider& collider);
  /// Takes the collider out of the world now; its overlaps end without exit calls.
  void WithdrawCollider(Collider& collider);
  /// The collider left the world with its body: its overlaps end without exit calls.
  void ForgetContacts(const Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void EnqueueWheel(WheelCollider& wheel);
  void WithdrawWheel(WheelCollider& wheel);
  void AddJoint(ConfigurableJoint& joint);
  void RemoveJoint(ConfigurableJoint& joint);
  /// A body leaves the world: the joints holding it let go until it is back.
  void ReleaseJointsOf(const Rigidbody& body);

  /// A static collider was placed or removed.
  void ListStatic(Collider& collider);
  void UnlistStatic(Collider& collider);
  /// A static collider's shape or centre changed: re-read it at the next step.
  void RecheckStatic(const Collider& collider);
  /// Drops the cached contacts of `object`, so they are found afresh next step.
  void ResetContacts(btCollisionObject& object);
  /// Wakes bodies resting near a static piece that came, moved or went, so
  /// Bullet looks at their contacts again.
  void WakeBodiesAround(const btCollisionObject& object);

  /// A fresh id for a body; the pieces of one body carry it so they never meet.
  [[nodiscard]] int NextBodySerial() { return ++bodySerial_; }

  /// One step: place new pieces, follow transforms moved by hand, step Bullet
  /// once by `dt`, write poses back, then hand out the contact events.
  void Step(float dt);

 private:
  void PlacePending();
  void SyncBeforeStep(float dt);
  void SyncAfterStep();

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  /// A placed static collider and the transform version it was placed for. The
  /// collider takes its entry out whenever it leaves the world (at the latest
  /// in its destructor), so the pointers never outlive it; kept flat because
  /// every step compares thousands of versions.
  struct StaticEntry {
    Collider* collider;
    const Transform* transform;
    std::uint64_t version;
  };

  std::vector<Ref<Rigidbody>> bodies_;  // parents before children, for write-back
  std::vector<StaticEntry> statics_;
  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<Ref<WheelCollider>> pendingWheels_;
  std::vector<Ref<ConfigurableJoint>> joints_;
  ContactEvents events_;
  bool stepping_ = false;
  int bodySerial_ = 0;
};

}  // namespace engine::detail
