#include <gtest/gtest.h>

#include "save/pref_keys.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace {

using namespace testing_support;
namespace PrefKeys = Korvane::Utils::PrefKeys;

/// Level 1 running: the passenger has boarded and the route is driven, so
/// the end stop (stops[2]) only waits for the bus to park.
class ParkingTest : public BusLevelTest {
 protected:
  void SetUp() override {
    BuildScene();
    StartAndBoard();
  }
  const StopParts& endStop() { return stops[2]; }
  bool CountingDown() {
    return Shown(hub().timerCount) && endStop().bay->material()->color() == engine::Color::green();
  }
};

struct ParkingCase {
  const char* name;
  engine::Vector3 offset;
  bool parked;
  bool withFrontMarker = true;
};

class SixVolumeTest : public ParkingTest, public ::testing::WithParamInterface<ParkingCase> {};

// Parked means the body in the four corner volumes and the markers in the
// front and back volumes; without its front marker in the front volume a bus
// never counts down, however much of its body is in the bay.
TEST_P(SixVolumeTest, OnlyAFullyParkedBusStartsTheCountDown) {
  if (!GetParam().withFrontMarker) bus->transform().Find("Front")->gameObject().SetActive(false);
  DriveRoute(routes[0]);
  ParkIn(endStop(), GetParam().offset);
  StepSeconds(0.5f);
  EXPECT_EQ(CountingDown(), GetParam().parked);
  StepSeconds(3.0f);
  EXPECT_EQ(controller().State(), GetParam().parked ? GameState::Finished : GameState::Started);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, SixVolumeTest,
    ::testing::Values(ParkingCase{"InTheBay", engine::Vector3{0.0f}, true},
                      ParkingCase{"FrontMarkerOutside", {0.0f, 0.0f, -1.0f}, false},
                      ParkingCase{"BackMarkerOutside", {0.0f, 0.0f, 1.0f}, false},
                      ParkingCase{"BesideTheBay", {1.0f, 0.0f, 0.0f}, false},
                      ParkingCase{"FrontMarkerMissing", engine::Vector3{0.0f}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParkingTest, CountDownEndsTheLevelAboutThreeSecondsAfterParking) {
  DriveRoute(routes[0]);
  ParkIn(endStop());
  StepSeconds(2.8f);
  EXPECT_EQ(controller().State(), GameState::Started);
  EXPECT_EQ(CountDownText(), "1");
  StepSeconds(0.4f);
  EXPECT_EQ(controller().State(), GameState::Finished);
  EXPECT_FALSE(Shown(hub().timerCount));
  EXPECT_FALSE(Shown(hub().timeDown));
  EXPECT_TRUE(Shown(hub().finishSuccess));
  EXPECT_EQ(wallet().Coins(), 600);
  EXPECT_EQ(store.GetInt(std::string(PrefKeys::TotalPassed)), 1);
  EXPECT_EQ(endStop().bay->material()->color(), engine::Color::white());
}

// Leaving a volume while the level runs cancels the count-down; parking
// again starts a fresh one.
TEST_F(ParkingTest, LeavingAVolumeCancelsTheCountDown) {
  DriveRoute(routes[0]);
  ParkIn(endStop());
  StepSeconds(1.5f);
  ASSERT_TRUE(CountingDown());
  ASSERT_EQ(CountDownText(), "2");

  ParkIn(endStop(), {1.0f, 0.0f, 0.0f});  // the left corners are left
  Step();
  EXPECT_EQ(endStop().bay->material()->color(), engine::Color::white());
  EXPECT_EQ(CountDownText(), "3");
  EXPECT_FALSE(Shown(hub().timerCount));
  StepSeconds(3.0f);
  EXPECT_EQ(controller().State(), GameState::Started);

  ParkIn(endStop());
  StepSeconds(2.8f);
  EXPECT_EQ(controller().State(), GameState::Started);
  StepSeconds(0.4f);
  EXPECT_EQ(controller().State(), GameState::Finished);
}

// With a route point missed, the end stop warns (once the level message's
// cool-down is over) and waits; passing the point and parking again finishes.
TEST_F(ParkingTest, IncompleteRouteWarnsInsteadOfCountingDown) {
  DriveRoute(routes[0], /*skip=*/1);
  ParkIn(endStop());
  StepSeconds(5.0f);
  EXPECT_EQ(InfoText(), kRouteWarning);
  EXPECT_TRUE(Shown(hub().minimapIndicatior));
  EXPECT_FALSE(CountingDown());
  EXPECT_EQ(controller().State(), GameState::Started);

  MoveBus(routes[0].points[1]->transform().position());
  ParkIn(endStop());
  StepSeconds(3.2f);
  EXPECT_EQ(controller().State(), GameState::Finished);
}

// The warning repeats every frame while the bus stands there; the info box
// lets it through once per cool-down.
TEST_F(ParkingTest, RouteWarningReturnsOncePerCoolDown) {
  DriveRoute(routes[0], /*skip=*/0);
  ParkIn(endStop());
  ASSERT_TRUE(StepUntil([&] { return InfoText() == kRouteWarning; }, 6.0f));
  hub().infoBox->gameObject().SetActive(false);  // the player closes it
  StepSeconds(4.8f);
  EXPECT_FALSE(hub().infoBox->gameObject().activeSelf());
  StepSeconds(0.4f);
  EXPECT_TRUE(hub().infoBox->gameObject().activeSelf());
  EXPECT_EQ(InfoText(), kRouteWarning);
}

TEST_F(ParkingTest, StartStopIsGoneOnceThePassengerHasBoarded) {
  // After boarding the start stop is gone; parking where it stood does nothing.
  ParkIn(stops[0]);
  StepSeconds(4.0f);
  EXPECT_FALSE(stops[0].stop->gameObject().activeSelf());
  EXPECT_EQ(controller().State(), GameState::Started);
  EXPECT_FALSE(Shown(hub().timerCount));
}

TEST_F(ParkingTest, ParkingAtAnotherLevelsStopDoesNothing) {
  DriveRoute(routes[0]);
  ParkIn(stops[1]);  // hidden: it belongs to level 2
  StepSeconds(4.0f);
  EXPECT_EQ(controller().State(), GameState::Started);
}

}  // namespace
