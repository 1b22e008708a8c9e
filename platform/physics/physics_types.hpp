#pragma once

#include <cstdint>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

class btCollisionObject;
class btCollisionShape;

namespace engine {
class Collider;
}

namespace engine::detail {

class PhysicsCore;
class ContactEvents;

/// The user pointer of every Bullet collision object and compound child shape:
/// which component it stands for. Resolved through the handle, so a component
/// destroyed since reads as null.
struct PhysicsLink {
  enum class Kind : std::uint8_t { Collider, Body };
  Kind kind = Kind::Collider;
  HandleId id;
};

/// The Collider a collision object (or child `childIndex` of a body's compound
/// shape) stands for; nullptr once destroyed.
[[nodiscard]] Collider* ResolveCollider(const btCollisionObject& object, int childIndex);

/// A rigid pose (no scale): where an object or a shape sits.
struct Pose {
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};

  [[nodiscard]] Pose operator*(const Pose& local) const {
    return {position + rotation * local.position, rotation * local.rotation};
  }
  [[nodiscard]] Pose Inverse() const {
    const Quaternion inverse = glm::inverse(rotation);
    return {inverse * -position, inverse};
  }
  bool operator==(const Pose&) const = default;
};

}  // namespace engine::detail
