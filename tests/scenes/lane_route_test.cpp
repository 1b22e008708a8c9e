/*
 * Plans routes through the shipped town for a table of start and end poses and compares every
 * corner point and the total length with values worked out by hand. Each row runs as its own test
 * through one shared body. A row without points expects the planner to return no route at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "scenes/lane_route.hpp"
#include "tests/scenes/day_scene_fixture.hpp"

namespace {

using busdrive::scenes::GroundPose;
using engine::Vector2;

struct LaneCase {
  const char* name;
  GroundPose from;
  GroundPose to;
  /// Empty: no way.
  std::vector<Vector2> points;
  float length = 0.0f;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes.
void PrintTo(const LaneCase& test, std::ostream* out) { *out << test.name; }

class LaneRouteTest : public ::testing::TestWithParam<LaneCase> {};

// The shipped town: roads at -150, -50, 50 and 150 both ways, 14 m wide, so
// lanes lie 3.5 m to the right of each centre line.
TEST_P(LaneRouteTest, KeepsToTheLanesAndNeverTurnsRound) {
  const LaneCase& test = GetParam();
  const auto route =
      busdrive::scenes::PlanLaneRoute(scene_tests::ShippedData().town, test.from, test.to);
  // Leaves before the comparisons below, which read the route and would have nothing to read here.
  if (test.points.empty()) {
    EXPECT_FALSE(route.has_value());
    return;
  }
  ASSERT_TRUE(route.has_value());
  // Points must agree in number, order and exact value; the length may differ by float rounding.
  EXPECT_EQ(route->points, test.points);
  EXPECT_FLOAT_EQ(route->length, test.length);
}

// Heading 0 drives towards +y, 90 towards +x. The second row's length is 76.5 up, 93 across and
// 46.5 down, 216 in all.
const LaneCase kLaneCases[] = {
    {"StraightOnAlongTheSameLane",
     {{-46.5f, -30.0f}, 0.0f},
     {{-46.5f, 120.0f}, 0.0f},
     {{-46.5f, -30.0f}, {-46.5f, 120.0f}},
     150.0f},
    {"RightAndRightAgainToTheOtherLaneOfAStreet",
     {{-46.5f, -30.0f}, 0.0f},
     {{46.5f, 0.0f}, 180.0f},
     {{-46.5f, -30.0f}, {-46.5f, 46.5f}, {46.5f, 46.5f}, {46.5f, 0.0f}},
     216.0f},
    {"BehindOnTheSameLaneGoesRoundABlock",
     {{-46.5f, 0.0f}, 0.0f},
     {{-46.5f, -30.0f}, 0.0f},
     {{-46.5f, 0.0f},
      {-46.5f, 46.5f},
      {46.5f, 46.5f},
      {46.5f, -46.5f},
      {-46.5f, -46.5f},
      {-46.5f, -30.0f}},
     342.0f},
    {"LeftTurnCrossesToTheFarLane",
     {{53.5f, 0.0f}, 0.0f},
     {{0.0f, 53.5f}, 270.0f},
     {{53.5f, 0.0f}, {53.5f, 53.5f}, {0.0f, 53.5f}},
     107.0f},
    {"StartInsideACrossingTurnsOnlyAtTheNext",
     {{-46.5f, 48.0f}, 0.0f},
     {{0.0f, 146.5f}, 90.0f},
     {{-46.5f, 48.0f}, {-46.5f, 146.5f}, {0.0f, 146.5f}},
     145.0f},
    {"OffTheRoads", {{-100.0f, 0.0f}, 0.0f}, {{46.5f, 0.0f}, 180.0f}, {}},
    {"NoCrossingAheadBeforeTheEdgeOfTown", {{153.5f, 160.0f}, 0.0f}, {{46.5f, 0.0f}, 180.0f}, {}},
};

INSTANTIATE_TEST_SUITE_P(ShippedTown, LaneRouteTest, ::testing::ValuesIn(kLaneCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
