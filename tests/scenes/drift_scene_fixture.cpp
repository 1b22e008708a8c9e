/*
 * Writes the selection to the preferences, then loads the drift scene and runs one frame, and
 * offers lookups into the result. Truck and Input search the current scene on each call, so they
 * follow a reload but need a successful Load first.
 */
#include "tests/scenes/drift_scene_fixture.hpp"

#include "platform/core/engine.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_scene.hpp"

namespace scene_tests {

namespace PrefKeys = Korvane::Utils::PrefKeys;

void DriftSceneTest::Load(int truck, bool firstEntry, int level) {
  engine::PlayerPrefs::SetInt(std::string(PrefKeys::TruckID), truck);
  engine::PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelID), level);
  // With 3 stored, the chase camera's start does not reload the scene. A first entry leaves
  // whatever value is there.
  if (!firstEntry) engine::PlayerPrefs::SetInt(std::string(PrefKeys::Loaded), 3);
  busdrive::scenes::RegisterDriftScene(engine());
  engine().LoadScene(busdrive::scenes::kDriftSceneName);
  engine().Tick(kFrame);
  // A fatal assertion only leaves this function, so tests wrap the call in ASSERT_NO_FATAL_FAILURE
  // to stop as well.
  ASSERT_NE(engine::FindObjectOfType<VehicleController2017>(), nullptr) << Problems();
}

void DriftSceneTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine().Tick(kFrame);
}

VehicleController2017& DriftSceneTest::Truck() {
  return *engine::FindObjectOfType<VehicleController2017>();
}

InputSystem& DriftSceneTest::Input() { return *engine::FindObjectOfType<InputSystem>(); }

std::string DriftSceneTest::Problems() const {
  std::string lines;
  for (const engine::LogEntry& entry : log.entries()) {
    // Each entry ends with a newline, including the last, so exact comparisons must include it.
    if (entry.level != engine::LogLevel::Info) lines += entry.text + "\n";
  }
  return lines;
}

}  // namespace scene_tests
