/*
 * Tests the level result screen's title, captions and buttons, and a separate component that
 * switches a next-level button off at the last level. A test builds the bus scene with a hidden
 * screen, puts the controller into a state, then shows the screen and reads its texts and switches
 * back. The controller must be set before the screen is shown, since the tests expect the result
 * of that showing. The button test skips the screen and drives its component through the stored
 * level number instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/selectable.hpp"
#include "save/pref_keys.hpp"
#include "tests/support/bus_level_fixture.hpp"
#include "ui/finish_level.hpp"

namespace {

using namespace testing_support;
using Korvane::UI::DisableButtonWhenLevelsComplete;
using Korvane::UI::FinishLevel;

const std::string kTruckLevelId{Korvane::Utils::PrefKeys::TruckLevelID};

/// A result screen, hidden as the scene builds it, with every reference of
/// FinishLevel filled.
class ResultScreenTest : public BusLevelTest {
 protected:
  void BuildScreen() {
    BuildScene();
    engine.Build([&] {
      engine::GameObject& screen = scene().CreateGameObject("Result");
      finish = &screen.AddComponent<FinishLevel>();
      // Every element gets its own child object under the screen, so one button can be hidden
      // without touching the others.
      const auto child = [&](const char* name) -> engine::GameObject& {
        return scene().CreateGameObject(name, &screen.transform());
      };
      finish->levelNumText = &child("Title").AddComponent<engine::Text>();
      finish->retryButtonText = &child("Retry Caption").AddComponent<engine::Text>();
      finish->nextLevelButton = &child("Next").AddComponent<engine::Button>();
      finish->goInifinityButton = &child("Endless").AddComponent<engine::Button>();
      screen.SetActive(false);
    });
    Step();
  }
  // Switching off first makes the second call a real activation even when the screen is already
  // showing, so a test can show several results in a row.
  void Show() {
    finish->gameObject().SetActive(false);
    finish->gameObject().SetActive(true);
    Step();
  }
  std::string Title() const { return finish->levelNumText->text(); }
  std::string RetryCaption() const { return finish->retryButtonText->text(); }
  bool NextUsable() const { return finish->nextLevelButton->interactable(); }
  // Reads the button's own switch, which does not depend on whether the screen above it is active.
  bool EndlessShown() const { return finish->goInifinityButton->gameObject().activeSelf(); }

  engine::Ref<FinishLevel> finish;
};

// activeLevel is a zero-based index into the fixture's levels, while the title counts from one:
// index 1 gives "Level 2 Completed!". An endless level has no number in its title and changes the
// retry caption to "Close".
struct TitleCase {
  const char* name;
  bool endless;
  int activeLevel;
  GameState state;
  const char* title;
  const char* retryCaption;
};

class ResultTitleTest : public ResultScreenTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(ResultTitleTest, TitleAndRetryCaptionFollowTheLevelAndItsResult) {
  const TitleCase& c = GetParam();
  BuildScreen();
  controller().ActiveLevelNum = c.activeLevel;
  controller().selectedLevel = levels[static_cast<std::size_t>(c.activeLevel)];
  // Changes the type through the selected level, so the selection has to be made first.
  if (c.endless) controller().selectedLevel->type = Korvane::Game::LevelType::Inifinte;
  controller().SetState(c.state);
  Show();
  EXPECT_EQ(Title(), c.title);
  EXPECT_EQ(RetryCaption(), c.retryCaption);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultTitleTest,
    ::testing::Values(
        TitleCase{"FirstLevelFinished", false, 0, GameState::Finished, "Level 1 Completed!",
                  "Try Again"},
        TitleCase{"FirstLevelFailed", false, 0, GameState::Failed, "Level 1 Failed!", "Try Again"},
        TitleCase{"SecondLevelFinished", false, 1, GameState::Finished, "Level 2 Completed!",
                  "Try Again"},
        TitleCase{"EndlessFinished", true, 0, GameState::Finished, "You've Done!", "Close"},
        TitleCase{"EndlessFailed", true, 0, GameState::Failed, "You Failed!", "Close"}),
    [](const auto& info) { return std::string(info.param.name); });

// The level flow switches to endless mode before the last level's success
// screen shows: the next level is then unusable and the endless button shown,
// and they stay so for every later result.
TEST_F(ResultScreenTest, AfterTheLastLevelOnlyTheEndlessButtonLeadsOn) {
  BuildScreen();
  controller().selectedLevel = levels[0];
  controller().SetState(GameState::Finished);
  Show();
  EXPECT_TRUE(NextUsable());
  EXPECT_FALSE(EndlessShown());

  // The mode changes before the next state is set, in the order of the level flow. Failed then
  // follows Finished to show that a lost endless run does not bring the next button back.
  controller().SetMode(GameMode::Infinite);
  for (GameState state : {GameState::Finished, GameState::Failed}) {
    controller().SetState(state);
    Show();
    EXPECT_FALSE(NextUsable());
    EXPECT_TRUE(EndlessShown());
  }
}

TEST_F(ResultScreenTest, WithoutASelectedLevelTheTitleIsLeftAndTheFaultLogged) {
  BuildScreen();
  controller().selectedLevel = nullptr;
  // A known text, so that any write to the title would show.
  finish->levelNumText->SetText("unchanged");
  Show();
  EXPECT_EQ(Title(), "unchanged");
  EXPECT_TRUE(log.Contains("FinishLevel: needs its title text and a selected level"));
}

// storedLevel is a zero-based index. With two levels, 0 leaves the button usable, 1 is the last
// level, and 5, past the end, counts as complete too.
struct LastLevelCase {
  int storedLevel;
  bool interactable;
};

class DisableButtonTest : public ResultScreenTest,
                          public ::testing::WithParamInterface<LastLevelCase> {};

// The fixture has two levels: index 1 is the last.
TEST_P(DisableButtonTest, SwitchesOffAtTheLastLevelAndNeverBackOn) {
  BuildScene();
  // Stored before the button is first activated, because the check follows that activation
  // directly, with no frame stepped in between.
  store.SetInt(kTruckLevelId, GetParam().storedLevel);
  engine::Ref<engine::Button> button;
  engine.Build([&] {
    engine::GameObject& object = scene().CreateGameObject("Next");
    button = &object.AddComponent<engine::Button>();
    object.AddComponent<DisableButtonWhenLevelsComplete>();
    object.SetActive(false);
  });
  button->gameObject().SetActive(true);
  EXPECT_EQ(button->interactable(), GetParam().interactable);

  // Back to the first level: a button switched off by 1 or 5 must stay off when shown again, and
  // the one for 0 must stay on.
  store.SetInt(kTruckLevelId, 0);
  button->gameObject().SetActive(false);
  button->gameObject().SetActive(true);
  EXPECT_EQ(button->interactable(), GetParam().interactable);
}

INSTANTIATE_TEST_SUITE_P(StoredLevel, DisableButtonTest,
                         ::testing::Values(LastLevelCase{0, true}, LastLevelCase{1, false},
                                           LastLevelCase{5, false}),
                         [](const auto& info) {
                           return "Stored" + std::to_string(info.param.storedLevel);
                         });

}  // namespace
