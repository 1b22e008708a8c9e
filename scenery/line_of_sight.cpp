/*
 * Answers whether a straight line between two points meets a solid object, using bounding boxes
 * instead of exact shapes. Blocked gathers the boxes on its first query and reuses them while
 * gathered_ stays set, testing them with SegmentMeetsBox until one is hit.
 */
#include "scenery/line_of_sight.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace Korvane::Scenery {

bool SegmentMeetsBox(const engine::Vector3& from, const engine::Vector3& to,
                     const engine::Bounds& box) {
  // Slabs: the share of the segment inside the box on each axis, intersected.
  const engine::Vector3 low = box.min();
  const engine::Vector3 high = box.max();
  const engine::Vector3 along = to - from;
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    // A segment parallel to this axis would divide by almost zero; it only has to start between
    // the two faces.
    if (std::abs(along[axis]) < 1e-9f) {
      if (from[axis] < low[axis] || from[axis] > high[axis]) return false;
      continue;
    }
    float a = (low[axis] - from[axis]) / along[axis];
    float b = (high[axis] - from[axis]) / along[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    // Shares of 0.4 to 0.6 on x and 0.7 to 0.9 on y do not overlap, so the box is missed.
    if (enter > leave) return false;
  }
  return true;
}

bool SolidOccluders::Blocked(const engine::Vector3& from, const engine::Vector3& to) {
  if (!gathered_) {
    gathered_ = true;
    boxes_.clear();
    for (const engine::Collider* collider : engine::FindObjectsOfType<engine::Collider>()) {
      if (collider->isTrigger() || !collider->enabled()) continue;
      // Colliders without a mesh renderer do not block sight.
      if (const auto* renderer = collider->GetComponent<engine::MeshRenderer>()) {
        boxes_.push_back(renderer->bounds());
      }
    }
  }
  return std::any_of(boxes_.begin(), boxes_.end(),
                     [&](const engine::Bounds& box) { return SegmentMeetsBox(from, to, box); });
}

}  // namespace Korvane::Scenery
