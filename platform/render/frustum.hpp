#pragma once

#include <array>

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

namespace engine {

/// The six planes of a view volume, taken from a clip matrix (projection x
/// world-to-camera), so custom and oblique projections cull as they draw.
/// Each plane (n, d) keeps the points with dot(n, p) + d >= 0.
class Frustum {
 public:
  explicit Frustum(const Matrix4x4& worldToClip);

  /// False only when the box lies wholly outside one plane (conservative:
  /// a box near a corner may pass).
  [[nodiscard]] bool Intersects(const Bounds& bounds) const;

 private:
  std::array<Vector4, 6> planes_;
};

}  // namespace engine
