/*
 * Checks the built-in day scene for what makes it playable, such as pay that rises from level to
 * level and bays that every bus fits. These tests share one loaded copy and find a level's route
 * by its name. The last two tests leave that scene alone and check the geometry of routes and bays
 * on small data made by hand.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "scenes/bay_layout.hpp"
#include "scenes/day_scene_loader.hpp"
#include "scenes/route_layout.hpp"

namespace {

using busdrive::scenes::DaySceneData;
using busdrive::scenes::LevelData;
using busdrive::scenes::RouteData;

// Loads the scene on the first call and returns the same copy from then on, so references into it,
// such as those from RouteOf, hold for the whole run.
const DaySceneData& Shipped() {
  static const DaySceneData data = *busdrive::scenes::LoadBuiltInDayScene().data;
  return data;
}

const RouteData& RouteOf(const LevelData& level) {
  for (const RouteData& route : Shipped().routes) {
    if (route.name == level.route) return route;
  }
  // A level that names a route the scene lacks ends the test with that name, as there is nothing
  // to return a reference to.
  throw std::logic_error("no route " + level.route);
}

float RouteLength(const RouteData& route) {
  float length = 0.0f;
  // Starts at the second point and adds each straight leg: (0, 0), (0, 30), (20, 30) gives 30 + 20
  // = 50. Fewer than two points give 0.
  for (std::size_t i = 1; i < route.path.size(); ++i) {
    length += glm::length(route.path[i] - route.path[i - 1]);
  }
  return length;
}

float TimeLimit(const LevelData& level) { return level.minutes * 60.0f + level.seconds; }

TEST(ShippedDayScene, HasAtLeastFourStopGroupsOfTwoStops) {
  EXPECT_GE(Shipped().stopGroups.size(), 4u);
  for (const auto& group : Shipped().stopGroups) {
    SCOPED_TRACE(group.name);
    EXPECT_EQ(group.stops.size(), 2u);
  }
}

TEST(ShippedDayScene, EveryLevelRouteHasTenToFortyCheckpoints) {
  for (const auto* levels : {&Shipped().levels, &Shipped().endlessLevels}) {
    for (const LevelData& level : *levels) {
      SCOPED_TRACE(level.route);
      const int checkpoints = busdrive::scenes::CountCheckpoints(RouteOf(level));
      EXPECT_GE(checkpoints, 10);
      EXPECT_LE(checkpoints, 40);
    }
  }
}

TEST(ShippedDayScene, LaterNumberedLevelsPayMoreAndGiveLessTimePerMetre) {
  const auto& levels = Shipped().levels;
  ASSERT_GE(levels.size(), 5u);
  for (std::size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    EXPECT_GT(levels[i].coins, levels[i - 1].coins);
    // Compares seconds per metre, so a longer limit can still be the harder one: 120 s for 600 m
    // is 0.2, tighter than 100 s for 400 m at 0.25.
    EXPECT_LT(TimeLimit(levels[i]) / RouteLength(RouteOf(levels[i])),
              TimeLimit(levels[i - 1]) / RouteLength(RouteOf(levels[i - 1])));
  }
}

TEST(ShippedDayScene, EveryGroupOffersEndlessLevelsAndOneOffersTwo) {
  std::map<std::string, int> offered;
  for (const LevelData& level : Shipped().endlessLevels) ++offered[level.group];
  int most = 0;
  for (const auto& group : Shipped().stopGroups) {
    SCOPED_TRACE(group.name);
    // A group without endless levels is not in the map; the lookup adds it with 0, and the check
    // fails.
    EXPECT_GE(offered[group.name], 1);
    most = std::max(most, offered[group.name]);
  }
  EXPECT_GE(most, 2);
}

TEST(ShippedDayScene, EveryBusCanParkInTheBays) {
  ASSERT_GE(Shipped().buses.size(), 2u);
  for (const auto& bus : Shipped().buses) {
    SCOPED_TRACE(bus.templateName);
    const auto slack = busdrive::scenes::SlackOf(Shipped().bay, bus);
    EXPECT_GE(slack.along, busdrive::scenes::kMinParkingSlack);
    EXPECT_GE(slack.across, busdrive::scenes::kMinParkingSlack);
  }
}

TEST(RouteLayout, LaysCheckpointsInsideTheLegsAndArrowsOnTheCorners) {
  RouteData route;
  route.path = {{0, 0}, {0, 30}, {20, 30}};
  route.checkpointSpacing = 10;
  using Type = Korvane::Game::Waypoint::WaypointType;
  const auto laid = busdrive::scenes::LayOutRoute(route);
  std::vector<std::pair<Type, engine::Vector2>> got;
  for (const auto& waypoint : laid) got.emplace_back(waypoint.type, waypoint.position);
  // Points start half a spacing into each leg: 5, 15 and 25 on the leg of 30, then 5 and 15 on the
  // leg of 20. The corner between them gets the arrow.
  const std::vector<std::pair<Type, engine::Vector2>> expected = {
      {Type::Start, {0, 0}},   {Type::Point, {0, 5}},    {Type::Point, {0, 15}},
      {Type::Point, {0, 25}},  {Type::Forward, {0, 30}}, {Type::Point, {5, 30}},
      {Type::Point, {15, 30}}, {Type::End, {20, 30}},
  };
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(laid.front().isInBusStop);
  EXPECT_TRUE(laid.back().isInBusStop);
  EXPECT_FLOAT_EQ(laid[1].heading, 0.0f);
  // Index 5 is the first point after the corner. Headings count from +y towards +x, so a leg along
  // +x has 90.
  EXPECT_FLOAT_EQ(laid[5].heading, 90.0f);
}

TEST(BayLayout, ABusOfTheBaysLengthHasTheMostRoomToPark) {
  const busdrive::scenes::BayData bay;
  busdrive::scenes::BusData bus;
  bus.bodySize = {bay.width, 2.8f, bay.length};
  const float fitted = busdrive::scenes::SlackOf(bay, bus).along;
  EXPECT_GE(fitted, busdrive::scenes::kMinParkingSlack);
  // Tried on both sides, since a shorter bus must lose room just as a longer one does.
  for (float difference : {-1.0f, 1.0f}) {
    bus.bodySize.z = bay.length + difference;
    EXPECT_LT(busdrive::scenes::SlackOf(bay, bus).along, fitted) << difference;
  }
  bus.bodySize.z = bay.length + 5.0f;
  EXPECT_LT(busdrive::scenes::SlackOf(bay, bus).along, 0.0f) << "markers beyond the end volumes";
  // The fitting length is put back, so that only the ground clearance can make the slack negative.
  bus.bodySize.z = bay.length;
  bus.groundClearance = bay.volumeHeight + 0.1f;
  EXPECT_LT(busdrive::scenes::SlackOf(bay, bus).along, 0.0f) << "volumes below the body";
}

}  // namespace
