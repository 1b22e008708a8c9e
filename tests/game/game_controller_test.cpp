/*
 * Exercises the controller behind the levels: its events, its single instance, the level and
 * vehicle it loads from the save, restarting, putting the bus back and flushing preferences. Most
 * tests prepare the save or the scene first and then take one Step, which runs the controller's
 * start, before reading the result from the controller, the scene objects and the log. Values
 * stored after that Step would come too late for the start to use. The restart and GoToStart tests
 * go on with StartAndBoard to reach a running level.
 */
#include <gtest/gtest.h>

#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "tests/support/bus_level_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace testing_support;
using Korvane::Utils::PlayerPrefsUtil;
namespace PrefKeys = Korvane::Utils::PrefKeys;

class GameControllerTest : public BusLevelTest {};

TEST_F(GameControllerTest, SceneStartRaisesStartingTwice) {
  BuildScene();
  std::vector<GameState> raised;
  const auto connection = GameController::OnGameStateChanged.Subscribe(
      [&](GameState state) { raised.push_back(state); });
  Step();
  EXPECT_EQ(raised, (std::vector<GameState>{GameState::Starting, GameState::Starting}));
}

TEST_F(GameControllerTest, EveryAssignmentRaisesItsEvent) {
  BuildScene();
  Step();
  std::vector<GameState> states;
  std::vector<GameMode> modes;
  const auto stateConnection = GameController::OnGameStateChanged.Subscribe([&](GameState state) {
    // Checked inside the handler, because listeners may read the controller while the event is
    // being raised and must find the new state there.
    EXPECT_EQ(controller().State(), state);  // already in place
    states.push_back(state);
  });
  const auto modeConnection =
      GameController::OnGameModeChanged.Subscribe([&](GameMode mode) { modes.push_back(mode); });

  // The state is already Starting after the first Step, so this covers an assignment that changes
  // nothing and still raises its event.
  controller().SetState(GameState::Starting);
  controller().SetState(GameState::Finished);
  controller().SetMode(GameMode::Levels);
  controller().SetMode(GameMode::FreeRide);

  EXPECT_EQ(states, (std::vector<GameState>{GameState::Starting, GameState::Finished}));
  EXPECT_EQ(controller().PreviousState, GameState::Starting);
  EXPECT_EQ(modes, (std::vector<GameMode>{GameMode::Levels, GameMode::FreeRide}));
  // The value before the last assignment, not the mode the scene started with. SetMode also writes
  // the new mode to the save, as the next line checks.
  EXPECT_EQ(controller().PreviousMode, GameMode::Levels);
  EXPECT_EQ(PlayerPrefsUtil::GameMode(), GameMode::FreeRide);
}

TEST_F(GameControllerTest, NewestControllerDestroysTheOlderOnesObject) {
  BuildScene();
  Step();
  // Held as a Ref, which turns false once the object is destroyed; a plain pointer would dangle
  // and couldn't be tested.
  engine::Ref<engine::GameObject> first = &controller().gameObject();
  auto& second = scene().CreateGameObject("Second").AddComponent<GameController>();
  // No Step lies in between, so adding the second controller has to destroy the first object at
  // once.
  EXPECT_FALSE(first);
  EXPECT_EQ(GameController::Instance(), &second);
  engine::DestroyImmediate(second.gameObject());
  EXPECT_EQ(GameController::Instance(), nullptr);
}

TEST_F(GameControllerTest, FirstStartLoadsAndStoresLevelZero) {
  BuildScene();
  // -1 is what the save reports before any level is stored. The start has to replace it with 0 and
  // write that back.
  ASSERT_EQ(PlayerPrefsUtil::ActiveLevel(), -1);
  Step();
  EXPECT_EQ(PlayerPrefsUtil::ActiveLevel(), 0);
  EXPECT_EQ(controller().ActiveLevelNum, 0);
  EXPECT_EQ(controller().selectedLevel, levels[0]);
}

struct ActiveLevelCase {
  const char* name;
  int stored;
  int loaded;
  bool warned;
};

class ActiveLevelTest : public BusLevelTest,
                        public ::testing::WithParamInterface<ActiveLevelCase> {};

