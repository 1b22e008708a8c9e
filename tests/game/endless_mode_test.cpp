/*
 * Checks how endless mode picks the levels it offers and what state it leaves the scene in,
 * without the picker. Tests describe their levels as EndlessEntry values, BuildEndlessScene stores
 * a mode and builds them, and the first Step lets the controller start. Offered then reads the
 * result back from the active objects instead of asking the controller, so the tests judge what a
 * player would see. Play counts and the selected level carry over between calls to
 * PlayInfiniteMode and steer the next offer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/rigidbody.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace {

using namespace testing_support;
using Korvane::Utils::PlayerPrefsUtil;

/// One endless level of a test scene: its group and the stops it runs between.
struct EndlessEntry {
  std::size_t group;
  const char* name;
  // Start and end are indexes into the fixture's stops. The start has to lie in the entry's own
  // group, because that is where the level is offered.
  std::size_t start;
  std::size_t end;
};

// Stops: 0 A and 1 B form group 0, 2 C and 3 D group 1.
constexpr EndlessEntry kEndlessA{0, "EndlessA", 0, 2};
// All four levels cross between the groups: this one starts at stop 1 in group 0 and ends at stop
// 3 in group 1.
constexpr EndlessEntry kEndlessB{0, "EndlessB", 1, 3};
constexpr EndlessEntry kEndlessC{1, "EndlessC", 3, 1};
constexpr EndlessEntry kEndlessD{1, "EndlessD", 2, 0};

class EndlessModeTest : public BusLevelTest {
 protected:
  /// The scene with `entries` as its endless levels and the mode `stored` in the save.
  void BuildEndlessScene(const std::vector<EndlessEntry>& entries,
                         GameMode stored = GameMode::Infinite, bool withBus = true) {
    PlayerPrefsUtil::SetGameMode(stored);
    BuildScene(withBus);
    // Gives each level its own x, 30 units apart: four entries get -30, -60, -90 and -120.
    float x = -30.0f;
    for (const EndlessEntry& entry : entries) {
      AddEndlessLevel(entry.group, entry.name, entry.start, entry.end, x);
      x -= 30.0f;
    }
  }
  [[nodiscard]] bool Active(const engine::Ref<BusStop>& stop) const {
    return stop->gameObject().activeSelf();
  }
  /// The endless level offered at each group (nullptr for none), read from
  /// what is shown: the active endless level whose start stop is active.
  std::vector<Level*> Offered() {
    std::vector<Level*> offered;
    for (const BusStopContainer& container : controller().stopContainers) {
      Level* shown = nullptr;
      for (const auto& level : container.infiniteLevels) {
        // Both must be active, as a level with a hidden start stop can't be entered. If several
        // levels qualified, the last would win, so the offer test also checks that the group's
        // other levels are inactive.
        if (level->gameObject().activeSelf() && Active(level->start)) shown = level.get();
      }
      // Pushed even when null, so that an index in the result is the index of the group.
      offered.push_back(shown);
    }
    return offered;
  }
};

struct OfferCase {
  const char* name;
  std::vector<EndlessEntry> entries;
  std::vector<const char*> offered;  // per group; nullptr offers nothing
};

class EndlessOfferTest : public EndlessModeTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(EndlessOfferTest, FreshSceneOffersTheFirstEndlessLevelOfEveryGroup) {
  const OfferCase& c = GetParam();
  BuildEndlessScene(c.entries);
  Step();
  EXPECT_EQ(controller().Mode(), GameMode::Infinite);
  EXPECT_EQ(controller().State(), GameState::Starting);
  const std::vector<Level*> offered = Offered();
  // Each case must list one entry per stop container, since `c.offered[group]` is read without a
  // bounds check.
  for (std::size_t group = 0; group < offered.size(); ++group) {
    SCOPED_TRACE(group);
    const BusStopContainer& container = controller().stopContainers[group];
    if (!c.offered[group]) {
      EXPECT_EQ(offered[group], nullptr);
      // A group without a level of its own shows no stop at all, even where a level of the other
      // group ends in it.
      for (const auto& stop : container.stops) EXPECT_FALSE(Active(stop));
      continue;
    }
    ASSERT_NE(offered[group], nullptr);
    EXPECT_EQ(offered[group]->name(), c.offered[group]);
    BusStop& start = *offered[group]->start;
    EXPECT_EQ(start.type, BusStop::BusStopType::Start);
    EXPECT_EQ(start.Level, engine::Ref<Level>(offered[group]));
    EXPECT_TRUE(start.startIcon->activeSelf());
    // Only the offered start stop of the group is shown.
    for (const auto& stop : container.stops) EXPECT_EQ(Active(stop), stop.get() == &start);
    for (const auto& level : container.infiniteLevels) {
      EXPECT_EQ(level->gameObject().activeSelf(), level.get() == offered[group]);
    }
  }
  for (const auto& level : levels) EXPECT_FALSE(level->gameObject().activeSelf());
  for (const auto& route : routes) EXPECT_FALSE(route.container->gameObject().activeSelf());
  for (const auto& parts : endless) EXPECT_FALSE(parts.route.container->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Groups, EndlessOfferTest,
    ::testing::Values(
        OfferCase{
            "BothGroups", {kEndlessA, kEndlessB, kEndlessC, kEndlessD}, {"EndlessA", "EndlessC"}},
        OfferCase{"SecondGroupHasNone", {kEndlessA, kEndlessB}, {"EndlessA", nullptr}},
        OfferCase{"FirstGroupHasNone", {kEndlessD, kEndlessC}, {nullptr, "EndlessD"}}),
    [](const auto& info) { return std::string(info.param.name); });

class StoredModeTest : public EndlessModeTest, public ::testing::WithParamInterface<GameMode> {};

TEST_P(StoredModeTest, EveryModeButLevelsLeadsToEndlessModeAndStoresIt) {
  const GameMode stored = GetParam();
  BuildEndlessScene({kEndlessA}, stored);
  std::vector<GameState> states;
  std::vector<GameMode> modes;
  // Subscribed after building but before the first Step, so the lists catch the events of the
  // scene start.
  const auto stateEvents =
      GameController::OnGameStateChanged.Subscribe([&](GameState s) { states.push_back(s); });
  const auto modeEvents =
      GameController::OnGameModeChanged.Subscribe([&](GameMode m) { modes.push_back(m); });
  Step();
  EXPECT_EQ(controller().Mode(), GameMode::Infinite);
  EXPECT_EQ(controller().PreviousMode, stored);
  EXPECT_EQ(PlayerPrefsUtil::GameMode(), GameMode::Infinite);
  // One event is expected for a stored Infinite as well, so assigning the mode already in place
  // still raises it, and PreviousMode then equals the current mode.
  EXPECT_EQ(modes, std::vector<GameMode>{GameMode::Infinite});
  EXPECT_EQ(states, (std::vector<GameState>{GameState::Starting, GameState::Starting}));
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredModeTest,
                         ::testing::Values(GameMode::FreeRide, GameMode::Infinite),
                         [](const auto& info) {
                           // Names any value other than FreeRide "Infinite", so a third mode in
                           // the list needs a name of its own here to keep the test names unique.
                           return std::string(info.param == GameMode::FreeRide ? "FreeRide"
                                                                               : "Infinite");
                         });

TEST_F(EndlessModeTest, VehicleIsDrivableAtOnceWhereItStands) {
  BuildEndlessScene({kEndlessA});
  // Moved before the first Step, so the start meets the bus away from any spawn point and has to
  // leave it there.
  MoveBus({30.0f, 0.0f, 40.0f});
  Step();
  EXPECT_EQ(bus->transform().position(), (engine::Vector3{30.0f, 0.0f, 40.0f}));
  EXPECT_TRUE(car().canControl());
  EXPECT_TRUE(car().engineRunning());  // started at once
  EXPECT_FALSE(controller().timeLimit);
  StepSeconds(2.0f);
  EXPECT_EQ(controller().State(), GameState::Starting);  // the clock never starts by itself
}

TEST_F(EndlessModeTest, WithoutAVehicleOneIsMadeAtTheDefaultSpawnPoint) {
  BuildEndlessScene({kEndlessA}, GameMode::Infinite, /*withBus=*/false);
  // Selects the second template, hence "BusB" below. It has to be set before Step, which creates
  // the vehicle.
  store.SetInt(std::string(Korvane::Utils::PrefKeys::TruckID), 1);
  Step();
  engine::GameObject* created = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->name(), "BusB");
  EXPECT_EQ(created->transform().position(), controller().defaultSpawnPoint.position);
  EXPECT_TRUE(created->GetComponent<engine::CarController>()->canControl());
}

