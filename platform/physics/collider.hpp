#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/physics_types.hpp"

namespace engine {

class Rigidbody;

/// A collision shape on an object. With a Rigidbody on its object or a parent
/// it moves with that body (the nearest one); without one it is static.
/// Solid colliders push; a trigger pushes nothing and reports overlaps
/// (OnTriggerEnter / Stay / Exit) with colliders when at least one of the two
/// belongs to a body (kinematic ones count). Events go to the components of
/// the collider's object and of its body's object, enabled or not, and pass
/// the other collider, whose tag() is its own object's tag.
///
/// A collider is in the world while it is active and enabled; it is placed at
/// the next physics step. Deactivating takes it out at once and ends its
/// overlaps without exit calls; activating again gives fresh enters. Shapes
/// follow the object's scale (lossyScale).
class Collider : public Component {
 public:
  ~Collider() override;

  [[nodiscard]] bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool isTrigger);
  /// Centre of the shape in the object's local space (before its scale).
  [[nodiscard]] const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);

  /// The nearest Rigidbody on this object or a parent, or nullptr (static).
  [[nodiscard]] Rigidbody* attachedRigidbody() const;

 protected:
  Collider();
  /// The size changed: the shape is rebuilt at the next step.
  void Reshape();

 private:
  friend class Rigidbody;
  friend class detail::PhysicsCore;
  friend class detail::ContactEvents;
  friend Collider* detail::ResolveCollider(const btCollisionObject&, int);

  enum class Placement : std::uint8_t { None, Static, BodySolid, BodyTrigger };

  /// A Bullet shape of the collider's size times `scale`, centred on the origin.
  [[nodiscard]] virtual std::unique_ptr<btCollisionShape> CreateShape(
      const Vector3& scale) const = 0;
  /// Resizes `shape` (made by CreateShape) for a new object scale.
  virtual void ScaleShape(btCollisionShape& shape, const Vector3& scale) const = 0;
  /// Volume at `scale`, to weigh the automatic centre of mass.
  [[nodiscard]] virtual float Volume(const Vector3& scale) const = 0;

  void OnEnable() override;
  void OnDisable() override;

  /// World pose of the shape's centre.
  [[nodiscard]] detail::Pose ShapePose() const;
  /// The shape, rebuilt if the size or the object's scale changed.
  btCollisionShape& Shape();
  /// The size or the object's scale changed since the shape was made.
  [[nodiscard]] bool ShapeStale() const;
  /// A collision object of its own (static, or a trigger that follows a body).
  btCollisionObject& OwnObject();
  void PlaceStatic(detail::PhysicsCore& core);
  /// Takes it out of the world (or out of its body) now.
  void Unplace();
  /// On a body: moved by hand since the last step? (The core tracks static ones.)
  [[nodiscard]] bool Moved() const { return transform().version() != version_; }
  void MarkSeen() { version_ = transform().version(); }
  /// Makes the next step re-read the pose and shape.
  void Recheck();
  /// Static collider: follows its transform after it moved.
  void FollowTransform(detail::PhysicsCore& core);

  bool isTrigger_ = false;
  Vector3 center_{0.0f};

  detail::PhysicsLink link_;
  std::weak_ptr<detail::PhysicsCore> core_;
  Placement placement_ = Placement::None;
  Ref<Rigidbody> body_;     // while placed on a body
  detail::Pose localPose_;  // shape pose in the body object's frame, while on a body
  bool queued_ = false;     // waiting in the core's placement queue
  std::size_t staticSlot_ = 0;
  std::uint64_t version_ = 0;
  Vector3 shapeScale_{0.0f};
  bool shapeStale_ = true;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;
};

/// A box: `size` in the object's local units, centred on `center`.
class BoxCollider final : public Collider {
 public:
  [[nodiscard]] const Vector3& size() const { return size_; }
  /// Components below zero are taken as zero.
  void SetSize(const Vector3& size);

 private:
  [[nodiscard]] std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  void ScaleShape(btCollisionShape& shape, const Vector3& scale) const override;
  [[nodiscard]] float Volume(const Vector3& scale) const override;
  Vector3 size_{1.0f};
};

/// A sphere of `radius`, scaled by the largest component of the object's scale.
class SphereCollider final : public Collider {
 public:
  [[nodiscard]] float radius() const { return radius_; }
  /// Values below zero are taken as zero.
  void SetRadius(float radius);

 private:
  [[nodiscard]] std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  void ScaleShape(btCollisionShape& shape, const Vector3& scale) const override;
  [[nodiscard]] float Volume(const Vector3& scale) const override;
  float radius_ = 0.5f;
};

/// What OnCollisionEnter passes: the other side of a new contact.
struct Collision {
  /// The other collider.
  Ref<Collider> collider;
  /// The other collider's body, or null for a static collider.
  Ref<Rigidbody> rigidbody;
  /// The other side's velocity minus this side's, in m/s, as they were just
  /// before the step in which they met (static sides count as at rest).
  Vector3 relativeVelocity{0.0f};

  /// The other body's object, else the other collider's; nullptr once destroyed.
  [[nodiscard]] GameObject* gameObject() const;
  [[nodiscard]] Transform* transform() const;
};

}  // namespace engine
