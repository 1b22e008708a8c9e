/*
 * Runs a bus level's count-down frame by frame and checks the clock text, the game state, the
 * panels and the stored results. StartWithLimit writes the limit after the scene is built and
 * before the passenger boards, because the clock runs from the boarding on. The star and
 * percentage tests skip the waiting: they write the remaining time on the controller and call its
 * methods directly.
 */
#include <gtest/gtest.h>

#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace {

using namespace testing_support;
using Korvane::Utils::PlayerPrefsUtil;
namespace PrefKeys = Korvane::Utils::PrefKeys;

class LevelClockTest : public BusLevelTest {
 protected:
  /// Builds the scene with level 1's time limit and boards its passenger.
  void StartWithLimit(float minutes, float seconds) {
    BuildScene();
    levels[0]->minutes = minutes;
    levels[0]->seconds = seconds;
    StartAndBoard();
  }
  int Stored(std::string_view key) { return store.GetInt(std::string(key)); }
};

TEST_F(LevelClockTest, FirstFrameOfTheDefaultLimitReads0958) {
  StartWithLimit(9.0f, 59.0f);
  // One frame takes a fraction off the 59 seconds and the text drops the broken second, so a value
  // just under 59 reads 58.
  Step();
  EXPECT_EQ(TimerText(), "09:58");
}

// Each minute restarts at 59 seconds, so the text goes from 09:00 straight to 08:58.
TEST_F(LevelClockTest, MinuteRollsOverFrom0900To0858) {
  StartWithLimit(9.0f, 59.0f);
  // 59 - 58.5 leaves about half a second, which reads 00. StepUntil then stops at the first
  // different text, so 08:59 showing for even one frame would fail the test.
  StepSeconds(58.5f);
  EXPECT_EQ(TimerText(), "09:00");
  ASSERT_TRUE(StepUntil([&] { return TimerText() != "09:00"; }, 1.0f));
  EXPECT_EQ(TimerText(), "08:58");
  EXPECT_EQ(controller().minutes, 8.0f);
}

TEST_F(LevelClockTest, LimitWithoutSecondsLosesAMinuteInTheFirstFrame) {
  StartWithLimit(5.0f, 0.0f);
  Step();
  // With no seconds to spend, the first frame borrows a minute: 5:00 becomes 4:59. The next frame
  // already takes time off the 59, so 04:59 is never shown.
  EXPECT_EQ(controller().minutes, 4.0f);
  EXPECT_EQ(controller().seconds, 59.0f);
  EXPECT_EQ(TimerText(), "");  // not rewritten in that frame
  Step();
  EXPECT_EQ(TimerText(), "04:58");
}

TEST_F(LevelClockTest, ClockStandsStillUntilThePassengerBoards) {
  BuildScene();
  StepSeconds(2.0f);
  EXPECT_EQ(controller().seconds, 59.0f);
  EXPECT_EQ(TimerText(), "");
}

TEST_F(LevelClockTest, RunningOutFailsTheLevel) {
  StartWithLimit(0.0f, 2.0f);
  StepSeconds(2.1f);
  EXPECT_EQ(controller().State(), GameState::Failed);
  EXPECT_EQ(TimerText(), "00:00");
  EXPECT_TRUE(Shown(hub().pauseOverlay));
  EXPECT_TRUE(Shown(hub().finishFailed));
  EXPECT_FALSE(Shown(hub().finishSuccess));
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 1);
  EXPECT_FALSE(car().canControl());
  EXPECT_TRUE(car().rigidbody()->isKinematic());
}

