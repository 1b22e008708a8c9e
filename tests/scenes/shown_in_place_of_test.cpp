#include "scenes/shown_in_place_of.hpp"

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace scene_tests {
namespace {

using busdrive::scenes::ShownInPlaceOf;

/// A hidden panel that takes the place of a menu and of a hint; the hint starts hidden.
struct Screen {
  engine::Engine engine;
  engine::GameObject& menu = engine.activeScene().CreateGameObject("Menu");
  engine::GameObject& hint = engine.activeScene().CreateGameObject("Hint");
  engine::GameObject& panel = engine.activeScene().CreateGameObject("Panel");

  Screen() {
    hint.SetActive(false);
    panel.SetActive(false);
    panel.AddComponent<ShownInPlaceOf>().replaced = {menu, hint};
  }
};

TEST(ShownInPlaceOfTest, ShowingThePanelHidesWhatItReplacesAndHidingItBringsBackOnlyThat) {
  Screen screen;
  screen.panel.SetActive(true);
  EXPECT_FALSE(screen.menu.activeSelf());
  EXPECT_FALSE(screen.hint.activeSelf());
  screen.panel.SetActive(false);
  EXPECT_TRUE(screen.menu.activeSelf());
  EXPECT_FALSE(screen.hint.activeSelf()) << "hidden before the panel showed";

  // The game hid the menu itself before opening the panel: it brings it back itself too.
  screen.menu.SetActive(false);
  screen.panel.SetActive(true);
  screen.panel.SetActive(false);
  EXPECT_FALSE(screen.menu.activeSelf());
}

TEST(ShownInPlaceOfTest, ADestroyedPanelLeavesWhatItHidAsItIs) {
  Screen screen;
  screen.panel.SetActive(true);
  screen.engine.DestroyImmediate(screen.panel);
  EXPECT_FALSE(screen.menu.activeSelf()) << "nothing wakes while a scene is torn down";
}

}  // namespace
}  // namespace scene_tests
