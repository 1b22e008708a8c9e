#pragma once

#include "platform/core/scene.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// Builds the town under a root "Town": the solid ground (its top at height
/// 0), the road grid drawn on it, and in every block between four roads a
/// grid of solid buildings set back from the roads.
void BuildTown(engine::Scene& scene, const TownData& town);

}  // namespace busdrive::scenes
