/*
 * Checks how waypoints are passed, coloured, reset, validated and looked up. The tests put the bus
 * or a small tagged probe into a waypoint's volume, let the engine step, and read IsPassed and the
 * marker's colour. The first route is the shown one and the second is hidden, which matters for
 * the utility functions because they reach only what is shown.
 */
#include <gtest/gtest.h>

#include "game/waypoint_util.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace {

using namespace testing_support;
using Korvane::Game::WaypointUtil;

/// Level 1 loaded: its route is the only one shown.
class WaypointTest : public BusLevelTest {
 protected:
  void SetUp() override {
    BuildScene();
    Step();
  }
  Waypoint& first() { return *routes[0].points[0]; }
  // Needs a marker that still has its MeshRenderer; the result of GetComponent is used without a
  // check.
  static engine::Color MarkerColor(const Waypoint& waypoint) {
    return waypoint.point->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color();
  }
  /// A small body tagged `tag` put into `waypoint`'s volume.
  void Probe(const Waypoint& waypoint, const std::string& tag) {
    // Tag, body, collider and position are all set within one build, so the waypoint never meets a
    // half-made probe at the origin.
    engine.Build([&] {
      engine::GameObject& probe = scene().CreateGameObject("Probe");
      probe.SetTag(tag);
      // Kinematic, so gravity cannot pull the probe out of the volume before the overlap is
      // reported.
      probe.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
      probe.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.5f});
      probe.transform().SetPosition(waypoint.transform().position());
    });
    Step();
  }
};

struct TagCase {
  const char* tag;
  bool passes;
};

class WaypointTagTest : public WaypointTest, public ::testing::WithParamInterface<TagCase> {};

// Only the vehicle body passes a point; its markers do not.
TEST_P(WaypointTagTest, OnlyThePlayersBodyPassesAPoint) {
  Probe(first(), GetParam().tag);
  EXPECT_EQ(first().IsPassed, GetParam().passes);
  EXPECT_EQ(MarkerColor(first()), GetParam().passes ? kPassedColor : engine::Color::white());
}

