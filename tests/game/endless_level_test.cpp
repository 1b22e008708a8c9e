/*
 * Plays endless mode through the level picker: parking in an offered stop freezes the bus and
 * opens the panel, which is then either closed or used to play the level. Closing it hides that
 * stop for five seconds, while playing starts the level at once and leaves the clock waiting for
 * the passenger. The tests share the scene made in SetUp and depend on its numbering, where
 * endless[0] and endless[2] are the two offers and endless[1] is the level held back in group 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/physics/rigidbody.hpp"
#include "save/player_prefs_util.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace {

using namespace testing_support;
using Korvane::Utils::PlayerPrefsUtil;

/// Endless mode with the level picker: group 0 offers EndlessA (stop A to
/// stop C), group 1 offers EndlessC (stop D to stop B).
class EndlessLevelTest : public BusLevelTest {
 protected:
  // The mode is stored before the scene is built, and Step comes last so that the first frame
  // finds the endless levels and the picker in place. EndlessB also starts in group 0 but stays
  // unoffered, since EndlessA comes first and neither has been played.
  void SetUp() override {
    PlayerPrefsUtil::SetGameMode(GameMode::Infinite);
    BuildScene();
    AddEndlessLevel(0, "EndlessA", 0, 2, -30.0f);
    AddEndlessLevel(0, "EndlessB", 1, 3, -60.0f);
    AddEndlessLevel(1, "EndlessC", 3, 1, -90.0f);
    AddPicker();
    Step();
  }
  Level& endlessA() { return *endless[0].level; }
  static bool Active(const StopParts& parts) { return parts.stop->gameObject().activeSelf(); }
  // Needs both conditions, so a false result only tells that one of them is lifted. Tests that
  // care which one check them separately.
  bool Frozen() { return car().rigidbody()->isKinematic() && !car().canControl(); }
  bool EngineOn() { return car().engineRunning() || car().engineStarting(); }
  /// What the picker's play control does in a scene: start, then hide the
  /// panel and the pause overlay.
  void PressPlay() {
    controller().PlayInifiniteLevel();
    hub().ShowPlayLevel(false);
    hub().ShowPauseOverlay(false);
  }
  // The state can't show boarding here, because a played endless level is Started before the
  // passenger gets in; the time limit switches on at boarding.
  bool Boarded() { return controller().timeLimit; }
};

TEST_F(EndlessLevelTest, ParkingInAnOfferedStopOpensThePickerForItsLevel) {
  ParkIn(stops[0]);
  EXPECT_EQ(controller().selectedLevel, endless[0].level);
  EXPECT_TRUE(Shown(hub().pauseOverlay));
  EXPECT_TRUE(Shown(hub().playLevel));
  EXPECT_TRUE(Frozen());
  EXPECT_FALSE(EngineOn());
  // The panel shows the selected route and hides every start icon.
  EXPECT_TRUE(endless[0].route.container->gameObject().activeSelf());
  EXPECT_FALSE(endless[2].route.container->gameObject().activeSelf());
  for (const StopParts& parts : stops) EXPECT_FALSE(parts.startIcon->activeSelf());
}

TEST_F(EndlessLevelTest, ClosingThePickerHidesTheStopForFiveSecondsThenItOpensAgain) {
  ParkIn(stops[0]);
  ASSERT_TRUE(Shown(hub().playLevel));
  ClosePicker();
  EXPECT_TRUE(car().canControl());
  EXPECT_FALSE(car().rigidbody()->isKinematic());
  EXPECT_TRUE(EngineOn());
  EXPECT_FALSE(endless[0].route.container->gameObject().activeSelf());
  EXPECT_TRUE(stops[3].startIcon->activeSelf());  // the other offer's icon is back
  EXPECT_FALSE(Active(stops[0]));

  // The bus stays parked where the stop was: nothing reopens meanwhile.
  StepSeconds(4.9f);
  // Still inside the five seconds. The wait below allows 0.3 s more, so the stop has to return
  // between about 4.9 and 5.2 s, and the picker reopens without another ParkIn because the bus
  // never left.
  EXPECT_FALSE(Active(stops[0]));
  EXPECT_FALSE(Shown(hub().playLevel));
  EXPECT_FALSE(Frozen());

  ASSERT_TRUE(StepUntil([&] { return Shown(hub().playLevel); }, 0.3f));
  EXPECT_TRUE(Active(stops[0]));
  EXPECT_EQ(controller().selectedLevel, endless[0].level);
  EXPECT_TRUE(Frozen());
  EXPECT_EQ(controller().State(), GameState::Starting);
}

TEST_F(EndlessLevelTest, PlayedLevelRunsToItsEndLikeANumberedOne) {
  ParkIn(stops[0]);
  // Read before playing, so the final check measures the reward alone, whatever the wallet held.
  const int coinsBefore = wallet().Coins();
  PressPlay();
  // Started at once, before the passenger boards; the clock waits.
  EXPECT_EQ(controller().State(), GameState::Started);
  EXPECT_EQ(endlessA().PlayedCount, 1);
  EXPECT_FALSE(controller().timeLimit);
  EXPECT_FALSE(car().canControl());
  EXPECT_FALSE(car().rigidbody()->isKinematic());
  EXPECT_EQ(bus->transform().position(), endlessA().spawnPoint.position);
  EXPECT_TRUE(endlessA().gameObject().activeSelf());
  EXPECT_TRUE(endless[0].route.container->gameObject().activeSelf());
  EXPECT_TRUE(Active(stops[0]));
  EXPECT_FALSE(stops[0].startIcon->activeSelf());
  EXPECT_TRUE(Active(stops[2]));
  EXPECT_EQ(stops[2].stop->type, BusStop::BusStopType::End);
  EXPECT_EQ(stops[2].stop->Level, endless[0].level);
  EXPECT_FALSE(Active(stops[3]));  // the other offer is gone
  EXPECT_EQ(controller().minutes, endlessA().minutes);
  EXPECT_EQ(controller().seconds, endlessA().seconds);

  ASSERT_TRUE(StepUntil([&] { return Boarded(); }, 3.5f));
  EXPECT_TRUE(car().canControl());
  EXPECT_EQ(InfoText(), kLevelMessage);
  EXPECT_TRUE(Shown(hub().timeDown));
  EXPECT_FALSE(Active(stops[0]));

  DriveRoute(endless[0].route);
  ParkIn(stops[2]);
  ASSERT_TRUE(StepUntil([&] { return controller().State() == GameState::Finished; }, 3.5f));
  EXPECT_EQ(wallet().Coins(), coinsBefore + endlessA().coins);
  EXPECT_TRUE(Shown(hub().finishSuccess));
}

TEST_F(EndlessLevelTest, RestartAfterAFailureReplaysTheLevelAndCountsIt) {
  // Shortened before PressPlay, because playing loads the controller's clock from the level.
  endlessA().minutes = 0.0f;
  endlessA().seconds = 1.0f;
  ParkIn(stops[0]);
  PressPlay();
  // PressPlay makes the first play and each RestartGame adds one, so the count equals `played` at
  // the top of every round and ends at 1 + 3 = 4.
  for (int played = 1; played <= 3; ++played) {
    SCOPED_TRACE(played);
    EXPECT_EQ(endlessA().PlayedCount, played);
    ASSERT_TRUE(StepUntil([&] { return Boarded(); }, 3.5f));
    ASSERT_TRUE(StepUntil([&] { return controller().State() == GameState::Failed; }, 1.5f));
    EXPECT_TRUE(Shown(hub().finishFailed));
    controller().RestartGame();
    EXPECT_FALSE(Shown(hub().finishFailed));
    EXPECT_EQ(controller().State(), GameState::Started);
    EXPECT_EQ(controller().selectedLevel, endless[0].level);
    EXPECT_FALSE(car().rigidbody()->isKinematic());
    EXPECT_EQ(bus->transform().position(), endlessA().spawnPoint.position);
  }
  EXPECT_EQ(endlessA().PlayedCount, 4);
  EXPECT_EQ(endless[1].level->PlayedCount, 0);
}

TEST_F(EndlessLevelTest, EveryDeclinedStopComesBack) {
  ParkIn(stops[0]);
  ClosePicker();
  StepSeconds(1.0f);
  ParkIn(stops[3]);
  ASSERT_EQ(controller().selectedLevel, endless[2].level);
  ClosePicker();
  // The bus must be gone before the stops return, or standing in one would open the picker again.
  DriveAway();
  // Each stop keeps its own five seconds. Stop 0 was declined about 1 s before stop 3, so now
  // about 5.1 s have passed for it and 4.1 s for stop 3; one more second brings stop 3 back too.
  StepSeconds(4.1f);
  EXPECT_TRUE(Active(stops[0]));
  EXPECT_FALSE(Active(stops[3]));
  StepSeconds(1.0f);
  EXPECT_TRUE(Active(stops[3]));
}

TEST_F(EndlessLevelTest, StartingAnotherLevelKeepsTheDeclinedStopHidden) {
  ParkIn(stops[0]);
  ClosePicker();
  ParkIn(stops[3]);
  ASSERT_EQ(controller().selectedLevel, endless[2].level);
  PressPlay();
  // Longer than the five seconds after which stop 0 would have returned. EndlessC runs from stop 3
  // to stop 1, so a returning stop 0 would be a stray offer during the level.
  StepSeconds(5.5f);
  EXPECT_FALSE(Active(stops[0]));
  EXPECT_EQ(controller().State(), GameState::Started);
}

}  // namespace