TEST_F(LevelClockTest, FailedLevelStaysFailedWhenTheAlightingCountDownEnds) {
  StartWithLimit(0.0f, 2.0f);
  DriveRoute(routes[0]);
  ParkIn(stops[2]);
  Step();
  // The alighting count-down has to be running before the 2 s limit ends, or the test would not
  // cover the overlap of the two.
  ASSERT_TRUE(Shown(hub().timerCount));  // the alighting count-down runs
  StepSeconds(2.5f);
  ASSERT_EQ(controller().State(), GameState::Failed);

  StepSeconds(2.0f);  // the count-down has ended by now
  EXPECT_FALSE(Shown(hub().timerCount));
  EXPECT_EQ(stops[2].bay->material()->color(), engine::Color::white());
  EXPECT_EQ(controller().State(), GameState::Failed);
  EXPECT_FALSE(Shown(hub().finishSuccess));
  EXPECT_TRUE(Shown(hub().finishFailed));
  // The failed level pays nothing: 500 here, against the 600 that
  // FinishWithNoTimeLeftPaysButAwardsNoStars expects after a finish.
  EXPECT_EQ(wallet().Coins(), 500);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), -1);
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 1);
  EXPECT_FALSE(store.HasKey(std::string(PrefKeys::TotalPassed)));
  EXPECT_FALSE(store.HasKey(PrefKeys::Star(0)));
}

struct StarCase {
  float minutesLeft;  // of a 10-minute limit
  // Used twice: as the end of the expected log line and, with "Percent" added, as the test's name,
  // so it may hold only characters that are valid in a test name.
  const char* percent;
  int stars;
};

// LevelClockTest is already a test fixture, so WithParamInterface is enough to add GetParam.
class StarTest : public LevelClockTest, public ::testing::WithParamInterface<StarCase> {};

// Stars by the share of time left; exactly 60 % gives 3 and exactly 40 % gives 2.
TEST_P(StarTest, ShareOfTimeLeftGivesTheStars) {
  StartWithLimit(10.0f, 0.0f);
  controller().timeLimit = false;
  controller().minutes = GetParam().minutesLeft;
  controller().seconds = 0.0f;
  controller().FinishGame();

  const int stars = GetParam().stars;
  // Comparing each panel with its own star count also proves that the other two stay hidden.
  EXPECT_EQ(Shown(hub().finishSuccess1Star), stars == 1);
  EXPECT_EQ(Shown(hub().finishSuccess2Star), stars == 2);
  EXPECT_EQ(Shown(hub().finishSuccess3Star), stars == 3);
  EXPECT_EQ(Stored(PrefKeys::Star(0)), stars);
  EXPECT_EQ(PlayerPrefsUtil::GetLevelStars(0), stars);
  // The percentage has to be the last Info line; a later Info message from FinishGame would break
  // this check.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).back(),
            std::string("Passed Time Percentage: ") + GetParam().percent);
}

INSTANTIATE_TEST_SUITE_P(Shares, StarTest,
                         ::testing::Values(StarCase{7.0f, "70", 3}, StarCase{6.0f, "60", 3},
                                           StarCase{5.0f, "50", 2}, StarCase{4.0f, "40", 2},
                                           StarCase{1.0f, "10", 1}),
                         [](const auto& info) {
                           return std::string(info.param.percent) + "Percent";
                         });

TEST_F(LevelClockTest, FinishWithNoTimeLeftPaysButAwardsNoStars) {
  StartWithLimit(10.0f, 0.0f);
  controller().timeLimit = false;
  controller().minutes = 0.0f;
  controller().seconds = 0.0f;
  controller().FinishGame();
  EXPECT_EQ(controller().State(), GameState::Finished);
  EXPECT_TRUE(Shown(hub().finishSuccess));
  // At 0 % the star key is not written at all, although the level counts as finished and pays.
  EXPECT_FALSE(store.HasKey(PrefKeys::Star(0)));
  EXPECT_EQ(wallet().Coins(), 600);
}

TEST_F(LevelClockTest, PercentageOfTimeLeft) {
  StartWithLimit(2.0f, 30.0f);
  // Despite its name the method gives the share of time left: 100 at the start, and 75 s of 150 s
  // gives 50.
  EXPECT_FLOAT_EQ(controller().GetPassedTimePercentage(), 100.0f);
  controller().minutes = 1.0f;
  controller().seconds = 15.0f;
  EXPECT_FLOAT_EQ(controller().GetPassedTimePercentage(), 50.0f);
}

}  // namespace
