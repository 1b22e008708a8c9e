#pragma once

#include "platform/core/math.hpp"

namespace engine {

/// An axis-aligned box in world units.
struct Bounds {
  Vector3 center{0.0f};
  /// Half the size on each axis; never negative.
  Vector3 extents{0.0f};

  [[nodiscard]] Vector3 min() const { return center - extents; }
  [[nodiscard]] Vector3 max() const { return center + extents; }
  [[nodiscard]] Vector3 size() const { return extents * 2.0f; }
};

/// The built-in meshes a renderer can draw. Sizes are those of the usual
/// primitives, centred on the object's origin:
///   Box      1 x 1 x 1
///   Cylinder diameter 1, height 2 along y
///   Plane    10 x 10 in x and z, facing +y
///   Quad     1 x 1 in x and y, facing -z
///   Sphere   diameter 1
///   Cone     diameter 1 at its base (y = -0.5), its tip at y = 0.5; eight
///            flat sides, for low-poly trees and traffic cones
enum class MeshKind { Box, Cylinder, Plane, Quad, Sphere, Cone };
/// How many kinds there are.
inline constexpr int kMeshKindCount = 6;

/// The mesh's box in its own space.
[[nodiscard]] Bounds LocalBounds(MeshKind kind);
/// The world box that holds `local` after `localToWorld` (rotation and scale included).
[[nodiscard]] Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

}  // namespace engine
