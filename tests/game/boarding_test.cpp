/*
 * Steps a small bus scene in Levels mode through its start and checks what is in place before and
 * after the passenger boards. The parameterized test drives the clock past the boarding moment
 * twice, once with the bus far away and once with it parked in the start stop, and expects the
 * same outcome. The remaining tests take a single Step after BuildScene and read what the start
 * has prepared: active level, stops, route, bus and passengers.
 */
#include <gtest/gtest.h>

#include "tests/support/bus_level_fixture.hpp"

namespace {

using namespace testing_support;

struct BoardingCase {
  // Becomes the suffix of the generated test name, so it must be unique among the cases and hold
  // characters that GoogleTest accepts there.
  const char* name;
  bool parkedInStartStop;
};

class BoardingTest : public BusLevelTest, public ::testing::WithParamInterface<BoardingCase> {};

// In Levels mode the start stop's volumes are ignored while the level starts:
// the passenger boards three seconds after the level loads, wherever the bus is.
TEST_P(BoardingTest, PassengerBoardsThreeSecondsAfterTheLevelLoads) {
  BuildScene();
  Step();
  ASSERT_EQ(controller().State(), GameState::Starting);
  if (GetParam().parkedInStartStop) ParkIn(stops[0]);

  // The checks bracket the boarding: 2.8 s falls short of three seconds, and 2.8 + 0.4 = 3.2 s
  // lies past them, so the exact frame doesn't matter.
  StepSeconds(2.8f);
  EXPECT_EQ(controller().State(), GameState::Starting);
  EXPECT_FALSE(controller().timeLimit);
  EXPECT_FALSE(car().canControl());
  EXPECT_TRUE(Shown(hub().timerCount));

  StepSeconds(0.4f);
  EXPECT_EQ(controller().State(), GameState::Started);
  EXPECT_TRUE(controller().timeLimit);
  EXPECT_TRUE(car().canControl());
  // Either engine state passes, because the start-up may still be in progress at this point.
  EXPECT_TRUE(car().engineStarting() || car().engineRunning());
  EXPECT_EQ(InfoText(), kLevelMessage);
  EXPECT_TRUE(Shown(hub().minimapIndicatior));
  EXPECT_TRUE(Shown(hub().timeDown));
  EXPECT_FALSE(Shown(hub().timerCount));
  EXPECT_FALSE(stops[0].stop->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(WhereverTheBusStands, BoardingTest,
                         ::testing::Values(BoardingCase{"FarAway", false},
                                           BoardingCase{"ParkedInTheStartStop", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class LevelSetupTest : public BusLevelTest {};

TEST_F(LevelSetupTest, LoadingPreparesOnlyTheActiveLevel) {
  BuildScene();
  Step();
  EXPECT_TRUE(levels[0]->gameObject().activeSelf());
  EXPECT_FALSE(levels[1]->gameObject().activeSelf());
  EXPECT_TRUE(stops[0].stop->gameObject().activeSelf());   // start of level 1
  EXPECT_TRUE(stops[2].stop->gameObject().activeSelf());   // end of level 1
  EXPECT_FALSE(stops[1].stop->gameObject().activeSelf());  // level 2's stops
  EXPECT_FALSE(stops[3].stop->gameObject().activeSelf());
  EXPECT_EQ(stops[0].stop->type, BusStop::BusStopType::Start);
  EXPECT_EQ(stops[2].stop->type, BusStop::BusStopType::End);
  EXPECT_EQ(stops[2].stop->Level, levels[0]);
  EXPECT_TRUE(routes[0].container->gameObject().activeSelf());
  EXPECT_FALSE(routes[1].container->gameObject().activeSelf());
  EXPECT_EQ(controller().selectedLevel, levels[0]);
  EXPECT_EQ(bus->transform().position(), levels[0]->spawnPoint.position);
  // Physics already acts on the bus although the player can't drive it yet.
  EXPECT_FALSE(car().rigidbody()->isKinematic());
  EXPECT_FALSE(car().canControl());
  EXPECT_EQ(controller().minutes, 9.0f);
  EXPECT_EQ(controller().seconds, 59.0f);
}

TEST_F(LevelSetupTest, StopGroupsNumberTheirStops) {
  BuildScene();
  Step();
  // The index is that of the group, not of the stop within it: stops 0 and 1 both read 0, stops 2
  // and 3 both read 1.
  EXPECT_EQ(stops[0].stop->ContainerIndex, 0);
  EXPECT_EQ(stops[1].stop->ContainerIndex, 0);
  EXPECT_EQ(stops[2].stop->ContainerIndex, 1);
  EXPECT_EQ(stops[3].stop->ContainerIndex, 1);
}

TEST_F(LevelSetupTest, WaitingPassengersCelebrateUntilTheLevelRuns) {
  BuildScene();
  Step();
  for (const auto& passenger : stops[0].passengers) {
    EXPECT_TRUE(passenger->clip() == "celebration2" || passenger->clip() == "celebration3")
        << passenger->clip();
  }
  EXPECT_FALSE(Shown(stops[0].startIcon));  // icons mark offered stops of endless mode only
}

}  // namespace
