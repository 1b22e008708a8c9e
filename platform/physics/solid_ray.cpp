/*
 * Finds the nearest solid a segment meets, working only on boxes and spheres. CastSolidRay hands a
 * Candidates callback to Bullet's broadphase; for each object reported, it filters by group, takes
 * compounds apart into child shapes, and tests each piece through RayShape in the piece's own
 * axes. Distances are fractions of the way from `from` to `to`, so results from different pieces
 * compare directly, and the nearest stays in the caller's hit.
 */
#include "platform/physics/solid_ray.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

/// Entry of a ray (origin, direction scaled to the full length) into a box of
/// `half` extents centred on the origin; fraction and outward normal.
bool RayBox(const btVector3& origin, const btVector3& direction, const btVector3& half,
            float& fraction, btVector3& normal) {
  float enter = 0.0f;
  float leave = 1.0f;
  int axis = -1;
  float sign = 0.0f;
  // Narrows the part of the segment, as fractions 0 to 1, that lies between each pair of faces in
  // turn. With origin x = -3, direction x = 4 and half 1 it enters at 2 / 4 = 0.5 and leaves at 1.
  for (int i = 0; i < 3; ++i) {
    // Parallel to these faces there is no crossing to divide for; the segment is either between
    // them throughout or misses.
    if (std::abs(direction[i]) < 1e-12f) {
      if (std::abs(origin[i]) > half[i]) return false;
      continue;
    }
    const float inverse = 1.0f / direction[i];
    float near = (-half[i] - origin[i]) * inverse;
    float far = (half[i] - origin[i]) * inverse;
    float face = -1.0f;
    if (near > far) {
      std::swap(near, far);
      face = 1.0f;
    }
    // Does not happen for a start inside the box, as every near value is then at most 0; axis
    // remains -1.
    if (near > enter) {
      enter = near;
      axis = i;
      sign = face;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  fraction = enter;
  normal = btVector3(0, 0, 0);
  if (axis >= 0) {
    normal[axis] = sign;
  } else {
    normal = -direction.normalized();  // started inside
  }
  return true;
}

bool RaySphere(const btVector3& origin, const btVector3& direction, float radius, float& fraction,
               btVector3& normal) {
  // Solves a t² + 2b t + c = 0. From x = -3 with direction x = 4 and radius 1: a is 16, b -12, c
  // 8, the discriminant 16, so t = (12 - 4) / 16 = 0.5.
  const float a = direction.length2();
  const float b = origin.dot(direction);
  const float c = origin.length2() - radius * radius;
  if (c <= 0.0f) {
    fraction = 0.0f;
    normal = -direction.normalized();
    return true;
  }
  const float discriminant = b * b - a * c;
  if (b > 0.0f || discriminant < 0.0f) return false;
  const float t = (-b - std::sqrt(discriminant)) / a;
  if (t > 1.0f) return false;
  fraction = t;
  normal = (origin + direction * t).normalized();
  return true;
}

/// Meets one convex piece at `pose`; world-space normal.
bool RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
              const btVector3& to, float& fraction, btVector3& normal) {
  const btMatrix3x3& basis = pose.getBasis();
  // A vector times the matrix applies its transpose, which undoes a rotation; lengths stay, so the
  // fraction holds in world space too.
  const btVector3 origin = (from - pose.getOrigin()) * basis;  // into the piece's axes
  const btVector3 direction = (to - from) * basis;
  bool met = false;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      met = RayBox(origin, direction,
                   static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), fraction,
                   normal);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      met = RaySphere(origin, direction, static_cast<const btSphereShape&>(shape).getRadius(),
                      fraction, normal);
      break;
    default:
      return false;  // the runtime makes boxes and spheres only
  }
  if (met) normal = basis * normal;
  return met;
}

class Candidates final : public btBroadphaseRayCallback {
 public:
  Candidates(const btVector3& from, const btVector3& to, int mask, const btCollisionObject* ignore,
             SolidRayHit& hit)
      : from_(from), to_(to), mask_(mask), ignore_(ignore), hit_(hit) {
    const btVector3 direction = (to - from).normalized();
    // Bullet's tree walk reads the inverse direction, its signs and m_lambda_max, the segment's
    // length, to skip boxes off the path.
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if ((proxy->m_collisionFilterGroup & mask_) == 0 || object == ignore_) return true;
    const btCollisionShape& shape = *object->getCollisionShape();
    if (shape.isCompound()) {
      const auto& compound = static_cast<const btCompoundShape&>(shape);
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        Try(*object, i, *compound.getChildShape(i),
            object->getWorldTransform() * compound.getChildTransform(i));
      }
    } else {
      Try(*object, -1, shape, object->getWorldTransform());
    }
    // Goes on after a hit, since the broadphase does not promise candidates in order of distance.
    return true;
  }

 private:
  void Try(const btCollisionObject& object, int child, const btCollisionShape& shape,
           const btTransform& pose) {
    float fraction = 1.0f;
    btVector3 normal;
    if (!RayShape(shape, pose, from_, to_, fraction, normal)) return;
    if (hit_.object && fraction >= hit_.fraction) return;
    hit_ = {&object, child, fraction, from_.lerp(to_, fraction), normal};
  }

  btVector3 from_;
  btVector3 to_;
  int mask_;
  const btCollisionObject* ignore_;
  SolidRayHit& hit_;
};

}  // namespace

bool CastSolidRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, int mask,
                  const btCollisionObject* ignore, SolidRayHit& hit) {
  hit = SolidRayHit{};
  Candidates candidates(from, to, mask, ignore, hit);
  world.getBroadphase()->rayTest(from, to, candidates);
  return hit.object != nullptr;
}

}  // namespace engine::detail