// A stored index outside the level list loads the nearest level and warns.
TEST_P(ActiveLevelTest, LoadsTheNearestValidLevel) {
  // Goes through the encrypted setter, as a plain integer under this key would not be in the form
  // this setter writes.
  PlayerPrefsUtil::SetIntEncrypted(PrefKeys::PP_ActiveLevel, GetParam().stored);
  BuildScene();
  Step();
  const int loaded = GetParam().loaded;
  EXPECT_EQ(controller().ActiveLevelNum, loaded);
  EXPECT_EQ(controller().selectedLevel, levels[static_cast<std::size_t>(loaded)]);
  EXPECT_TRUE(levels[static_cast<std::size_t>(loaded)]->gameObject().activeSelf());
  // Counts all warnings, so a valid index must load without a single one and a corrected index
  // must warn exactly once.
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), GetParam().warned ? 1u : 0u);
}

// The scene has levels 0 and 1, so 5 is pulled down to 1 and -4 up to 0, while 1 is used as it
// stands.
INSTANTIATE_TEST_SUITE_P(Stored, ActiveLevelTest,
                         ::testing::Values(ActiveLevelCase{"Valid", 1, 1, false},
                                           ActiveLevelCase{"BeyondTheList", 5, 1, true},
                                           ActiveLevelCase{"Negative", -4, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VehicleCase {
  const char* name;
  int truckId;
  const char* created;
  bool warned;
};

class VehicleTemplateTest : public BusLevelTest,
                            public ::testing::WithParamInterface<VehicleCase> {};

// Without a bus in the scene one is made from the template "TruckID" names;
// a number outside the templates takes the nearest one and warns.
TEST_P(VehicleTemplateTest, CreatesTheSelectedVehicle) {
  store.SetInt(std::string(PrefKeys::TruckID), GetParam().truckId);
  BuildScene(/*withBus=*/false);
  Step();
  // Logged in every case, since it reports the missing bus and not a bad template number.
  EXPECT_TRUE(log.Contains("Player is null"));
  engine::GameObject* created = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->name(), GetParam().created);
  EXPECT_EQ(created->transform().position(), levels[0]->spawnPoint.position);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), GetParam().warned ? 1u : 0u);
  EXPECT_FALSE(log.Contains("Car controller is null!"));
}

