#include "tests/scenes/day_scene_fixture.hpp"

#include "platform/prefs/preference_store.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "scenes/day_scene.hpp"

namespace scene_tests {

void DaySceneTest::Load(int level, int truck) {
  Korvane::Utils::PlayerPrefsUtil::SetActiveLevel(level - 1);
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelID), level - 1);
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::TruckID), truck);
  busdrive::scenes::RegisterDayScene(engine());
  engine().LoadScene(busdrive::scenes::kDaySceneName);
  engine().Tick(kFrame);
  ASSERT_NE(Korvane::Game::GameController::Instance(), nullptr) << Problems();
}

Korvane::Game::GameController& DaySceneTest::Controller() {
  return *Korvane::Game::GameController::Instance();
}

std::string DaySceneTest::Problems() const {
  std::string problems;
  for (const engine::LogEntry& entry : log.entries()) {
    if (entry.level != engine::LogLevel::Info) problems += entry.text + "\n";
  }
  return problems;
}

}  // namespace scene_tests
