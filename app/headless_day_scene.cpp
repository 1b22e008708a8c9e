/*
 * Sets up the bus scene and its autopilot for runs without a window; load the scene first, because
 * the autopilot goes into whichever scene is active.
 */
#include "app/headless_day_scene.hpp"

#include <utility>

#include "app/autopilot.hpp"
#include "game/game_controller.hpp"
#include "platform/core/engine.hpp"
#include "scenes/day_scene.hpp"

namespace busdrive {

bool LoadDayScene(engine::Engine& engine) {
  scenes::RegisterDayScene(engine);
  engine.LoadScene(scenes::kDaySceneName);
  return Korvane::Game::GameController::Instance() != nullptr;
}

Autopilot& AddAutopilot(engine::Engine& engine, std::optional<scenes::TownData> town) {
  engine::GameObject& object = engine.activeScene().CreateGameObject("Autopilot");
  // Moved, since the town isn't needed here afterwards.
  if (town) return object.AddComponent<Autopilot>(std::move(*town));
  return object.AddComponent<Autopilot>();
}

}  // namespace busdrive
