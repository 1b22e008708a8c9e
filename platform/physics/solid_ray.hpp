#pragma once

#include <LinearMath/btVector3.h>

class btCollisionObject;
class btCollisionWorld;

namespace engine::detail {

/// The nearest solid a ray meets.
struct SolidRayHit {
  const btCollisionObject* object = nullptr;
  /// Index of the compound child hit, or -1.
  int child = -1;
  /// Share of the way from `from` to `to`, 0..1.
  float fraction = 1.0f;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
};

/// Casts from `from` to `to` against objects whose broadphase group is in
/// `mask` (the solid groups, for wheels), leaving out `ignore`. Boxes and
/// spheres are met exactly (Bullet's own convex ray cast drifts by
/// centimetres on boxes hundreds of metres wide); a ray that starts inside a
/// solid hits it at once, facing back along the ray.
bool CastSolidRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, int mask,
                  const btCollisionObject* ignore, SolidRayHit& hit);

}  // namespace engine::detail
