/*
 * Turns a screen point into a point on a rectangle's plane, then into the rectangle's local space,
 * then into a hit test. Each function builds on the one above it, and a false from an earlier step
 * ends the later ones. Parent transforms are re-derived in the first step, so whatever reads the
 * transform afterwards sees the current layout.
 */
#include "platform/ui/rect_transform_utility.hpp"

#include <cmath>

#include "platform/core/transform.hpp"
#include "platform/ui/rect_transform.hpp"

namespace engine::RectTransformUtility {
namespace {

// Below this, the rectangle's plane is taken as parallel to the view line.
constexpr float kEdgeOn = 1e-6f;

}  // namespace

bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                        const Camera* /*camera*/, Vector3& worldPoint) {
  rect.RefreshChain();
  const Transform& transform = rect.transform();
  const Vector3 normal = transform.rotation() * axes::kForward;
  if (std::abs(normal.z) < kEdgeOn) return false;
  const Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
  // Solves for the distance along z at which the line meets the plane. An unturned rectangle at z
  // 5 gives 5 for any screen point.
  const float along = glm::dot(transform.position() - origin, normal) / normal.z;
  worldPoint = origin + Vector3{0.0f, 0.0f, along};
  return true;
}

bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Vector3 local = rect.transform().InverseTransformPoint(world);
  // A rectangle scaled to nothing has no local space.
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
  // Written only after both checks, which keeps the caller's value on failure.
  localPoint = {local.x, local.y};
  return true;
}

bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint, const Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
         rect.rect().Contains(local);
}

}  // namespace engine::RectTransformUtility
