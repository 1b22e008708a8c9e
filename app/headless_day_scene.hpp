#pragma once

#include <optional>

#include "scenes/day_scene_data.hpp"

namespace engine {
class Engine;
}

namespace busdrive {

class Autopilot;

/// Registers Day_Scene with `engine` and loads it; outside a frame the load
/// happens at once, and the scene's first frame has not run yet. Returns
/// whether the loaded scene has a game controller, so that there is a game to play.
bool LoadDayScene(engine::Engine& engine);

/// Puts an autopilot on an object of its own in the active scene, to drive the
/// player's bus from the next physics step. Knowing `town`, it also drives to
/// the offered stops of endless mode.
Autopilot& AddAutopilot(engine::Engine& engine,
                        std::optional<scenes::TownData> town = std::nullopt);

}  // namespace busdrive
