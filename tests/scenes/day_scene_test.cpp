/*
 * Checks that the built Day_Scene matches the data it was made from: levels, stop groups, buses,
 * interface panels, camera, stops and checkpoints. The fixture loads the scene, optionally with a
 * level number and a stored vehicle number, and the tests compare the live objects with
 * ShippedData or with fixed expectations. Searches often include inactive objects, since a loaded
 * level hides the stops and routes it does not use. The last test does without the fixture: it
 * sets up an engine of its own to see what faulty data leads to.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "economy/coin_controller.hpp"
#include "game/bus_stop.hpp"
#include "game/bus_stop_trigger_item.hpp"
#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "game/waypoint.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "scenes/day_scene.hpp"
#include "tests/scenes/day_scene_fixture.hpp"
#include "ui/info_box.hpp"
#include "ui/ui_controller.hpp"

namespace scene_tests {
namespace {

using Korvane::Game::BusStop;
using Korvane::Game::BusStopTriggerItem;
using Korvane::Game::GameController;
using Korvane::Game::Level;
using Korvane::Game::Waypoint;

TEST_F(DaySceneTest, HoldsTheLevelsStopGroupsAndBusesOfItsData) {
  ASSERT_NO_FATAL_FAILURE(Load());
  const GameController& controller = Controller();
  EXPECT_EQ(controller.levels.size(), ShippedData().levels.size());
  ASSERT_EQ(controller.stopContainers.size(), ShippedData().stopGroups.size());
  // The endless levels are spread over the stop groups, so they are added up and compared with the
  // flat list in the data. A level put in no group, or in two, would change the sum.
  std::size_t endless = 0;
  for (const auto& container : controller.stopContainers) {
    EXPECT_EQ(container.stops.size(), 2u);
    endless += container.infiniteLevels.size();
    for (const auto& level : container.infiniteLevels) {
      ASSERT_TRUE(level);
      EXPECT_EQ(level->type, Korvane::Game::LevelType::Inifinte);
    }
  }
  EXPECT_EQ(endless, ShippedData().endlessLevels.size());
  EXPECT_EQ(controller.vehicles, (std::vector<std::string>{"City Bus", "Coach"}));
  // The controller knows its buses only by name, so each name must also be a registered template.
  for (const std::string& name : controller.vehicles) EXPECT_TRUE(engine().HasTemplate(name));
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneTest, CreatesTheWalletAndTheHubBeforeTheController) {
  ASSERT_NO_FATAL_FAILURE(Load());
  const auto* wallet = Korvane::Controllers::CoinController::Instance();
  const auto* hub = Korvane::UI::UIController::Instance();
  ASSERT_NE(wallet, nullptr);
  ASSERT_NE(hub, nullptr);
  // A smaller number means created earlier. The order of wallet and hub between themselves is left
  // open.
  const auto order = Controller().gameObject().creationOrder();
  EXPECT_LT(wallet->gameObject().creationOrder(), order);
  EXPECT_LT(hub->gameObject().creationOrder(), order);
  ASSERT_TRUE(wallet->coinsText);
  EXPECT_EQ(wallet->coinsText->text(), "500 $") << "the starting balance, shown at start";
}

TEST_F(DaySceneTest, TheHubHasEveryPanelWithOnlyTheGaugesShownBeforeBoarding) {
  ASSERT_NO_FATAL_FAILURE(Load());
  const auto& hub = *Korvane::UI::UIController::Instance();
  // The table holds references to the hub's own members, which live in the scene and so outlast
  // the table. The name is there for the failure trace.
  const struct {
    const char* name;
    const engine::Ref<engine::GameObject>& panel;
  } panels[] = {
      {"success screen", hub.finishSuccess},
      {"1 star", hub.finishSuccess1Star},
      {"2 stars", hub.finishSuccess2Star},
      {"3 stars", hub.finishSuccess3Star},
      {"failure screen", hub.finishFailed},
      {"clock panel", hub.timeDown},
      {"count-down panel", hub.timerCount},
      {"pause overlay", hub.pauseOverlay},
      {"service panel", hub.buyGas},
      {"fuel indicator", hub.fuelIndicatior},
      {"minimap indicator", hub.minimapIndicatior},
      {"level picker", hub.playLevel},
  };
  for (const auto& [name, panel] : panels) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(panel);
    // The boarding count-down runs from the first frame; everything else waits.
    EXPECT_EQ(panel->activeSelf(), panel == hub.timerCount);
  }
  ASSERT_TRUE(hub.infoBox);
  EXPECT_FALSE(hub.infoBox->gameObject().activeSelf());
  EXPECT_TRUE(hub.timerText && hub.countDownText);
  ASSERT_TRUE(hub.fuelFilledImage && hub.damageFilledImage);
  // The whole chain of parents must be active for a gauge to be seen. The fuel gauge is therefore
  // separate from the fuel indicator, which the loop above found switched off.
  EXPECT_TRUE(hub.fuelFilledImage->gameObject().activeInHierarchy());
  EXPECT_TRUE(hub.damageFilledImage->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(hub.infoBoxCoolDownTime, ShippedData().infoBoxCoolDownTime);
}

TEST_F(DaySceneTest, HasAMainCameraFollowingTheBusAndSunlight) {
  ASSERT_NO_FATAL_FAILURE(Load());
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->GetComponent<engine::CarCamera>(), nullptr);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), ShippedData().camera.fieldOfView);
  const auto* sun = engine().FindObjectOfType<engine::Light>();
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->type(), engine::LightType::Directional);
}

// Pairs the vehicle number in the save with the name of the bus it should bring.
struct BusCase {
  int truck;
  const char* name;
};

// GoogleTest calls this to print a parameter in its messages; without it the struct would appear
// as raw bytes.
void PrintTo(const BusCase& test, std::ostream* out) { *out << test.name; }

class DaySceneBusTest : public DaySceneTest, public ::testing::WithParamInterface<BusCase> {};

TEST_P(DaySceneBusTest, TheStoredVehicleNumberPicksTheBusWithItsThreeTaggedColliders) {
  ASSERT_NO_FATAL_FAILURE(Load(1, GetParam().truck));
  engine::GameObject* bus = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->name(), GetParam().name);
  const auto* car = bus->GetComponent<engine::CarController>();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(engine::CarController::currentPlayerVehicle(), car);
  const auto* body = bus->GetComponent<engine::BoxCollider>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->isTrigger()) << "the body is solid";
  // The solid body and these two markers are separate colliders. The markers must be triggers, so
  // that they detect a stop's volumes without bumping into things, and must hang under the bus so
  // that they move with it.
  for (const char* tag : {"Front", "Back"}) {
    SCOPED_TRACE(tag);
    engine::GameObject* marker = engine::GameObject::FindWithTag(tag);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->transform().IsChildOf(bus->transform()));
    const auto* box = marker->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
  }
  const engine::Vector3 front = engine::GameObject::FindWithTag("Front")->transform().position();
  const engine::Vector3 back = engine::GameObject::FindWithTag("Back")->transform().position();
  // The dot product measures the gap along the bus's own heading, whichever way it is parked. With
  // the front 6 m ahead of the centre and the back 6 m behind it, this gives 12; swapped markers
  // would give -12.
  EXPECT_GT(glm::dot(front - back, bus->transform().forward()), 10.0f) << "front ahead of back";
}

INSTANTIATE_TEST_SUITE_P(Buses, DaySceneBusTest,
                         ::testing::Values(BusCase{0, "City Bus"}, BusCase{1, "Coach"}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // number is used ("Truck0", "Truck1") and not the bus name with its
                           // space.
                           return "Truck" + std::to_string(info.param.truck);
                         });

TEST_F(DaySceneTest, ALoadedLevelShowsOnlyItsStopsAndRouteWithTheBusAtItsSpawnPoint) {
  ASSERT_NO_FATAL_FAILURE(Load(3));
  const GameController& controller = Controller();
  // Levels are numbered from 1 and stored from 0, so level 3 is entry 2, here and in the shipped
  // data below.
  const Level& level = *controller.levels[2];
  EXPECT_EQ(controller.selectedLevel.get(), &level);
  for (const auto& container : controller.stopContainers) {
    for (const auto& stop : container.stops) {
      SCOPED_TRACE(stop->gameObject().name());
      // Only the two stops the level drives between stay active, even if their groups hold others.
      const bool ofLevel = stop == level.start || stop == level.end;
      EXPECT_EQ(stop->gameObject().activeSelf(), ofLevel);
    }
  }
  // Passing true brings in the inactive routes as well; without it the ones that should be hidden
  // would never be checked.
  for (const auto* route : engine().FindObjectsOfType<Korvane::Game::WaypointsContainer>(true)) {
    SCOPED_TRACE(route->gameObject().name());
    EXPECT_EQ(route->gameObject().activeSelf(), route == level.path.get());
  }
  // Positions in the data are flat pairs, so their y is the scene's z. The height is set to 0 on
  // both sides, because the bus rests at a height of its own.
  const engine::Vector3 spawn{ShippedData().levels[2].spawn.position.x, 0.0f,
                              ShippedData().levels[2].spawn.position.y};
  const engine::Vector3 at = engine::GameObject::FindWithTag("Player")->transform().position();
  EXPECT_LT(glm::length(engine::Vector3{at.x, 0.0f, at.z} - spawn), 0.1f);
}

TEST_F(DaySceneTest, EveryStopHasSixVolumesOfItsOwnAndABayOfItsOwnColour) {
  ASSERT_NO_FATAL_FAILURE(Load());
  // Material addresses are collected, not colours. Two bays sharing one material object would
  // collapse into one entry, and recolouring one would recolour the other.
  std::set<const engine::Material*> bays;
  for (const auto* stop : engine().FindObjectsOfType<BusStop>(true)) {
    SCOPED_TRACE(stop->gameObject().name());
    std::set<BusStopTriggerItem::BusStopTriggerType> kinds;
    for (const auto* item : stop->gameObject().GetComponentsInChildren<BusStopTriggerItem>(true)) {
      EXPECT_EQ(item->busStop.get(), stop);
      const auto* volume = item->GetComponent<engine::BoxCollider>();
      ASSERT_NE(volume, nullptr);
      EXPECT_TRUE(volume->isTrigger());
      kinds.insert(item->triggerType);
    }
    // A set drops duplicates, so six entries mean six different kinds and not merely six volumes.
    EXPECT_EQ(kinds.size(), 6u);
    ASSERT_TRUE(stop->parkRenderer);
    bays.insert(stop->parkRenderer->sharedMaterial().get());
    EXPECT_TRUE(stop->passengers && stop->startIcon);
  }
  EXPECT_EQ(bays.size(), 12u) << "a green bay never colours another";
}

TEST_F(DaySceneTest, CheckpointsAreThePointWaypointsWithVolumes) {
  ASSERT_NO_FATAL_FAILURE(Load());
  for (const auto* waypoint : engine().FindObjectsOfType<Waypoint>(true)) {
    // The comparison works both ways: a Point waypoint must have a volume, and a waypoint of
    // another type must have none.
    const bool point = waypoint->type == Waypoint::WaypointType::Point;
    const auto* volume = waypoint->GetComponent<engine::BoxCollider>();
    EXPECT_EQ(volume != nullptr, point);
    if (volume) {
      EXPECT_TRUE(volume->isTrigger());
    }
  }
}

TEST(DaySceneData, AFileWithAFaultBuildsAnEmptySceneAndLogsEveryFault) {
  const engine::QuietConsole quiet;
  // Console and log capture are set up before the engine, so they see what it logs from the first
  // load on, and are destroyed after it.
  engine::LogCapture log;
  engine::Engine engine;
  // The scene gets a function that yields its data. This one returns a text whose only entry has
  // the wrong type, so the missing sections add faults of their own.
  busdrive::scenes::RegisterDayScene(
      engine, [] { return busdrive::scenes::LoadDaySceneData(R"({"town": 1})", "broken.json"); });
  engine.LoadScene(busdrive::scenes::kDaySceneName);
  engine.Tick(0.02f);
  // The load itself still succeeds: the scene becomes active under its name but holds no objects.
  EXPECT_EQ(engine.activeScene().name(), busdrive::scenes::kDaySceneName);
  EXPECT_EQ(engine.activeScene().objectCount(), 0u);
  const auto errors = log.Texts(engine::LogLevel::Error);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), "broken.json: town: must be an object, not the number 1");
  // The last line is a summary and not a fault, hence the minus one. With nine errors logged it
  // must speak of eight faults.
  EXPECT_EQ(errors.back(), "Day_Scene was not built: its data has " +
                               std::to_string(errors.size() - 1) + " faults");
}

}  // namespace
}  // namespace scene_tests
