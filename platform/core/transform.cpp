/*
 * Stores a local pose per transform and derives world values by recursing through the parents.
 * World setters convert into the parent's space and end in the local setters, which stamp the
 * change through Touch. The newest stamp up the chain tells localToWorldMatrix whether its cached
 * matrix is stale. Re-parenting changes the parent pointer and the parent's child list together.
 */
#include "platform/core/transform.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"

namespace engine {

void Transform::SetLocalPosition(const Vector3& position) {
  localPosition_ = position;
  Touch();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  // Normalizing on each write stops rounding errors from building up over repeated Rotate calls.
  localRotation_ = glm::normalize(rotation);
  Touch();
}

void Transform::SetLocalScale(const Vector3& scale) {
  localScale_ = scale;
  Touch();
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
  // A per-axis product that ignores rotation, so it is not exact below a rotated parent with
  // uneven scale.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& position) {
  // Needs an invertible parent matrix, so no scale up the chain may be 0 on an axis.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
  // World is parent * local, so local is inverse(parent) * world.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Matrix4x4 Transform::localMatrix() const {
  // A point is scaled first, then rotated, then moved: with scale 2, no rotation and position
  // (1,0,0), the point (1,0,0) lands at (3,0,0).
  Matrix4x4 matrix = glm::translate(Matrix4x4(1.0f), localPosition_);
  matrix *= glm::mat4_cast(localRotation_);
  return glm::scale(matrix, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
  const std::uint64_t current = version();
  if (current != worldVersion_) {
    // The parent call refreshes its own cache first, so a change far up the chain reaches this
    // matrix.
    world_ = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
    worldVersion_ = current;
  }
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& point) const {
  return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& direction) const {
  // Only rotation is applied, so the vector keeps its length whatever the scale.
  return rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return glm::inverse(rotation()) * direction;
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion turn = Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  SetRotation(LookRotation(worldPoint - position(), worldUp));
}

Transform& Transform::root() {
  Transform* current = this;
  while (current->parent_) current = current->parent_;
  return *current;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* current = this; current; current = current->parent_) {
    if (current == &ancestor) return true;
  }
  return false;
}

std::size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                  siblings.begin());
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
  Touch();  // the world pose changed with the parent
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf also counts the transform itself, so this refuses self-parenting too.
  if (parent && parent->IsChildOf(*this)) {
    Debug::LogError("Transform.SetParent: '" + owner_->name() +
                    "' cannot become a child of its own descendant");
    return;
  }
  if (parent && parent->owner_->scene() != owner_->scene()) {
    Debug::LogError("Transform.SetParent: '" + owner_->name() +
                    "' and its new parent belong to different scenes");
    return;
  }
  // Read before detaching, because both values are derived through the old parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Only position and rotation are restored; the local scale stays, so the world scale may change.
  // Without this branch the local pose is reused as is under the new parent.
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
  // Needed when a root gets a parent and keeps its local pose: nothing else would stamp that
  // change.
  Touch();
  owner_->OnParentChanged();
}

std::uint64_t Transform::version() const {
  // Polled every step for every collider and renderer: a plain walk up.
  std::uint64_t newest = localVersion_;
  for (const Transform* link = parent_; link; link = link->parent_) {
    // Stamps of 4 here, 9 on the parent and 7 on the root give 9.
    newest = std::max(newest, link->localVersion_);
  }
  return newest;
}

void Transform::Touch() {
  // One process-wide counter, so the newest change anywhere up the chain wins.
  static std::uint64_t counter = 0;
  // With separate counters, a child at 5 would hide its parent going from 3 to 4, and the cached
  // matrix would stay stale.
  localVersion_ = ++counter;
}

Transform* Transform::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_->name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // Siblings may share a name, so a failed branch moves on to the next: for "a/b", an "a"
    // without a "b" is passed over.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace engine
