#pragma once

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// The name of the scenery effects' root object, which carries their
/// quality switch (Korvane::Scenery::SceneryQuality).
inline constexpr const char* kSceneryRootName = "Scenery";

/// Builds the scenery effects of `data.scenery` (nothing when the file has
/// none), after the town and the sun: under a root "Scenery", the water, the
/// turning props and the street lamps (lit, with flares and light shafts,
/// when the sun is weaker than the lamps' threshold); a flare on `sun`;
/// parallax facades on the town's buildings; and the road surfaces, each
/// road piece with the asphalt and markings the data gives it. The flares,
/// shafts, facades and the shop window's `mirror` (if any) follow the quality level.
void BuildSceneryEffects(engine::Scene& scene, const DaySceneData& data, engine::GameObject& sun,
                         engine::Component* mirror);

/// While the lamps are lit (night-time settings), the camera on `eye`
/// clears to the lamps' night sky; by day, or with no scenery, to the
/// default sky.
void BuildSky(engine::GameObject& eye, const DaySceneData& data);

}  // namespace busdrive::scenes
