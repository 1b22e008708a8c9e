#include "app/game_scenes.hpp"

#include "scenes/day_scene.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"

namespace busdrive {

void RegisterGameScenes(engine::Engine& engine) {
  scenes::RegisterDayScene(engine);
  scenes::RegisterDriftScene(engine);
  scenes::RegisterGirisScene(engine);
  scenes::RegisterGarageScene(engine);
}

}  // namespace busdrive
