/*
 * Puts a chosen save state into the preferences, loads the scene from it and plays a finger on the
 * screen. The order matters: level, mode and truck are stored before LoadDayScene, and one frame
 * runs after it. The touch helpers tick the engine between the steps of a gesture, so a press and
 * its release fall into different frames.
 */
#include "tests/scenes/day_scene_fixture.hpp"

#include "app/headless_day_scene.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "scenes/day_scene.hpp"

namespace scene_tests {

using Korvane::Utils::PlayerPrefsUtil;

// Loaded and copied on the first call; later calls share the same object, so the reference stays
// valid between tests.
const busdrive::scenes::DaySceneData& ShippedData() {
  static const auto data = *busdrive::scenes::LoadBuiltInDayScene().data;
  return data;
}

void DaySceneTest::Load(int level, int truck) {
  // Levels are stored from zero, so Load(3) writes 2 to both keys.
  PlayerPrefsUtil::SetActiveLevel(level - 1);
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelID), level - 1);
  LoadStored(truck);
}

void DaySceneTest::LoadEndless(int truck) {
  // Index of the last level: with five levels this is 4.
  const int last = static_cast<int>(ShippedData().levels.size()) - 1;
  PlayerPrefsUtil::SetGameMode(Korvane::Game::GameMode::Infinite);
  PlayerPrefsUtil::SetActiveLevel(last);
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelID), last);
  LoadStored(truck);
}

void DaySceneTest::LoadStored(int truck) {
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::TruckID), truck);
  ASSERT_TRUE(busdrive::LoadDayScene(engine())) << Problems();
  engine().Tick(kFrame);
}

engine::Vector2 DaySceneTest::Middle(engine::RectTransform& rect) {
  // Screen-space canvases: world units are screen pixels.
  const auto corners = rect.GetWorldCorners();
  // Corners 0 and 2 lie diagonally opposite: (0, 0) and (100, 40) give the middle (50, 20).
  const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
  return {middle.x, middle.y};
}

void DaySceneTest::Tap(engine::RectTransform& rect) {
  auto& input = engine().System<engine::InputState>();
  input.BeginTouch(0, Middle(rect));
  engine().Tick(kFrame);
  input.EndTouch(0);
  engine().Tick(kFrame);
}

void DaySceneTest::Drag(engine::Vector2 from, engine::Vector2 to, int holdFrames) {
  auto& input = engine().System<engine::InputState>();
  input.BeginTouch(0, from);
  engine().Tick(kFrame);
  input.MoveTouch(0, to);
  // The bound is inclusive: one frame takes in the move and holdFrames more keep the finger still,
  // so 5 runs six frames.
  for (int frame = 0; frame <= holdFrames; ++frame) engine().Tick(kFrame);
  input.EndTouch(0);
  engine().Tick(kFrame);
}

Korvane::Game::GameController& DaySceneTest::Controller() {
  return *Korvane::Game::GameController::Instance();
}

std::string DaySceneTest::Problems() const {
  std::string problems;
  for (const engine::LogEntry& entry : log.entries()) {
    // Info entries are skipped, so a run without warnings or errors gives an empty string.
    if (entry.level != engine::LogLevel::Info) problems += entry.text + "\n";
  }
  return problems;
}

}  // namespace scene_tests
