/*
 * Tests two small scene helpers: a panel component that raises a canvas and stops game time while
 * shown, and a startup component that can empty the saved preferences. Both tests build their
 * object inside an engine build, then compare the canvas, the time scale or the preference store
 * with the expected values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/runtime.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/canvas.hpp"
#include "tests/support/bus_level_fixture.hpp"
#include "ui/sort_order_canvas.hpp"
#include "ui/startup.hpp"

namespace {

using Korvane::UI::SortOrderCanvas;
using Korvane::UI::Startup;

// The order of the members matters: the binding refers to the store, and the engine is destroyed
// first, while both still exist.
class ScreenHelpersTest : public ::testing::Test {
 protected:
  engine::LogCapture log;
  engine::PreferenceStore store;
  engine::PlayerPrefsBinding binding{store};
  engine::Engine engine;
};

// A panel shown and hidden again leaves its layer as it was and game time
// running at the panel's disable scale.
TEST_F(ScreenHelpersTest, SortOrderCanvasRaisesItsLayerAndStopsTimeWhileShown) {
  engine::Canvas& canvas = engine::Canvas::Create(engine.activeScene(), "Layer", 1);
  SortOrderCanvas* panel = nullptr;
  engine.Build([&] {
    engine::GameObject& object = engine.activeScene().CreateGameObject("Panel");
    panel = &object.AddComponent<SortOrderCanvas>();
    panel->canvas = &canvas;
    object.SetActive(false);
  });
  panel->gameObject().SetActive(true);
  // The canvas starts at order 1 and stands at 3 while the panel is shown.
  EXPECT_EQ(canvas.sortingOrder(), 3);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  panel->gameObject().SetActive(false);
  EXPECT_EQ(canvas.sortingOrder(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // The first round ended at scale 1, so 0.5 here shows that the field decides the scale left
  // behind.
  panel->disableTimeScale = 0.5f;
  panel->gameObject().SetActive(true);
  // Destroying a shown panel must undo its effects just as hiding does. The panel pointer dangles
  // from here on, so only the canvas and the time scale are read.
  engine::DestroyImmediate(panel->gameObject());
  EXPECT_EQ(canvas.sortingOrder(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

struct StartupCase {
  bool clearPlayerPrefs;
  std::size_t entriesLeft;
};

class StartupTest : public ScreenHelpersTest, public ::testing::WithParamInterface<StartupCase> {};

TEST_P(StartupTest, ClearSwitchEmptiesTheStoreWhenTheSceneStarts) {
  store.SetInt("Kept", 3);
  engine.Build([&] {
    // The switch is set after the component is added, so it must not be read before AddComponent
    // returns. No frame is stepped: the store is cleared by the time Build returns.
    engine.activeScene().CreateGameObject("Startup").AddComponent<Startup>().clearPlayerPrefs =
        GetParam().clearPlayerPrefs;
  });
  EXPECT_EQ(store.Entries().size(), GetParam().entriesLeft);
}

INSTANTIATE_TEST_SUITE_P(Switch, StartupTest,
                         ::testing::Values(StartupCase{true, 0u}, StartupCase{false, 1u}),
                         [](const auto& info) {
                           return std::string(info.param.clearPlayerPrefs ? "ClearSwitchOn"
                                                                          : "ClearSwitchOff");
                         });

}  // namespace
