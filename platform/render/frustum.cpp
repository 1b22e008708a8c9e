#include "platform/render/frustum.hpp"

#include <glm/gtc/matrix_access.hpp>

namespace engine {

Frustum::Frustum(const Matrix4x4& worldToClip) {
  // Clip space keeps -w <= x, y, z <= w: each bound is row 3 plus or minus a row.
  const auto row = [&](int index) { return glm::row(worldToClip, index); };
  for (int axis = 0; axis < 3; ++axis) {
    planes_[2 * axis] = row(3) + row(axis);
    planes_[2 * axis + 1] = row(3) - row(axis);
  }
}

bool Frustum::Intersects(const Bounds& bounds) const {
  for (const Vector4& plane : planes_) {
    const Vector3 normal{plane};
    const float reach = glm::dot(glm::abs(normal), bounds.extents);
    if (glm::dot(normal, bounds.center) + plane.w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
