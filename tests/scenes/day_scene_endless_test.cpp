/*
 * Plays endless mode on the real scene, from a fresh start in free drive to an offered stop, the
 * level picker and the result of a level. The tests that need an offer call DriveToPicker first,
 * since the selected level and the picker's texts are read only after the picker has opened. From
 * there Close hands the bus back to the autopilot, while Play starts the level. Waiting is done in
 * game time with a limit, so a stuck bus ends in a failed assertion that carries the log's
 * problems.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/headless_day_scene.hpp"
#include "economy/coin_controller.hpp"
#include "game/bus_stop.hpp"
#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "game/waypoint.hpp"
#include "map/pick_level_ui.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "save/pref_keys.hpp"
#include "scenes/picker_builder.hpp"
#include "tests/scenes/day_scene_fixture.hpp"
#include "ui/ui_controller.hpp"

namespace scene_tests {
namespace {

using Korvane::Game::BusStop;
using Korvane::Game::GameController;
using Korvane::Game::Level;
using GameState = GameController::GameState;

// Balance expected before any level pays. The result check adds the level's coins to it, so
// nothing else may pay or charge during the run.
constexpr int kStartingCoins = 500;
// Longer than the way by the roads to any offered stop takes.
constexpr float kFreeDriveSeconds = 120.0f;

// Needs a loaded scene, because the instance is dereferenced at once.
Korvane::UI::UIController& Hub() { return *Korvane::UI::UIController::Instance(); }

Korvane::UI::PickLevelUI& Picker() {
  return *Hub().playLevel->GetComponent<Korvane::UI::PickLevelUI>();
}

// Searches from the picker's own transform, so a button of the same name on another screen is not
// taken.
engine::RectTransform& PickerButton(const char* name) {
  engine::Transform* button = Hub().playLevel->transform().Find(name);
  EXPECT_NE(button, nullptr) << name;
  return *button->gameObject().GetComponent<engine::RectTransform>();
}

// A plain function, so RunUntil can take it directly as its condition.
bool PickerShown() { return Hub().playLevel->activeSelf(); }

/// Endless mode on the real scene with an autopilot that knows the town's roads.
class DaySceneEndlessTest : public DaySceneTest {
 protected:
  /// Loads endless mode and lets the autopilot drive until the level picker
  /// opens (a fatal failure when it does not).
  void DriveToPicker(int truck = 0) {
    // A fatal assertion leaves only the function it stands in. The wrapper makes this one return
    // too, so no autopilot is added to a scene that failed to load.
    ASSERT_NO_FATAL_FAILURE(LoadEndless(truck));
    // No route is active in free drive, so the autopilot is given the town to find its way by.
    busdrive::AddAutopilot(engine(), ShippedData().town);
    ASSERT_TRUE(session->RunUntil(PickerShown, kFreeDriveSeconds)) << Problems();
  }
};

// Checks the state before anyone drives: the offers, the hidden routes and the bus at its spawn,
// ready to go.
TEST_F(DaySceneEndlessTest, AFreshStartOffersTheFirstEndlessLevelOfEveryGroupAndNoRoute) {
  ASSERT_NO_FATAL_FAILURE(LoadEndless());
  const GameController& controller = Controller();
  EXPECT_EQ(controller.Mode(), GameController::GameMode::Infinite);
  EXPECT_EQ(controller.State(), GameState::Starting);
  for (const auto& container : controller.stopContainers) {
    // Names the group in failure messages by the parent object of its stops.
    SCOPED_TRACE(container.stops.front()->transform().parent()->gameObject().name());
    ASSERT_FALSE(container.infiniteLevels.empty());
    const Level& first = *container.infiniteLevels.front();
    for (const auto& stop : container.stops) {
      SCOPED_TRACE(stop->gameObject().name());
      // One stop per group may be visible: the start of the group's first endless level. The
      // others must hide both the stop and its icon.
      const bool offered = stop == first.start;
      EXPECT_EQ(stop->gameObject().activeSelf(), offered);
      EXPECT_EQ(stop->startIcon->activeSelf(), offered);
    }
    // The link has to run both ways, from the level to its start stop and from that stop back to
    // the level.
    EXPECT_EQ(first.start->Level.get(), &first);
    EXPECT_EQ(first.start->type, BusStop::BusStopType::Start);
  }
  // The true argument includes inactive objects; without it hidden routes would not be found and
  // the loop would prove nothing.
  for (const auto* route : engine().FindObjectsOfType<Korvane::Game::WaypointsContainer>(true)) {
    EXPECT_FALSE(route->gameObject().activeSelf()) << route->gameObject().name();
  }
  const auto* bus = engine::CarController::currentPlayerVehicle();
  ASSERT_NE(bus, nullptr);
  const engine::Vector2 spawn = ShippedData().defaultSpawn.position;
  const engine::Vector3 at = bus->transform().position();
  // The spawn is a point on the ground plane, so its second coordinate is compared with the world
  // z and the height is left out.
  EXPECT_LT(glm::length(engine::Vector2{at.x, at.z} - spawn), 0.1f);
  EXPECT_TRUE(bus->canControl());
  EXPECT_TRUE(bus->engineRunning()) << "the player drives at once";
  EXPECT_FALSE(PickerShown());
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneEndlessTest, ParkedInTheNearestOfferedStopThePickerShowsItsOfferAndRoute) {
  ASSERT_NO_FATAL_FAILURE(DriveToPicker());
  const GameController& controller = Controller();
  ASSERT_TRUE(controller.selectedLevel);
  const Level& level = *controller.selectedLevel;
  EXPECT_EQ(level.start->gameObject().name(), "Station Southbound")
      << "the nearest by the roads from where the bus starts";
  // 120 coins, 13 waypoints of 25 m, one minute.
  EXPECT_EQ(Picker().costText->text(), "$ 120");
  EXPECT_EQ(Picker().distanceText->text(), "325 m");
  // Minutes and seconds are written without padding, so one minute and no seconds reads 1:0 and
  // not 1:00.
  EXPECT_EQ(Picker().timerText->text(), "1:0");
  EXPECT_TRUE(Hub().pauseOverlay->activeSelf());

  const auto* bus = engine::CarController::currentPlayerVehicle();
  EXPECT_TRUE(bus->rigidbody()->isKinematic()) << "frozen while the offer is shown";
  EXPECT_FALSE(bus->canControl());
  EXPECT_FALSE(bus->engineRunning());

  // Inactive routes are included here as well, so a second route left on and a missing selected
  // route both fail.
  for (const auto* route : engine().FindObjectsOfType<Korvane::Game::WaypointsContainer>(true)) {
    EXPECT_EQ(route->gameObject().activeSelf(), route == level.path.get())
        << route->gameObject().name();
  }
  const engine::Camera& view = *Picker().wholeCamera;
  EXPECT_TRUE(view.isActiveAndEnabled()) << "the picker's map view renders while it is open";
  EXPECT_TRUE(view.orthographic());
  EXPECT_FLOAT_EQ(view.transform().position().y, ShippedData().picker.height);
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneEndlessTest, CloseGivesTheBusBackAndTheAutopilotTakesAnotherOffer) {
  ASSERT_NO_FATAL_FAILURE(DriveToPicker());
  // Taken before the tap, so the next offer can be compared with the stop that was turned down.
  const engine::Ref<BusStop> declined = Controller().selectedLevel->start;
  Tap(PickerButton(busdrive::scenes::kPickerCloseButton));

  EXPECT_FALSE(PickerShown());
  EXPECT_FALSE(Hub().pauseOverlay->activeSelf());
  EXPECT_FALSE(Picker().wholeCamera->gameObject().activeSelf()) << "a closed map renders nothing";
  EXPECT_FALSE(declined->gameObject().activeSelf()) << "hidden so the bus can drive away";
  const auto* bus = engine::CarController::currentPlayerVehicle();
  EXPECT_TRUE(bus->canControl());
  EXPECT_FALSE(bus->rigidbody()->isKinematic());

  // The autopilot is still attached and drives on once control is back, so no second setup is
  // needed.
  ASSERT_TRUE(session->RunUntil(PickerShown, kFreeDriveSeconds)) << Problems();
  // Reopening at the declined stop would also satisfy the wait above; this tells the two apart.
  EXPECT_NE(Controller().selectedLevel->start, declined);
  EXPECT_EQ(Problems(), "");
}

// The parameter is the truck number that is stored before loading.
class DaySceneEndlessLevelTest : public DaySceneEndlessTest,
                                 public ::testing::WithParamInterface<int> {};

// From the free drive through the picker's play button to the result, all on the real scene.
TEST_P(DaySceneEndlessLevelTest, TheAutopilotFinishesTheLevelStartedWithPlay) {
  ASSERT_NO_FATAL_FAILURE(DriveToPicker(GetParam()));
  GameController& controller = Controller();
  // Bound to the level object now, so the later checks use the level that was started, whatever is
  // selected by then.
  const Level& level = *controller.selectedLevel;
  Tap(PickerButton(busdrive::scenes::kPickerPlayButton));

  EXPECT_FALSE(PickerShown());
  EXPECT_FALSE(Hub().pauseOverlay->activeSelf());
  EXPECT_EQ(controller.State(), GameState::Started);
  // The play is counted at the start, before the result is known.
  EXPECT_EQ(level.PlayedCount, 1);
  // In seconds: a level of one minute and no seconds gives 60, and the wait below then lasts at
  // most 80.
  const float limit = level.minutes * 60.0f + level.seconds;
  // Waits for either outcome, so a lost level shows up at once as a wrong state and not as a
  // timeout.
  ASSERT_TRUE(session->RunUntil(
      [&] {
        return controller.State() == GameState::Finished || controller.State() == GameState::Failed;
      },
      limit + 20.0f))
      << "neither finished nor failed";
  EXPECT_EQ(controller.State(), GameState::Finished);
  EXPECT_EQ(Korvane::Controllers::CoinController::Instance()->Coins(),
            kStartingCoins + level.coins);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(Korvane::Utils::PrefKeys::TotalPassed)))
      << "an endless level keeps no records";
  EXPECT_EQ(Problems(), "");
}

// The suffix turns the parameters into the readable test names Truck0 and Truck1.
INSTANTIATE_TEST_SUITE_P(DayScene, DaySceneEndlessLevelTest, ::testing::Values(0, 1),
                         [](const auto& info) { return "Truck" + std::to_string(info.param); });

}  // namespace
}  // namespace scene_tests
