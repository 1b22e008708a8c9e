#pragma once

#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"

namespace busdrive::scenes {

/// The gate in the middle of the yard's south side: how wide its opening is.
inline constexpr float kYardGateWidth = 10.0f;

/// Dresses the truck yard of `yardSize` (centred on the origin) as a
/// logistics yard, every piece derived from the yard's size so that it
/// follows the yard when the yard grows or shrinks, under a root "Yard
/// Dressing": a green post-and-rail fence along the top of the walls, a
/// closed sliding gate in the south side's opening (solid, as high as the
/// walls, so the yard stays closed), and outside the walls only: grass,
/// warehouse halls with loading doors facing the yard behind the north and
/// east sides, stacks of shipping containers behind the west side, floodlight
/// masts at the corners and along the sides, a guard hut and barrier at the
/// gate with its road, and trees beyond. Nothing is placed inside the yard,
/// where the levels drive; only the gate is solid, and none of it counts as
/// a knock.
void BuildYardDressing(engine::Scene& scene, engine::Transform& yard, engine::Vector2 yardSize,
                       float wallHeight);

}  // namespace busdrive::scenes
