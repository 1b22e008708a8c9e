#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

class GameObject;

enum class Space { World, Self };

/// Position, rotation and scale of a game object relative to its parent.
/// World values are derived from the chain of parents; the world matrix is
/// kept until this transform or a parent changes (see version()).
/// Owned by its GameObject; parent and child links are kept consistent by the
/// runtime (destroying a parent destroys its children).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }

  [[nodiscard]] const Vector3& localPosition() const { return localPosition_; }
  [[nodiscard]] const Quaternion& localRotation() const { return localRotation_; }
  [[nodiscard]] const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& position);
  void SetLocalRotation(const Quaternion& rotation);
  void SetLocalScale(const Vector3& scale);
  [[nodiscard]] Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

  [[nodiscard]] Vector3 position() const;
  [[nodiscard]] Quaternion rotation() const;
  [[nodiscard]] Vector3 lossyScale() const;
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  [[nodiscard]] Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }

  [[nodiscard]] Vector3 forward() const { return rotation() * axes::kForward; }
  [[nodiscard]] Vector3 right() const { return rotation() * axes::kRight; }
  [[nodiscard]] Vector3 up() const { return rotation() * axes::kUp; }

  [[nodiscard]] Matrix4x4 localMatrix() const;
  [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
  [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
  [[nodiscard]] Vector3 TransformPoint(const Vector3& point) const;
  [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& point) const;
  [[nodiscard]] Vector3 TransformDirection(const Vector3& direction) const;
  [[nodiscard]] Vector3 InverseTransformDirection(const Vector3& direction) const;

  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = axes::kUp);

  /// nullptr for a root.
  [[nodiscard]] Transform* parent() const { return parent_; }
  [[nodiscard]] Transform& root();
  /// Re-parents; with `worldPositionStays` the world pose is kept. A parent
  /// in another scene, or a cycle, is refused (logged).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] std::size_t childCount() const { return children_.size(); }
  [[nodiscard]] Transform& GetChild(std::size_t index) const { return *children_[index]; }
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  /// Finds a descendant by name or by a "a/b/c" path; nullptr when absent.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
  [[nodiscard]] std::size_t GetSiblingIndex() const;

  /// Bumped by every change of this transform or of a parent; physics uses it
  /// to notice a transform moved by hand.
  [[nodiscard]] std::uint64_t version() const;

 private:
  friend class GameObject;
  friend class Engine;
  void Touch();
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  std::uint64_t localVersion_ = 0;
  // localToWorldMatrix() as of worldVersion_ (the maximum: not computed yet).
  mutable Matrix4x4 world_{1.0f};
  mutable std::uint64_t worldVersion_ = UINT64_MAX;
};

}  // namespace engine
