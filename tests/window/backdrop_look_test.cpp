// What a player must see of the scenes' surroundings: the logistics yard
// round the truck and the street behind the main menu. Each picture is
// checked where the pieces' middles project to, in their own colours under
// some light. BUSDRIVE_SCREENSHOTS names a folder to keep the pictures in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/headless_session.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/giris_scene.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

using engine::Color;
namespace Keys = Korvane::Utils::PrefKeys;

class BackdropLookTest : public ::testing::Test {
 protected:
  BackdropLookTest() {
    busdrive::scenes::RegisterGirisScene(engine());
    busdrive::scenes::RegisterDriftScene(engine());
  }
  void TearDown() override {
    view.reset();
    session.reset();
  }

  engine::Engine& engine() { return session->engine(); }
  /// Opens the window, plays `frames` frames and returns the picture, kept as `name`.png.
  engine::Picture Shot(const std::string& name, int frames) {
    if (!view) view = std::make_unique<OffscreenWindow>(engine());
    EXPECT_TRUE(view->open());
    view->Frames(frames);
    engine::Picture picture = view->Capture();
    KeepForViewing(picture, name);
    return picture;
  }
  engine::GameObject& Named(const char* name) {
    engine::GameObject* found = engine().Find(name);
    if (!found) throw std::runtime_error(std::string("no object \"") + name + "\"");
    return *found;
  }

  const engine::QuietConsole quiet;
  testing_support::TempFolder folder{"backdrop"};
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
  std::unique_ptr<OffscreenWindow> view;
};

// From the start of a level the chase camera looks over the fence at the
// halls, the containers or the masts, whichever way the truck faces.
TEST_F(BackdropLookTest, TheTruckStandsInADressedYard) {
  struct Case {
    int level;
    const char* part;
  };
  for (const Case& c :
       {Case{0, "Halls"}, Case{0, "Fence"}, Case{1, "Containers"}, Case{9, "Halls"}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level + 1 << ", " << c.part);
    engine::PlayerPrefs::SetInt(std::string(Keys::TruckLevelID), c.level);
    engine::PlayerPrefs::SetInt(std::string(Keys::Loaded), 3);
    engine().LoadScene(busdrive::scenes::kDriftSceneName);
    const engine::Picture picture =
        Shot("yard-level-" + std::to_string(c.level + 1) + "-" + c.part, 20);
    const PartsSeen seen = SeenParts(picture, Named(c.part), *engine::Camera::main(), 0.12f);
    EXPECT_GE(seen.inColour, 3) << seen.onScreen << " on screen";
  }
}

// The menu's camera sways round the bus in front of the town's buildings.
TEST_F(BackdropLookTest, TheMenuShowsTheBusBeforeTheBuildings) {
  engine().LoadScene(busdrive::scenes::kGirisSceneName);
  const engine::Picture first = Shot("menu-backdrop", 5);
  const PartsSeen bus = SeenParts(first, Named("Menu Bus"), *engine::Camera::main(), 0.12f);
  EXPECT_GE(bus.inColour, 2) << "the bus: " << bus.onScreen << " parts on screen";
  const PartsSeen buildings = SeenParts(first, Named("Buildings"), *engine::Camera::main(), 0.12f);
  EXPECT_GE(buildings.onScreen, 4) << "the buildings are out of view";
  EXPECT_GE(buildings.inColour, 2) << "the buildings: " << buildings.onScreen << " on screen";

  const engine::Vector3 before = engine::Camera::main()->transform().position();
  const engine::Picture later = Shot("menu-backdrop-later", 500);
  EXPECT_GT(glm::distance(engine::Camera::main()->transform().position(), before), 1.0f)
      << "the camera stands still";
  EXPECT_GE(SeenParts(later, Named("Menu Bus"), *engine::Camera::main(), 0.12f).inColour, 2)
      << "the bus left the view";
}

}  // namespace
}  // namespace window_tests
