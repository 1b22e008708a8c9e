/*
 * Plays the drift scene's levels on a headless engine and checks both what is on screen and what
 * ends up in the preferences. For a full run, progress and level index are stored, the scene is
 * loaded, a route is worked out from the level data, and an autopilot drives it until the manager
 * has finished, failed or gone. The other tests cover stored indexes outside the list and a walk
 * from the pause menu through the level list to a freshly loaded level. Preferences carry the
 * state between these steps, so they are written before Load and read back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/parking_demo.hpp"
#include "app/truck_autopilot.hpp"
#include "game/parking_checkpoints.hpp"
#include "game/parking_level_select.hpp"
#include "game/parking_manager.hpp"
#include "game/parking_trailer.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_hud.hpp"
#include "scenes/drift_scene_data.hpp"
#include "scenes/vehicle_catalogue.hpp"
#include "tests/scenes/drift_scene_fixture.hpp"

namespace scene_tests {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;
using engine::PlayerPrefs;

// The function-local static keeps its own data, so loading happens once per process and references
// into its levels stay valid from one test to the next.
const busdrive::scenes::DriftSceneData& Yard() {
  static const busdrive::scenes::DriftSceneData data =
      *busdrive::scenes::LoadBuiltInDriftScene().data;
  return data;
}

const busdrive::scenes::VehicleCatalogue& Catalogue() {
  static const busdrive::scenes::VehicleCatalogue catalogue =
      *busdrive::scenes::LoadBuiltInVehicleCatalogue().data;
  return catalogue;
}

// Looks the manager up afresh on each call, because loading another level replaces the object. It
// gives null when nothing carries the tag, so callers assert before using it.
ParkingManager* Manager() {
  engine::GameObject* root = engine::GameObject::FindWithTag("Manager");
  return root ? root->GetComponent<ParkingManager>() : nullptr;
}

// The parameter is the zero-based level index. Object names and the stored count of open levels
// are one higher: index 3 is "Level 4" and needs a count of 4.
class DriftLevelTest : public DriftSceneTest, public ::testing::WithParamInterface<int> {};

// The autopilot parks the truck with no knock on every level of the real
// scene: three stars, the level's coins, the next level unlocked.
TEST_P(DriftLevelTest, TheAutopilotFinishesItWithThreeStarsAndNoCollision) {
  const int index = GetParam();
  // Opens levels up to and including this one and no further, so that the count read at the end
  // shows whether finishing unlocked the next.
  PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelNum), index + 1);
  ASSERT_NO_FATAL_FAILURE(Load(0, false, index));
  const auto& level = Yard().levels.at(static_cast<std::size_t>(index));
  ParkingManager* found = Manager();
  ASSERT_NE(found, nullptr);
  // The manager can be destroyed during the run. The Ref then tests false, which both the wait
  // below and the assertion after it rely on; the raw pointer could not tell them.
  const engine::Ref<ParkingManager> manager(found);
  EXPECT_EQ(manager->gameObject().name(), "Level " + std::to_string(index + 1));
  EXPECT_EQ(manager->timeLimit, level.timeLimit.has_value());
  auto* trailer = engine::FindObjectOfType<Trailer>();
  EXPECT_EQ(trailer != nullptr, level.trailer.has_value());

  // The route is fitted to the dimensions of vehicle 0, the same number that Load stored, and to
  // the trailer. A different truck in Load would need its own entry here.
  const busdrive::ParkingRoute route =
      busdrive::RouteThrough(level, Catalogue().vehicles[0].truck, Catalogue().trailer);
  auto& pilot =
      engine().activeScene().CreateGameObject("Autopilot").AddComponent<busdrive::TruckAutopilot>();
  pilot.truck = Truck();
  pilot.Drive(route.points, route.pose);
  // Stops on any outcome, not just success, so a failed or destroyed level is reported at once
  // instead of using up the limit of 240. The null test comes first because the other two
  // dereference the manager.
  ASSERT_TRUE(
      session->RunUntil([&] { return !manager || manager->FinisheD || manager->failed(); }, 240.0f))
      << "at " << pilot.DistanceToPose() << " m from the pose";
  ASSERT_TRUE(manager) << "destroyed by collisions";
  EXPECT_TRUE(manager->FinisheD);
  EXPECT_EQ(manager->CollisionCount, 0);
  EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Star(index)), 3);
  // The save folder is fresh and starts without coins, so the total equals this one reward, the
  // first entry of the level's coins.
  EXPECT_EQ(PlayerPrefs::GetInt(std::string(PrefKeys::Coins)), level.coins[0]);
  EXPECT_EQ(PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelNum)), index + 2);
  // The trailer pointer is null on levels without one, so it is read only under this condition.
  if (level.trailer) {
    EXPECT_TRUE(trailer->isActive) << "hitched";
  }
  // The current checkpoint is an index that ends one past the last: with 4 checkpoints, 0 to 3 are
  // the ones to pass and 4 means all are done.
  const auto* chain = manager->GetComponent<CheckpointManager>();
  EXPECT_EQ(chain->currentCheckpoint, static_cast<int>(level.checkpoints.size()))
      << "every checkpoint passed";
  EXPECT_TRUE(engine::GameObject::Find(busdrive::scenes::kFinishMenuName)->activeSelf());
  EXPECT_EQ(Problems(), "");
}

// The end of the range is exclusive, so indexes 0 to 9 run. Adding one makes the test suffixes,
// Level1 to Level10, match the level names in the scene.
INSTANTIATE_TEST_SUITE_P(Drift, DriftLevelTest, ::testing::Range(0, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param + 1); });

TEST_F(DriftSceneTest, AStoredLevelBeyondTheListShowsTheLastAndANegativeOneTheFirst) {
  struct Case {
    int stored;
    const char* shown;
    const char* warning;
  };
  // With ten levels, 25 falls back to index 9, named Level 10, and -3 to index 0, named Level 1.
  // Index 4 is in range and must load Level 5 without a warning.
  for (const Case& c :
       {Case{25, "Level 10", "Stored level 25 is beyond the 10 levels; showing the last"},
        Case{-3, "Level 1", "Stored level -3 is below the first level; showing the first"},
        Case{4, "Level 5", ""}}) {
    SCOPED_TRACE(c.stored);
    // One session and one log serve all cases, so the previous case's warning has to be dropped
    // before the next load.
    log.Clear();
    ASSERT_NO_FATAL_FAILURE(Load(0, false, c.stored));
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->gameObject().name(), c.shown);
    // An empty warning has the terminator as its first character and expects an empty log.
    // Otherwise the newline that Problems puts after each entry is added to the expected text.
    EXPECT_EQ(Problems(), c.warning[0] ? std::string(c.warning) + "\n" : std::string());
  }
}

TEST_F(DriftSceneTest, TheLevelListShowsLocksStarsAndBestTimesAndPlaysTheChosenLevel) {
  // Three open levels, of which index 0 has three stars and index 1 has one star and a best time.
  // Index 2 is open but has no record, which covers the default display.
  PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelNum), 3);
  PlayerPrefs::SetInt(PrefKeys::Star(0), 3);
  PlayerPrefs::SetInt(PrefKeys::Star(1), 1);
  PlayerPrefs::SetFloat(PrefKeys::TruckMinutes(1), 9.0f);
  PlayerPrefs::SetFloat(PrefKeys::TruckSeconds(1), 5.7f);
  ASSERT_NO_FATAL_FAILURE(Load());
  engine::GameObject* panel = engine::GameObject::Find(busdrive::scenes::kLevelListName);
  ASSERT_EQ(panel, nullptr) << "hidden until asked for";
  engine::GameObject* pauseButton = engine::GameObject::Find("Pause Button");
  ASSERT_NE(pauseButton, nullptr);
  StepSeconds(2.5f);  // the start fade
  pauseButton->GetComponent<engine::Button>()->OnPointerClick({});
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine::GameObject* menu = engine::GameObject::Find(busdrive::scenes::kPauseMenuName);
  ASSERT_NE(menu, nullptr);
  menu->transform()
      .Find("Levels Button")
      ->gameObject()
      .GetComponent<engine::Button>()
      ->OnPointerClick({});
  // The time scale is 0 by now, but frames can still be run, and the list must open while the game
  // is paused.
  Step();
  panel = engine::GameObject::Find(busdrive::scenes::kLevelListName);
  ASSERT_NE(panel, nullptr);
  const auto& list = *panel->GetComponent<LevelSelect>();
  // Fatal, because the checks below index into the list's per-level entries.
  ASSERT_EQ(list.bestTime.size(), 10u);
  // A count of 3 opens indexes 0, 1 and 2, so index 3 is the first that still shows its lock.
  EXPECT_FALSE(list.Locks[0]->activeSelf());
  EXPECT_FALSE(list.Locks[2]->activeSelf());
  EXPECT_TRUE(list.Locks[3]->activeSelf());
  EXPECT_TRUE(list.star3Level[0]->activeSelf());
  EXPECT_TRUE(list.star1Level[1]->activeSelf());
  EXPECT_FALSE(list.star2Level[1]->activeSelf());
  // The stored 9.0 minutes and 5.7 seconds show as 09:05: the fraction is cut off, since rounding
  // would give 09:06. A level with no stored time shows zeros.
  EXPECT_EQ(list.bestTime[1]->text(), "09:05");
  EXPECT_EQ(list.bestTime[2]->text(), "00:00");

  panel->transform()
      .Find("Level 4 Button")
      ->gameObject()
      .GetComponent<engine::Button>()
      ->OnPointerClick({});
  // The click on Level 4, index 3, must leave the dialog closed; the same click on Level 3 opens
  // it.
  EXPECT_EQ(engine::GameObject::Find(busdrive::scenes::kSelectDialogName), nullptr) << "locked";
  panel->transform()
      .Find("Level 3 Button")
      ->gameObject()
      .GetComponent<engine::Button>()
      ->OnPointerClick({});
  engine::GameObject* dialog = engine::GameObject::Find(busdrive::scenes::kSelectDialogName);
  ASSERT_NE(dialog, nullptr);
  dialog->transform()
      .Find("Play Button")
      ->gameObject()
      .GetComponent<engine::Button>()
      ->OnPointerClick({});
  // Gives the change of level two frames. Afterwards time must run again, and Manager has to find
  // the new level's object.
  Step(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The button says Level 3 but the stored value is the zero-based index, hence 2.
  EXPECT_EQ(PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelID)), 2);
  ASSERT_NE(Manager(), nullptr);
  EXPECT_EQ(Manager()->gameObject().name(), "Level 3");
}

}  // namespace
}  // namespace scene_tests
