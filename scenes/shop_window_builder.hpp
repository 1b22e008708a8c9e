#pragma once

#include "platform/core/scene.hpp"
#include "rendering/mirror_reflection.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// A mirror-glazed shop window on the face of the building east of the
/// second avenue, north of the town's centre line (ahead of the Market stops
/// where the first level starts), turned towards the road: a MirrorReflection
/// surface on the mirrors' own layer, reflecting everything but the map layer.
/// The window's reflection component; nullptr when the town has no place for it.
MirrorReflection* BuildShopWindow(engine::Scene& scene, const TownData& town);

}  // namespace busdrive::scenes
