#pragma once

#include <vector>

#include "platform/core/math.hpp"

namespace engine {

class MeshRenderer;

/// Drops the renderers whose bounds lie wholly farther than `distance` from
/// `eye` (the quality level's draw distance), keeping the order of the rest.
void KeepWithinDrawDistance(std::vector<MeshRenderer*>& renderers, const Vector3& eye,
                            float distance);

}  // namespace engine
