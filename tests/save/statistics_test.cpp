/*
 * Checks what the statistics panel shows for given store contents. A test fills the store, builds
 * a panel with its text fields and slider, and steps one frame so that Start copies the values
 * into them. Values have to be stored before that step, because the panel does not read them again
 * later.
 */
#include "save/statistics.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/preference_store.hpp"
#include "save/player_prefs_util.hpp"
#include "tests/support/test_world.hpp"

namespace {

using Korvane::Utils::Statistics;

class StatisticsTest : public testing_support::TestWorld {
 protected:
  engine::Text& AddText(const std::string& name) {
    return Create(name).AddComponent<engine::Text>();
  }
  // A panel with every field set; Start runs on the next frame.
  Statistics& CreatePanel(float sliderMin, float sliderMax) {
    slider = &Create("LevelXP").AddComponent<engine::Slider>();
    slider->SetMinValue(sliderMin);
    slider->SetMaxValue(sliderMax);
    Statistics& panel = Create("Statistics").AddComponent<Statistics>();
    panel.TotalPassed = AddText("TotalPassed");
    panel.TotalFailed = AddText("TotalFailed");
    panel.PassedLevels = AddText("PassedLevels");
    panel.TotalCollisions = AddText("TotalCollisions");
    panel.TotalScores = AddText("TotalScores");
    panel.levelXP = slider;
    panel.levelXpTXT = AddText("levelXpTXT");
    return panel;
  }

  // Set by each CreatePanel call, so in a loop it belongs to the newest panel.
  engine::Slider* slider = nullptr;
};

TEST_F(StatisticsTest, ShowsThePlainCountersAndTheGarageCoinFigure) {
  store.SetInt("TotalPassed", 12);
  store.SetInt("TotalFailed", 3);
  store.SetInt("PassedLevels", 9);
  store.SetInt("TotalCollisions", 41);
  store.SetInt("Coins", 2500);
  Korvane::Utils::PlayerPrefsUtil::SetCoins(777);  // the enciphered wallet is not shown
  const Statistics& panel = CreatePanel(0.0f, 100.0f);
  // Taken after the set-up and before the frame runs, so any difference at the end comes from the
  // panel.
  const auto stored = store.Entries();
  Step();

  EXPECT_EQ(panel.TotalPassed->text(), "12");
  EXPECT_EQ(panel.TotalFailed->text(), "3");
  EXPECT_EQ(panel.PassedLevels->text(), "9");
  EXPECT_EQ(panel.TotalCollisions->text(), "41");
  EXPECT_EQ(panel.TotalScores->text(), "2500 $");
  EXPECT_EQ(store.Entries(), stored) << "the panel wrote to the store";
}

// Counters that were never stored show as zero, and reading them must not write the defaults back.
TEST_F(StatisticsTest, FreshInstallShowsZeros) {
  const Statistics& panel = CreatePanel(0.0f, 100.0f);
  Step();
  EXPECT_EQ(panel.TotalPassed->text(), "0");
  EXPECT_EQ(panel.TotalScores->text(), "0 $");
  EXPECT_EQ(panel.levelXpTXT->text(), "0");
  EXPECT_TRUE(store.Entries().empty());
}

struct XpCase {
  const char* name;
  int storedXp;
  float sliderMin;
  float sliderMax;
  float value;
  const char* text;
};

// The lower bound is zero and not the slider's minimum: -20 with a minimum of -50 gives 0. The
// upper bound is applied last, so 10 with a maximum of -5 gives -5. The text follows the clamped
// value, as in 62.5, and not the stored 250.
TEST_F(StatisticsTest, ExperienceIsClampedToZeroThroughTheSliderMaximum) {
  const std::vector<XpCase> cases = {
      {"inside", 40, 0.0f, 100.0f, 40.0f, "40"},
      {"above the maximum", 250, 0.0f, 100.0f, 100.0f, "100"},
      {"fractional maximum", 250, 0.0f, 62.5f, 62.5f, "62.5"},
      {"negative with a negative minimum", -20, -50.0f, 100.0f, 0.0f, "0"},
      {"maximum below zero", 10, -50.0f, -5.0f, -5.0f, "-5"},
  };
  for (const XpCase& xp : cases) {
    SCOPED_TRACE(xp.name);
    store.SetInt("LevelXP", xp.storedXp);
    const Statistics& panel = CreatePanel(xp.sliderMin, xp.sliderMax);
    Step();
    EXPECT_EQ(slider->value(), xp.value);
    EXPECT_EQ(panel.levelXpTXT->text(), xp.text);
  }
}

TEST_F(StatisticsTest, DoesNotRefreshWhileOpen) {
  store.SetInt("TotalPassed", 1);
  const Statistics& panel = CreatePanel(0.0f, 100.0f);
  Step();
  store.SetInt("TotalPassed", 2);
  // Three more frames leave the old 1 in place although the store now holds 2.
  Step(3);
  EXPECT_EQ(panel.TotalPassed->text(), "1");
}

TEST_F(StatisticsTest, UnsetFieldIsLoggedAndTheOthersAreFilled) {
  store.SetInt("TotalFailed", 5);
  Statistics& panel = CreatePanel(0.0f, 100.0f);
  // Cleared before the frame in which Start runs. The missing field must cost one error line, no
  // more, and must not keep TotalFailed from being filled.
  panel.TotalPassed = nullptr;
  Step();
  EXPECT_EQ(panel.TotalFailed->text(), "5");
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Statistics: the TotalPassed field is not set"});
}

}  // namespace
