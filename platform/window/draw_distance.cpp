/*
 * Culls renderers in place by the distance from the eye to the closest point of their bounds.
 */
#include "platform/window/draw_distance.hpp"

#include <glm/glm.hpp>

#include "platform/render/mesh_renderer.hpp"

namespace engine {

void KeepWithinDrawDistance(std::vector<MeshRenderer*>& renderers, const Vector3& eye,
                            float distance) {
  const float reach = distance * distance;
  std::erase_if(renderers, [&](const MeshRenderer* renderer) {
    const Bounds& bounds = renderer->bounds();
    // An eye inside the box clamps to itself, giving offset zero.
    const Vector3 nearest = glm::clamp(eye, bounds.min(), bounds.max());
    const Vector3 offset = nearest - eye;
    return glm::dot(offset, offset) > reach;
  });
}

}  // namespace engine