TEST_F(EndlessModeTest, LeastPlayedLevelIsOfferedAndTheSelectedLevelsEndGroupOffersNothing) {
  BuildEndlessScene({kEndlessA, kEndlessB, kEndlessC});
  Step();
  const auto& a = endless[0].level;
  const auto& b = endless[1].level;
  const auto& c = endless[2].level;

  // Selected by hand in place of parking and using the picker. Playing raises the count of A to 1,
  // so group 0 next offers B, which still has 0.
  controller().selectedLevel = a;
  controller().PlayInifiniteLevel();
  ASSERT_EQ(a->PlayedCount, 1);
  controller().PlayInfiniteMode();
  // A ends at stop C of group 1, so group 1 offers nothing this time.
  EXPECT_EQ(Offered(), (std::vector<Level*>{b.get(), nullptr}));

  // With no level selected, no group is held back as an end group, and C returns in group 1.
  controller().selectedLevel = nullptr;
  controller().PlayInfiniteMode();
  EXPECT_EQ(Offered(), (std::vector<Level*>{b.get(), c.get()}));

  // Playing B brings it to 1 as well. A and B now tie at 1, and the earlier entry in the group
  // wins.
  controller().selectedLevel = b;
  controller().PlayInifiniteLevel();
  controller().selectedLevel = nullptr;
  controller().PlayInfiniteMode();
  // Played once each: the first of equals.
  EXPECT_EQ(Offered(), (std::vector<Level*>{a.get(), c.get()}));
}

TEST_F(EndlessModeTest, PlayingWithoutASelectedLevelSaysSoAndChangesNothing) {
  BuildEndlessScene({kEndlessA});
  Step();
  controller().PlayInifiniteLevel();
  EXPECT_TRUE(log.Contains("There is no selected endless level to play"));
  EXPECT_EQ(controller().State(), GameState::Starting);
  // The offer made by the first Step has to survive the refused call.
  EXPECT_TRUE(Active(stops[0].stop));
}

}  // namespace
