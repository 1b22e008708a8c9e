/*
 * Gives each built-in mesh a box in its own space, and carries such a box through an object's
 * matrix to get an axis-aligned world box.
 */
#include "platform/render/mesh.hpp"

namespace engine {

Bounds LocalBounds(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
    case MeshKind::Sphere:
    case MeshKind::Cone:
      return {Vector3{0.0f}, Vector3{0.5f}};
    case MeshKind::Cylinder:
      return {Vector3{0.0f}, Vector3{0.5f, 1.0f, 0.5f}};
    case MeshKind::Plane:
      return {Vector3{0.0f}, Vector3{5.0f, 0.0f, 5.0f}};
    case MeshKind::Quad:
      return {Vector3{0.0f}, Vector3{0.5f, 0.5f, 0.0f}};
  }
  return {};
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld) {
  // Each world half-size is the sum of the absolute rotated-and-scaled local ones.
  const glm::mat3 linear{localToWorld};
  // With signs removed no term can cancel another: a 90 degree turn about y simply swaps the x and
  // z extents.
  glm::mat3 absolute;
  for (int column = 0; column < 3; ++column) absolute[column] = glm::abs(linear[column]);
  return {Vector3{localToWorld * Vector4{local.center, 1.0f}}, absolute * local.extents};
}

}  // namespace engine
