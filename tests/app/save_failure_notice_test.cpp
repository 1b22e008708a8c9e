/*
 * Builds the save failure notice in a scene that already holds another canvas, then checks that
 * the returned text is the reason passed in and that the notice's canvas sorts strictly above the
 * others the engine finds.
 */
#include <gtest/gtest.h>

#include "app/save_failure_notice.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "tests/support/test_world.hpp"

namespace {

class SaveFailureNoticeTest : public testing_support::TestWorld {};

// The notice names the cause and draws above every panel of the game.
TEST_F(SaveFailureNoticeTest, SaysWhyAboveEveryOtherPanel) {
  // Gives the loop below a canvas to compare with; if the notice stood alone, the loop would check
  // nothing.
  engine::Canvas::Create(scene(), "Game HUD", 3);
  const engine::Text& reason = busdrive::BuildSaveFailureNotice(
      scene(), "/home/player/.local/share/busdrive/prefs.sqlite: the disk is full");
  EXPECT_EQ(reason.text(), "/home/player/.local/share/busdrive/prefs.sqlite: the disk is full");
  const engine::GameObject* notice = engine.Find("Save Failure");
  ASSERT_NE(notice, nullptr);
  const auto* canvas = notice->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  for (const engine::Canvas* other : engine.FindObjectsOfType<engine::Canvas>()) {
    if (other != canvas) {
      EXPECT_GT(canvas->sortingOrder(), other->sortingOrder());
    }
  }
}

}  // namespace
