/*
 * Hands the engine each scene's own registration and reports the scene names to the caller.
 */
#include "app/game_scenes.hpp"

#include "scenes/day_scene.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"
#include "scenes/profile_scene.hpp"

namespace busdrive {

std::vector<std::string> RegisterGameScenes(engine::Engine& engine) {
  scenes::RegisterProfileScene(engine);
  scenes::RegisterGirisScene(engine);
  scenes::RegisterGarageScene(engine);
  scenes::RegisterDayScene(engine);
  scenes::RegisterDriftScene(engine);
  // Keep this list in step with the calls above: a scene left out here would be registered but not
  // reported.
  return {scenes::kProfileSceneName, scenes::kGirisSceneName, scenes::kGarageSceneName,
          scenes::kDaySceneName, scenes::kDriftSceneName};
}

}  // namespace busdrive
