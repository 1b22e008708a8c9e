/*
 * Follows a parking level from the moment the truck is parked to its finish or failure, and checks
 * what the manager shows and stores. Setting all six flags starts a count-down and a check due
 * after 4 s; clearing one flag cancels both. A finish turns the collision count into coins, stars
 * and a sound, and updates the best time and the unlocked level. A failure by the clock must win
 * over a check still pending.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/time.hpp"
#include "tests/game/parking_fixture.hpp"

namespace parking_tests {
namespace {

// The count-down shows 3, 2, 1, 0 and the level finishes 4 s after the
// truck is fully parked: coins into "Coins", three stars, the records, the
// finish panel, the controls gone and the truck frozen.
TEST_F(TruckParkingTest, AFullyParkedTruckCountsDownAndFinishesAfterFourSeconds) {
  Step();
  EXPECT_EQ(TextOf(manager->CountDownText), "3");
  Park(true);
  std::vector<std::string> shown;
  // A frame lasts 0.02 s, so 199 of them end at 3.98 s, one frame short of the finish. Only
  // changes of the text are kept, which leaves its order without the repeats.
  for (int frame = 0; frame < 199; ++frame) {
    Step();
    const std::string text = TextOf(manager->CountDownText);
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_TRUE(Shown(manager->TimerCountMen));
  EXPECT_FALSE(manager->FinisheD) << "3.98 s after parking";
  StepSeconds(0.1f);
  ASSERT_TRUE(manager->FinisheD);
  EXPECT_TRUE(manager->Score);
  EXPECT_TRUE(Shown(manager->star3));
  EXPECT_FALSE(Shown(manager->star2));
  EXPECT_TRUE(Shown(manager->FinishMenu));
  EXPECT_TRUE(Shown(manager->PauseOverlay));
  EXPECT_FALSE(Shown(manager->TimerCountMen));
  EXPECT_FALSE(Shown(manager->Controller));
  EXPECT_EQ(TextOf(manager->FinishScoreText), "Awarded Coins : 3");
  // The fixture sets no scores, so 3 is the manager's default for a finish without collisions; the
  // same amount goes to the coins and to LevelXP.
  EXPECT_EQ(Stored(PrefKeys::Coins), 3);
  EXPECT_EQ(Stored(PrefKeys::LevelXP), 3);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Star(0)), 3);
  EXPECT_EQ(Stored(PrefKeys::TotalPassed), 1);
  EXPECT_EQ(Stored(PrefKeys::TruckLevelNum), 2);
  EXPECT_EQ(Stored(PrefKeys::PassedLevels), 1);
  EXPECT_TRUE(truckBody->isKinematic());
  // Nothing is scored twice.
  StepSeconds(5.0f);
  // The flags are still set and 5 s is longer than another check would need, so a second award
  // would show here.
  EXPECT_EQ(Stored(PrefKeys::Coins), 3);
}

// A wrapped sum would show the player a debt of two billion coins.
TEST_F(TruckParkingTest, AFinishOnCoinsNearTheTopKeepsThemThere) {
  // The award of 3 would pass the largest int by 2, and LevelXP has no room at all, so both sums
  // must stop at the limit.
  PlayerPrefs::SetInt(std::string(PrefKeys::Coins), std::numeric_limits<int>::max() - 1);
  PlayerPrefs::SetInt(std::string(PrefKeys::LevelXP), std::numeric_limits<int>::max());
  Step();
  Park(true);
  StepSeconds(4.1f);
  ASSERT_TRUE(manager->FinisheD);
  EXPECT_EQ(Stored(PrefKeys::Coins), std::numeric_limits<int>::max());
  EXPECT_EQ(Stored(PrefKeys::LevelXP), std::numeric_limits<int>::max());
}

TEST_F(TruckParkingTest, LeavingAtThreeAndAHalfSecondsAndParkingAgainStartsOverFromThree) {
  Step();
  Park(true);
  StepSeconds(3.5f);
  EXPECT_EQ(TextOf(manager->CountDownText), "0");
  // One cleared flag out of six is enough to reset the text, hide the panel and drop the pending
  // check.
  manager->tBack = false;
  Step();
  EXPECT_EQ(TextOf(manager->CountDownText), "3");
  EXPECT_FALSE(Shown(manager->TimerCountMen));
  EXPECT_FALSE(manager->checkPending());
  StepSeconds(1.0f);
  Park(true);
  // The 3.5 s from the first parking must not carry over: 3.9 s is too early, and 0.2 s more
  // passes the 4 s.
  StepSeconds(3.9f);
  EXPECT_FALSE(manager->FinisheD) << "4 s after the second parking, not the first";
  StepSeconds(0.2f);
  EXPECT_TRUE(manager->FinisheD);
}

TEST_F(TruckParkingTest, CollisionsDecideCoinsStarsAndSound) {
  struct Case {
    int collisions;
    int coins;
    int starShown;  // 0: none
    int starKey;    // 0: not written
  };
  for (const Case& c :
       {Case{0, 30, 3, 3}, Case{1, 20, 2, 2}, Case{2, 10, 1, 1}, Case{3, 0, 0, 0}}) {
    SCOPED_TRACE(c.collisions);
    // Empties the results of the case before, and with them the level number, which is therefore
    // written again.
    store.DeleteAll();
    PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelNum), 1);
    engine::GameObject& level = Create("Level");
    // Each case gets its own manager. The fixture's manager also runs, but its flags are never
    // set, so the one TotalPassed comes from this level.
    auto& m = level.AddComponent<ParkingManager>();
    m.CollisionScore0 = 30;
    m.CollisionScore1 = 20;
    m.CollisionScore2 = 10;
    m.star1 = &Panel("Star 1", false);
    m.star2 = &Panel("Star 2", false);
    m.star3 = &Panel("Star 3", false);
    m.FinishScoreText = &Label("Coins");
    m.clipSucces = std::make_shared<engine::AudioClip>("win", 1.0f);
    m.clipLost = std::make_shared<engine::AudioClip>("lost", 1.0f);
    m.CollisionCount = c.collisions;
    Step();
    // Park would set the flags of the fixture's manager, so they are set here directly.
    m.t0 = m.t1 = m.t2 = m.t3 = m.tFront = m.tBack = true;
    StepSeconds(4.1f);
    ASSERT_TRUE(m.FinisheD);
    EXPECT_EQ(Stored(PrefKeys::Coins), c.coins);
    EXPECT_EQ(m.FinishScoreText->text(), "Awarded Coins : " + std::to_string(c.coins));
    const engine::Ref<engine::GameObject> stars[] = {m.star1, m.star2, m.star3};
    // Exactly the star panel for this case may show; with starShown 0 none of the three matches.
    for (int star = 1; star <= 3; ++star) EXPECT_EQ(Shown(stars[star - 1]), star == c.starShown);
    EXPECT_EQ(PlayerPrefs::HasKey(PrefKeys::Star(0)), c.starKey != 0);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Star(0)), c.starKey);
    EXPECT_EQ(Stored(PrefKeys::TotalPassed), 1) << "a finish with 3 collisions still counts";
    // A finish with 3 collisions is stored as passed but plays the losing sound.
    EXPECT_EQ(m.As->clip()->name(), c.collisions == 3 ? "lost" : "win");
    // Removed at once, so this level's manager is not running during the next case.
    engine.DestroyImmediate(level);
  }
}

TEST_F(TruckParkingTest, TheTimeLinesShowTheBestAndThisRunsTimeLeft) {
  manager->timeLimit = true;
  // 6 s is more than the 4 s count-down needs, so the clock neither runs out nor changes the
  // minute.
  manager->minutes = 9.0f;
  manager->seconds = 6.0f;
  Step();
  Park(true);
  StepSeconds(4.1f);
  ASSERT_TRUE(manager->FinisheD);
  // 4.1 s of the 6 went by: 9 minutes and 1.9 s left.
  EXPECT_EQ(TextOf(manager->bestTime), "Best Time : 09:01");
  // No best time was stored, so this run becomes the record and both lines show the same time; the
  // broken second is dropped.
  EXPECT_EQ(TextOf(manager->currentTime), "CurrentTime : 09:01");
  EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::TruckMinutes(0)), 9.0f);
}

TEST_F(TruckParkingTest, ASlowerFinishKeepsTheBestTimeAndALowerLevelUnlocksNothing) {
  // More time left is the better result. The record of 9:30 beats this run, which starts at 8:50
  // and has about 8:46 left at the finish.
  PlayerPrefs::SetFloat(PrefKeys::TruckMinutes(0), 9.0f);
  PlayerPrefs::SetFloat(PrefKeys::TruckSeconds(0), 30.0f);
  PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelNum), 4);
  manager->timeLimit = true;
  manager->minutes = 8.0f;
  manager->seconds = 50.0f;
  Step();
  Park(true);
  StepSeconds(4.1f);
  ASSERT_TRUE(manager->FinisheD);
  EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::TruckMinutes(0)), 9.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::TruckSeconds(0)), 30.0f);
  EXPECT_EQ(TextOf(manager->bestTime), "Best Time : 09:30");
  // Level 0 lies below the newest open level here, so neither the level number nor PassedLevels
  // goes up.
  EXPECT_EQ(Stored(PrefKeys::TruckLevelNum), 4);
  EXPECT_EQ(Stored(PrefKeys::PassedLevels), 0);
}

TEST_F(TruckParkingTest, TheClockRunningOutFailsTheLevel) {
  manager->timeLimit = true;
  manager->minutes = 0.0f;
  manager->seconds = 1.5f;
  Step();
  EXPECT_TRUE(Shown(manager->TimeDownMenu));
  // After one frame 1.48 s are left, and the text drops the fraction.
  EXPECT_EQ(TextOf(manager->_text), "00:01");
  StepSeconds(1.6f);
  EXPECT_TRUE(manager->failed());
  // Running out of time disables the manager but keeps it alive, unlike the fourth knock, which
  // destroys it.
  EXPECT_FALSE(manager->enabled());
  EXPECT_TRUE(Shown(manager->FailedMenu));
  EXPECT_FALSE(Shown(manager->Controller));
  EXPECT_EQ(TextOf(manager->_text), "00:00");
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 1);
  EXPECT_TRUE(truckBody->isKinematic());
}

// A failed level stays failed: a finish check pending when the clock ran
// out does nothing when it comes due.
TEST_F(TruckParkingTest, AFinishCheckPendingWhenTheClockRunsOutDoesNothing) {
  manager->timeLimit = true;
  manager->minutes = 0.0f;
  // The clock ends after 2 s and the check is due after 4 s, so the failure comes while the check
  // is still waiting.
  manager->seconds = 2.0f;
  Step();
  Park(true);
  Step();
  ASSERT_TRUE(manager->checkPending());
  StepSeconds(2.0f);
  ASSERT_TRUE(manager->failed());
  StepSeconds(3.0f);  // past the check's 4 s
  EXPECT_FALSE(manager->FinisheD);
  EXPECT_FALSE(Shown(manager->FinishMenu));
  EXPECT_TRUE(Shown(manager->FailedMenu));
  EXPECT_EQ(Stored(PrefKeys::Coins), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(PrefKeys::Star(0)));
  EXPECT_EQ(Stored(PrefKeys::TotalPassed), 0);
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 1);
  // Called again by hand on a level that has already failed; the counter must not move from 1.
  manager->TimeFailed();
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 1) << "a second failure counts nothing";
}

}  // namespace
}  // namespace parking_tests