// With two templates the valid numbers are 0 and 1: 7 becomes 1 and gives BusB, -3 becomes 0 and
// gives BusA.
INSTANTIATE_TEST_SUITE_P(TruckId, VehicleTemplateTest,
                         ::testing::Values(VehicleCase{"First", 0, "BusA", false},
                                           VehicleCase{"Second", 1, "BusB", false},
                                           VehicleCase{"BeyondTheTemplates", 7, "BusB", true},
                                           VehicleCase{"Negative", -3, "BusA", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, PlayerWithoutCarControllerFallsBackToThePlayerVehicle) {
  BuildScene(/*withBus=*/false);
  engine.Build([&] {
    // Carries the player tag but no car controller. The real bus loses its tag below, so a search
    // by tag can find the prop alone and the controller has to reach the bus another way.
    scene().CreateGameObject("Prop").SetTag("Player");
    bus = &BuildBus(scene(), "Other");
    bus->SetTag("Untagged");
  });
  Step();
  EXPECT_TRUE(log.Contains("Car controller is null!"));
  EXPECT_EQ(bus->transform().position(), levels[0]->spawnPoint.position);
  EXPECT_FALSE(car().canControl());
}

TEST_F(GameControllerTest, RestartReplaysTheLevelAfterAFailure) {
  BuildScene();
  levels[0]->minutes = 0.0f;
  levels[0]->seconds = 1.0f;
  StartAndBoard();
  // The clock starts at boarding with one second, so 1.2 s is enough to run out.
  StepSeconds(1.2f);
  ASSERT_EQ(controller().State(), GameState::Failed);
  controller().RestartGame();
  // A numbered level goes back to Starting and waits for the passenger again, which is why the
  // start stop must be active and StartAndBoard can run a second time.
  EXPECT_EQ(controller().State(), GameState::Starting);
  EXPECT_FALSE(Shown(hub().finishFailed));
  EXPECT_FALSE(Shown(hub().pauseOverlay));
  EXPECT_FALSE(Shown(hub().timeDown));
  EXPECT_EQ(controller().seconds, 1.0f);
  EXPECT_FALSE(controller().timeLimit);
  EXPECT_FALSE(car().rigidbody()->isKinematic());
  EXPECT_TRUE(stops[0].stop->gameObject().activeSelf());
  StartAndBoard();
  EXPECT_TRUE(car().canControl());
}

struct GoToStartCase {
  const char* name;
  GameMode mode;
  GameState state;
  bool toLevelSpawn;
};

class GoToStartTest : public BusLevelTest, public ::testing::WithParamInterface<GoToStartCase> {};

TEST_P(GoToStartTest, PutsTheBusBackAndGivesItBackShortlyAfter) {
  BuildScene();
  StartAndBoard();
  // Mode and state are forced after boarding, so levels[0] is still the selected level in the
  // endless cases too, and its spawn point is the one expected there.
  controller().SetMode(GetParam().mode);
  controller().SetState(GetParam().state);
  // Away from both possible targets, so that staying put can't pass for a return.
  MoveBus({30.0f, 0.0f, 30.0f});

  controller().GoToStart();
  const engine::Vector3 expected = GetParam().toLevelSpawn
                                       ? levels[0]->spawnPoint.position
                                       : controller().defaultSpawnPoint.position;
  EXPECT_EQ(bus->transform().position(), expected);
  EXPECT_TRUE(car().rigidbody()->isKinematic());
  EXPECT_FALSE(car().canControl());
  EXPECT_FALSE(car().engineRunning() || car().engineStarting());

  // Long enough for the bus to be released, yet short enough that the engine is still starting and
  // not already running, which the check below relies on.
  StepSeconds(0.14f);
  EXPECT_FALSE(car().rigidbody()->isKinematic());
  EXPECT_TRUE(car().canControl());
  EXPECT_TRUE(car().engineStarting());
  EXPECT_EQ(controller().State(), GetParam().state);  // the level flow is untouched
}

// In Levels mode the bus goes to the level's spawn point even after a failure. In endless mode it
// does so while a level is Started; before or after one it goes to the default spawn point.
INSTANTIATE_TEST_SUITE_P(
    ModesAndStates, GoToStartTest,
    ::testing::Values(
        GoToStartCase{"LevelRunning", GameMode::Levels, GameState::Started, true},
        GoToStartCase{"LevelFailed", GameMode::Levels, GameState::Failed, true},
        GoToStartCase{"EndlessRunning", GameMode::Infinite, GameState::Started, true},
        GoToStartCase{"EndlessBeforeALevel", GameMode::Infinite, GameState::Starting, false},
        GoToStartCase{"EndlessFinished", GameMode::Infinite, GameState::Finished, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameControllerTest, PauseAndQuitFlushTheStore) {
  TempFolder folder("game-controller");
  // The order of these three matters: locals are destroyed in reverse, so the binding ends before
  // the store it refers to, and the store before its folder. The binding also has to precede
  // BuildScene, so that the scene's writes reach this store.
  engine::PreferenceStore onDisk(folder / engine::kPrefsFileName);
  const engine::PlayerPrefsBinding bound(onDisk);
  BuildScene();
  Step();
  // Opens a new store on the file for every count, so it sees what has reached the disk and not
  // what `onDisk` holds in memory.
  const auto storedKeys = [&] {
    return engine::PreferenceStore(folder / engine::kPrefsFileName).Entries().size();
  };
  ASSERT_EQ(storedKeys(), 0u);
  engine.SendApplicationPause(true);
  EXPECT_EQ(storedKeys(), onDisk.Entries().size());

  // Gives the quit something new to write after the pause has flushed everything.
  PlayerPrefsUtil::SetCoins(42);
  engine.SendApplicationQuit();
  EXPECT_EQ(storedKeys(), onDisk.Entries().size());
  // Equal counts would miss a changed value under an existing key, so the store must also report
  // nothing left to save.
  EXPECT_FALSE(onDisk.HasUnsavedChanges());
}

}  // namespace