// The tag doubles as the test's name, so a new case needs a unique tag made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Tags, WaypointTagTest,
                         ::testing::Values(TagCase{"Player", true}, TagCase{"Front", false},
                                           TagCase{"Back", false}, TagCase{"Untagged", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(WaypointTest, PassingRecoloursOnlyThatMarker) {
  EXPECT_EQ(MarkerColor(first()), engine::Color::white());
  MoveBus(first().transform().position());
  EXPECT_EQ(MarkerColor(first()), kPassedColor);
  // The second marker staying white shows that passing a point does not change a colour shared by
  // the markers.
  EXPECT_EQ(MarkerColor(*routes[0].points[1]), engine::Color::white());
  EXPECT_FALSE(routes[0].points[1]->IsPassed);
}

TEST_F(WaypointTest, SignsAreNeverPassed) {
  MoveBus(routes[0].sign->transform().position());
  EXPECT_FALSE(routes[0].sign->IsPassed);
}

// A waypoint carries a marker object for more than one type, and its type decides which is active:
// point for a route point, forward for this sign.
TEST_F(WaypointTest, OnlyTheMarkerOfTheTypeIsShown) {
  EXPECT_TRUE(first().point->activeSelf());
  EXPECT_FALSE(first().forward->activeSelf());
  EXPECT_FALSE(routes[0].sign->point->activeSelf());
  EXPECT_TRUE(routes[0].sign->forward->activeSelf());
}

TEST_F(WaypointTest, ShowingTheRouteAgainResetsIt) {
  MoveBus(first().transform().position());
  // Without a passed point to begin with, the reset below would hold even if showing the route did
  // nothing.
  ASSERT_TRUE(first().IsPassed);
  routes[0].container->gameObject().SetActive(false);
  routes[0].container->gameObject().SetActive(true);
  EXPECT_FALSE(first().IsPassed);
  EXPECT_EQ(MarkerColor(first()), engine::Color::white());
}

TEST_F(WaypointTest, WaypointWithoutAMarkerRendererStillCounts) {
  engine::DestroyImmediate(*first().point->GetComponent<engine::MeshRenderer>());
  // Setup runs again so that the waypoint works from the marker as it now is, without a renderer.
  // Passing must not depend on having something to recolour.
  first().Setup();
  MoveBus(first().transform().position());
  EXPECT_TRUE(first().IsPassed);
}

// A waypoint in a bus stop is expected to be a Start or End, and an intersected one a Point. error
// is the exact text logged when flag and type disagree.
struct AuthoringCase {
  const char* name;
  bool isInBusStop;
  bool isIntersected;
  Waypoint::WaypointType type;
  const char* error;  // or nullptr
};

class WaypointAuthoringTest : public WaypointTest,
                              public ::testing::WithParamInterface<AuthoringCase> {};

// Authoring faults are logged; the waypoint works as its type says.
TEST_P(WaypointAuthoringTest, TypeFaultsAreLoggedOnly) {
  const AuthoringCase& c = GetParam();
  first().isInBusStop = c.isInBusStop;
  first().isIntersected = c.isIntersected;
  first().type = c.type;
  // Cleared just before Setup so that only its own errors are compared, not messages from building
  // the scene.
  log.Clear();
  first().Setup();
  const auto errors = log.Texts(engine::LogLevel::Error);
  if (c.error) {
    EXPECT_EQ(errors, std::vector<std::string>{c.error});
  } else {
    EXPECT_TRUE(errors.empty());
  }
  MoveBus(first().transform().position());
  // Only the type counts here. A Point in a bus stop logs an error and can still be passed, while
  // a Start there logs nothing and cannot.
  EXPECT_EQ(first().IsPassed, c.type == Waypoint::WaypointType::Point);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, WaypointAuthoringTest,
    ::testing::Values(
        AuthoringCase{"PointInABusStop", true, false, Waypoint::WaypointType::Point,
                      "This waypoint's type is must be Start or End"},
        AuthoringCase{"StartInABusStop", true, false, Waypoint::WaypointType::Start, nullptr},
        AuthoringCase{"IntersectedSign", false, true, Waypoint::WaypointType::End,
                      "This waypoint's type is must be Point"},
        AuthoringCase{"IntersectedPoint", false, true, Waypoint::WaypointType::Point, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaypointTest, ContainerListsItsWaypointsInHierarchyOrder) {
  const auto& listed = routes[0].container->waypoints;
  // Three points and then the sign, which is why the sign is expected at index 3.
  ASSERT_EQ(listed.size(), 4u);
  for (std::size_t i = 0; i < routes[0].points.size(); ++i)
    EXPECT_EQ(listed[i], routes[0].points[i]);
  EXPECT_EQ(listed[3], routes[0].sign);
}

TEST_F(WaypointTest, UtilityReachesOnlyTheShownRoutes) {
  EXPECT_EQ(WaypointUtil::GetAllContainers().size(), 1u);
  EXPECT_EQ(WaypointUtil::GetContainer(first()), routes[0].container.get());
  EXPECT_EQ(WaypointUtil::GetContainer(*routes[1].points[0]), nullptr);  // hidden route

  // Waypoints hidden one by one can be shown again this way, because their container is still
  // active and can be found.
  WaypointUtil::ActivateAllWaypointsInScene(false);
  EXPECT_FALSE(first().gameObject().activeSelf());
  WaypointUtil::ActivateAllWaypointsInScene(true);
  EXPECT_TRUE(first().gameObject().activeSelf());

  // Hiding the containers cannot be undone through the utility: the second call finds none to
  // show. Code that hides a route has to keep its own reference to it.
  WaypointUtil::ActivateAllWaypointContainersInScene(false);
  EXPECT_FALSE(routes[0].container->gameObject().activeSelf());
  WaypointUtil::ActivateAllWaypointContainersInScene(true);  // hidden ones are not found
  EXPECT_FALSE(routes[0].container->gameObject().activeSelf());
}

TEST_F(WaypointTest, ShowPathsShowsOnlyThatLevelsRoute) {
  // The level can show its route even though that route's container is hidden, which the utility
  // could not do.
  levels[1]->ShowPaths();
  EXPECT_FALSE(routes[0].container->gameObject().activeSelf());
  EXPECT_TRUE(routes[1].container->gameObject().activeSelf());
}

}  // namespace
