/*
 * Drives a headless game for the garage tests: the constructor registers the scenes, then tests
 * load one by name, advance it frame by frame and click buttons by name.
 */
#include "tests/scenes/garage_scene_fixture.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"

namespace scene_tests {

GarageSceneTest::GarageSceneTest() {
  engine::Debug::SetConsoleEnabled(false);
  busdrive::scenes::RegisterGirisScene(engine());
  busdrive::scenes::RegisterGarageScene(engine());
  busdrive::scenes::RegisterDayScene(engine());
  busdrive::scenes::RegisterDriftScene(engine());
}

// The session goes first, while the console is still off, so that nothing logged during its
// shutdown is printed.
void GarageSceneTest::TearDown() {
  session.reset();
  engine::Debug::SetConsoleEnabled(true);
}

void GarageSceneTest::Load(const std::string& scene) {
  engine().LoadScene(scene);
  engine().Tick(kFrame);
}

void GarageSceneTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine().Tick(kFrame);
}

// Checking before each step means that an active scene costs no frame; the last check covers a
// change made by the hundredth step.
bool GarageSceneTest::StepUntilScene(const std::string& scene) {
  for (int frame = 0; frame < 100; ++frame) {
    if (engine().activeScene().name() == scene) return true;
    Step();
  }
  return engine().activeScene().name() == scene;
}

// Clicks the first interactable match and runs no frame afterwards. The failure is not fatal, so
// the test carries on after a missing button.
void GarageSceneTest::Press(const std::string& name) {
  for (engine::Button* button : engine().FindObjectsOfType<engine::Button>()) {
    if (button->gameObject().name() == name && button->IsInteractable()) {
      button->OnPointerClick(engine::PointerEventData{});
      return;
    }
  }
  ADD_FAILURE() << "no active button \"" << name << "\"";
}

VehicleSelect& GarageSceneTest::Stand() {
  VehicleSelect* stand = engine::Engine::Current().FindObjectOfType<VehicleSelect>();
  if (!stand) throw std::runtime_error("the garage is not loaded");
  return *stand;
}

std::string GarageSceneTest::Problems() const {
  std::string lines;
  for (const engine::LogEntry& entry : log.entries()) {
    if (entry.level != engine::LogLevel::Info) lines += entry.text + "\n";
  }
  return lines;
}

}  // namespace scene_tests
