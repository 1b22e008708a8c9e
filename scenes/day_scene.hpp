#pragma once

#include <functional>

#include "platform/core/engine.hpp"
#include "scenes/day_scene_loader.hpp"

namespace busdrive::scenes {

inline constexpr const char* kDaySceneName = "Day_Scene";

/// Where the scene's content comes from; called at every load of the scene.
using DaySceneSource = std::function<DaySceneLoad()>;

/// Registers the bus scene "Day_Scene" with `engine`, built from the shipped
/// data file. Each load reads and validates the whole file first: a file
/// with any fault builds nothing (each fault is logged as an error and the
/// scene loads empty). Otherwise the load makes sure the engine has its UI
/// event system, registers the bus templates and builds, in this order
/// (callbacks run in creation order): the town, the sunlight, the scenery
/// effects, the main camera, the stop groups, the routes, the levels, the
/// HUD with the coin wallet and the UI hub, the service panel, the adverts,
/// the minimap with its map icon, the level picker, and last the game
/// controller.
void RegisterDayScene(engine::Engine& engine);
/// The same with content from `source` (another file, or a test's text).
void RegisterDayScene(engine::Engine& engine, DaySceneSource source);

}  // namespace busdrive::scenes
