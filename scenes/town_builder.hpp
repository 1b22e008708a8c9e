#pragma once

#include "platform/core/scene.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// How high the pavements' tops stand above the road.
inline constexpr float kPavementHeight = 0.15f;

/// Builds the town under a root "Town": the solid ground (its top at height
/// 0); the road grid drawn on it, each stretch between junctions painted with
/// its lane markings and zebra crossings; kerbs and pavements along every
/// road (drawn only: the wheels ride the ground); in every block between four
/// roads a grid of solid buildings set back from the roads, with window
/// facades and roofs; and trees and street lamps between the junctions.
void BuildTown(engine::Scene& scene, const TownData& town);

}  // namespace busdrive::scenes
