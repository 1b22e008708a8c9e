/*
 * Finishes bus levels with a set amount of time left and checks what is recorded: best times,
 * stars, unlocked levels, counters, coins and the game mode. FinishWith starts the level, sets the
 * clock and ends the game in one go, and the tests then read the store directly or through
 * PlayerPrefsUtil. Two numberings run side by side: best times and Star keys go by the stored
 * TruckLevelID, while PlayerPrefsUtil's stars go by the active level. They can differ, so a check
 * has to name the right one.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string_view>

#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace {

using namespace testing_support;
using Korvane::Utils::PlayerPrefsUtil;
namespace PrefKeys = Korvane::Utils::PrefKeys;

/// Finishes levels with a chosen time left, stopping the clock first so the
/// share of time is exact.
class RecordsTest : public BusLevelTest {
 protected:
  // Both levels get 10 minutes so that the stars follow from round shares: 8 minutes left gives 3
  // stars, 5 gives 2 and 2 gives 1.
  void SetUp() override {
    BuildScene();
    levels[0]->minutes = levels[1]->minutes = 10.0f;
    levels[0]->seconds = levels[1]->seconds = 0.0f;
  }
  // The clock is set after the start and no frame runs before FinishGame, so the recorded time is
  // exactly the one passed in.
  void FinishWith(float minutesLeft, float secondsLeft) {
    StartAndBoard();
    controller().timeLimit = false;
    controller().minutes = minutesLeft;
    controller().seconds = secondsLeft;
    controller().FinishGame();
  }
  int StoredInt(std::string_view key) { return store.GetInt(std::string(key)); }
  // The record is the index from TruckLevelID, not the active level.
  float StoredMinutes(int record) { return store.GetFloat(PrefKeys::TruckMinutes(record)); }
  float StoredSeconds(int record) { return store.GetFloat(PrefKeys::TruckSeconds(record)); }
};

struct BestTimeCase {
  const char* name;
  float storedMinutes, storedSeconds;  // 0, 0: nothing stored
  float minutesLeft, secondsLeft;
  float bestMinutes, bestSeconds;
};

class BestTimeTest : public RecordsTest, public ::testing::WithParamInterface<BestTimeCase> {};

// The best finish is the one with the most time left.
TEST_P(BestTimeTest, KeepsTheFinishWithTheMostTimeLeft) {
  const BestTimeCase& c = GetParam();
  // A pair of zeros writes no keys at all, so the "First" cases start from missing records and not
  // from a stored 0:00.
  if (c.storedMinutes > 0.0f || c.storedSeconds > 0.0f) {
    store.SetFloat(PrefKeys::TruckMinutes(0), c.storedMinutes);
    store.SetFloat(PrefKeys::TruckSeconds(0), c.storedSeconds);
  }
  FinishWith(c.minutesLeft, c.secondsLeft);
  EXPECT_EQ(StoredMinutes(0), c.bestMinutes);
  EXPECT_EQ(StoredSeconds(0), c.bestSeconds);
}

// Minutes are compared before seconds: 8:10 beats 7:30 although 10 is less than 30. Within the
// same minute the seconds decide, so 7:10 loses to 7:30 and 7:45 wins. A first finish with 0:40
// left must be kept too, even though its minutes are 0.
INSTANTIATE_TEST_SUITE_P(Finishes, BestTimeTest,
                         ::testing::Values(BestTimeCase{"First", 0, 0, 7, 30, 7, 30},
                                           BestTimeCase{"FirstUnderAMinute", 0, 0, 0, 40, 0, 40},
                                           BestTimeCase{"Slower", 7, 30, 3, 0, 7, 30},
                                           BestTimeCase{"SlowerSameMinute", 7, 30, 7, 10, 7, 30},
                                           BestTimeCase{"FasterSameMinute", 7, 30, 7, 45, 7, 45},
                                           BestTimeCase{"Faster", 7, 30, 8, 10, 8, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two records follow different rules. The time keeps its best value, 8:00, while the stars
// always take the latest finish and drop from 3 to 1. Both finishes count as passed.
TEST_F(RecordsTest, SlowerFinishKeepsTheBestTimeButOverwritesTheStars) {
  FinishWith(8.0f, 0.0f);
  ASSERT_EQ(StoredInt(PrefKeys::Star(0)), 3);
  controller().RestartGame();
  FinishWith(2.0f, 0.0f);
  EXPECT_EQ(StoredMinutes(0), 8.0f);
  EXPECT_EQ(StoredInt(PrefKeys::Star(0)), 1);
  EXPECT_EQ(PlayerPrefsUtil::GetLevelStars(0), 1);
  EXPECT_EQ(StoredInt(PrefKeys::TotalPassed), 2);
}

// unlocked is a count and record an index from 0, so the highest unlocked level is the one where
// record + 1 equals unlocked. With 4 unlocked, finishing record 3 gives 5; with 3 unlocked,
// replaying record 0 leaves 3.
struct ProgressCase {
  const char* name;
  int unlocked;  // "TruckLevelNum"
  int record;    // "TruckLevelID"
  int unlockedAfter;
  int passedLevelsAfter;
};

class ProgressTest : public RecordsTest, public ::testing::WithParamInterface<ProgressCase> {};

// Only finishing the highest unlocked level unlocks another.
TEST_P(ProgressTest, FinishingTheHighestUnlockedLevelUnlocksTheNext) {
  const ProgressCase& c = GetParam();
  store.SetInt(std::string(PrefKeys::TruckLevelNum), c.unlocked);
  store.SetInt(std::string(PrefKeys::TruckLevelID), c.record);
  FinishWith(5.0f, 0.0f);
  EXPECT_EQ(StoredInt(PrefKeys::TruckLevelNum), c.unlockedAfter);
  EXPECT_EQ(StoredInt(PrefKeys::PassedLevels), c.passedLevelsAfter);
  // The total and the stars are written for a replay as well; only PassedLevels depends on a new
  // level being unlocked.
  EXPECT_EQ(StoredInt(PrefKeys::TotalPassed), 1);
  EXPECT_EQ(StoredInt(PrefKeys::Star(c.record)), 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, ProgressTest,
                         ::testing::Values(ProgressCase{"HighestUnlocked", 1, 0, 2, 1},
                                           ProgressCase{"HighestUnlockedLater", 4, 3, 5, 1},
                                           ProgressCase{"ReplayOfAnEarlierLevel", 3, 0, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged or very old save with counters at the top: a wrapped sum would
// show a count of minus two billion.
TEST_F(RecordsTest, CountersAtTheTopOfTheirRangeStayThere) {
  constexpr int kTop = std::numeric_limits<int>::max();
  for (const std::string_view key :
       {PrefKeys::TotalPassed, PrefKeys::PassedLevels, PrefKeys::TruckLevelNum}) {
    store.SetInt(std::string(key), kTop);
  }
  // record + 1 equals the unlocked count here, so this finish does try to unlock another level.
  // With a lower record the count would stay put anyway and the check would prove nothing.
  store.SetInt(std::string(PrefKeys::TruckLevelID), kTop - 1);
  FinishWith(5.0f, 0.0f);
  EXPECT_EQ(StoredInt(PrefKeys::TotalPassed), kTop);
  EXPECT_EQ(StoredInt(PrefKeys::PassedLevels), kTop);
  EXPECT_EQ(StoredInt(PrefKeys::TruckLevelNum), kTop);
}

TEST_F(RecordsTest, FinishPaysTheLevelsCoinsIntoTheWallet) {
  levels[0]->coins = 250;
  FinishWith(5.0f, 0.0f);
  // The wallet starts with 500, so the level's 250 make 750. Memory, store and label are checked
  // separately because each could lag behind the others.
  EXPECT_EQ(wallet().Coins(), 750);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 750);
  EXPECT_EQ(coinsText->text(), "750 $");
  EXPECT_EQ(controller().State(), GameState::Finished);
  EXPECT_TRUE(Shown(hub().pauseOverlay));
  EXPECT_TRUE(Shown(hub().finishSuccess));
  EXPECT_FALSE(car().canControl());
  EXPECT_FALSE(car().rigidbody()->isKinematic());  // unlike a failure
}

TEST_F(RecordsTest, LastNumberedLevelSwitchesTheModeToInfinite) {
  // Index 1 is the last numbered level. TruckLevelID is left alone, so the time and the Star key
  // below land under 0 while GetLevelStars uses 1.
  PlayerPrefsUtil::SetActiveLevel(1);
  // Declared before the connection, so it is destroyed after it and the handler never writes into
  // a dead vector.
  std::vector<GameMode> raised;
  const auto connection =
      GameController::OnGameModeChanged.Subscribe([&](GameMode mode) { raised.push_back(mode); });
  FinishWith(5.0f, 0.0f);
  EXPECT_EQ(controller().Mode(), GameMode::Infinite);
  EXPECT_EQ(controller().PreviousMode, GameMode::Levels);
  EXPECT_EQ(PlayerPrefsUtil::GameMode(), GameMode::Infinite);
  EXPECT_EQ(raised, std::vector<GameMode>{GameMode::Infinite});
  // Still recorded as the numbered level it was.
  EXPECT_EQ(StoredMinutes(0), 5.0f);
  EXPECT_EQ(StoredInt(PrefKeys::Star(0)), 2);
  EXPECT_EQ(PlayerPrefsUtil::GetLevelStars(1), 2);
  EXPECT_EQ(StoredInt(PrefKeys::TotalPassed), 1);
}

TEST_F(RecordsTest, EarlierLevelKeepsTheMode) {
  FinishWith(5.0f, 0.0f);
  EXPECT_EQ(controller().Mode(), GameMode::Levels);
  EXPECT_EQ(PlayerPrefsUtil::GameMode(), GameMode::Levels);
}

TEST_F(RecordsTest, EndlessFinishPaysButKeepsNoRecords) {
  StartAndBoard();
  // The mode changes once the level is running. The finish still pays 100 on top of the 500 at the
  // start.
  controller().SetMode(GameMode::Infinite);
  FinishWith(5.0f, 0.0f);
  EXPECT_EQ(wallet().Coins(), 600);
  // HasKey is used because a missing number could read as 0, which would hide a record wrongly
  // stored as zero.
  EXPECT_FALSE(store.HasKey(PrefKeys::TruckMinutes(0)));
  EXPECT_FALSE(store.HasKey(PrefKeys::TruckSeconds(0)));
  EXPECT_FALSE(store.HasKey(PrefKeys::Star(0)));
  EXPECT_EQ(PlayerPrefsUtil::GetLevelStars(0), 0);
  EXPECT_FALSE(store.HasKey(std::string(PrefKeys::TotalPassed)));
  EXPECT_TRUE(Shown(hub().finishSuccess2Star));  // the screen still rates it
}

TEST_F(RecordsTest, NextLevelPaysABonusAndLoadsTheNextLevel) {
  FinishWith(5.0f, 0.0f);
  ASSERT_EQ(wallet().Coins(), 600);
  controller().NextLevel();
  // The finish has brought the wallet to 600 and NextLevel adds a bonus of 100. The active level
  // and TruckLevelID must both move to 1, or the next finish would be recorded under the old
  // level.
  EXPECT_EQ(wallet().Coins(), 700);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 700);
  EXPECT_EQ(PlayerPrefsUtil::ActiveLevel(), 1);
  EXPECT_EQ(StoredInt(PrefKeys::TruckLevelID), 1);
  EXPECT_EQ(controller().ActiveLevelNum, 1);
  EXPECT_EQ(controller().selectedLevel, levels[1]);
  EXPECT_EQ(controller().State(), GameState::Starting);
  EXPECT_FALSE(levels[0]->gameObject().activeSelf());
  EXPECT_TRUE(levels[1]->gameObject().activeSelf());
  EXPECT_FALSE(Shown(hub().pauseOverlay));
  EXPECT_FALSE(Shown(hub().finishSuccess));
  EXPECT_FALSE(Shown(hub().timeDown));
  EXPECT_EQ(bus->transform().position(), levels[1]->spawnPoint.position);
}

TEST_F(RecordsTest, NextLevelInEndlessModeOnlyPaysTheBonus) {
  StartAndBoard();
  controller().SetMode(GameMode::Infinite);
  // Without a finish only the bonus is paid: 500 + 100 = 600. No level is loaded, so the game
  // stays Started and no TruckLevelID is written.
  controller().NextLevel();
  EXPECT_EQ(wallet().Coins(), 600);
  EXPECT_EQ(PlayerPrefsUtil::ActiveLevel(), 0);
  EXPECT_FALSE(store.HasKey(std::string(PrefKeys::TruckLevelID)));
  EXPECT_EQ(controller().State(), GameState::Started);
}

}  // namespace
