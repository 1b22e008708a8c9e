/*
 * Checks what the player sees and can press in the real scene: the order of the screens, the star
 * pictures, the result texts, the speedometer, the route arrow and the pause menu. A test either
 * loads the scene and looks at it at once, or calls Board to wait until the level runs. It then
 * changes the controller, the bus or the camera directly, or taps a button, and steps some frames
 * before it reads the interface, as the readouts follow the state frame by frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/waypoint.hpp"
#include "platform/app/screen.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "scenes/hud_readouts.hpp"
#include "tests/scenes/day_scene_fixture.hpp"
#include "ui/ui_controller.hpp"

namespace scene_tests {
namespace {

using Korvane::Game::GameController;
using Korvane::UI::UIController;
using GameState = GameController::GameState;

/// The HUD of the real scene: its screens, pictures and readouts.
class DaySceneHudTest : public DaySceneTest {
 protected:
  // Returns with the level running; boarding has to end within ten seconds. Wrap it in
  // ASSERT_NO_FATAL_FAILURE, or the test goes on after a failed load.
  void Board() {
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_TRUE(
        session->RunUntil([] { return Controller().State() == GameState::Started; }, 10.0f));
  }
  void StepSeconds(float seconds) {
    // Adding a half before the cut rounds to the nearest frame count, so a quotient of 11.9999
    // gives 12 frames and not 11.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5f); ++frame) {
      engine().Tick(kFrame);
    }
  }
  static UIController& Hub() { return *UIController::Instance(); }
  engine::RectTransform& Rect(const char* name) {
    engine::GameObject* object = engine().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<engine::RectTransform>();
  }
  /// The object called `name` under `root`, active or not.
  static engine::GameObject* Under(engine::GameObject& root, const std::string& name) {
    // Depth first: a child is compared before its own children, and its whole branch is searched
    // before the next sibling. With duplicate names the first one met wins.
    for (engine::Transform* child : root.transform().children()) {
      if (child->gameObject().name() == name) return &child->gameObject();
      if (engine::GameObject* found = Under(child->gameObject(), name)) return found;
    }
    return nullptr;
  }
  // An empty reference counts as not shown, and so does an object whose parent is switched off.
  static bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
  }
  /// Where the graphic of the object called `name` under `root` comes in the drawing order.
  static std::size_t DrawnAt(engine::GameObject& root, const std::string& name) {
    const engine::GameObject* object = Under(root, name);
    // The position in this list is the drawing position: a higher index is drawn later and so lies
    // on top.
    const std::vector<engine::Graphic*> drawn = engine::GraphicsInDrawingOrder();
    const auto found = std::find_if(drawn.begin(), drawn.end(), [object](engine::Graphic* g) {
      return &g->gameObject() == object;
    });
    EXPECT_NE(found, drawn.end()) << name << " is not drawn";
    return static_cast<std::size_t>(found - drawn.begin());
  }
};

TEST_F(DaySceneHudTest, AResultScreenTakesEveryClickMeantForTheHudAndMapBelowIt) {
  ASSERT_NO_FATAL_FAILURE(Board());
  // Searched through the HUD's children because the closed minimap is inactive.
  engine::GameObject& minimap = *Under(*engine().Find("HUD"), "Minimap");
  // Without a screen over it the map icon opens the minimap.
  Tap(Rect("Map Icon"));
  ASSERT_TRUE(minimap.activeSelf());
  // Closed again, so that if it is open at the end, a tap made under the result screen must have
  // opened it.
  minimap.SetActive(false);

  // Ends the level directly; no driving is needed to bring up the success screen.
  Controller().FinishGame();
  StepSeconds(0.2f);
  ASSERT_TRUE(Shown(Hub().finishSuccess));
  Tap(Rect("Map Icon"));
  Tap(Rect("Pause Button"));
  StepSeconds(0.2f);
  EXPECT_FALSE(minimap.activeSelf()) << "the map icon under the success screen took a click";
  EXPECT_FALSE(engine().Find("Pause Menu")) << "the pause button took a click";
  EXPECT_TRUE(Shown(Hub().finishSuccess));
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneHudTest, ScreensDrawOverTheLevelPickerWhichDrawsOverTheMinimap) {
  ASSERT_NO_FATAL_FAILURE(Load());
  engine::GameObject& hud = *engine().Find("HUD");
  engine::GameObject& minimap = *Under(hud, "Minimap");
  // The minimap, the picker and the failure screen are all switched on together, so that their
  // graphics appear in one drawing list and can be compared.
  minimap.SetActive(true);
  Hub().ShowPlayLevel(true);
  Hub().ShowFinishFailed(true);
  engine().Tick(kFrame);
  const std::size_t map = DrawnAt(hud, "Zoom In Button");
  engine::GameObject& picker = *Hub().playLevel;
  const std::size_t pickerBackdrop = DrawnAt(picker, "Backdrop");
  const std::size_t pickerButton = DrawnAt(picker, "Play Button");
  const std::size_t failureBackdrop = DrawnAt(*Hub().finishFailed, "Backdrop");
  // The map's button must come before the picker's backdrop, and the picker's button before the
  // failure backdrop. Comparing a front element with the next backdrop shows that the upper screen
  // covers the controls below.
  EXPECT_LT(map, pickerBackdrop);
  EXPECT_LT(pickerButton, failureBackdrop);
}

TEST_F(DaySceneHudTest, EachStarPanelShowsItsStarsAsGoldStarsAndTheRestAsOutlines) {
  ASSERT_NO_FATAL_FAILURE(Load());
  // Ordered by stars, so the panel for a given number earned is at that number minus one.
  const engine::Ref<engine::GameObject> panels[] = {
      Hub().finishSuccess1Star, Hub().finishSuccess2Star, Hub().finishSuccess3Star};
  for (int earned = 1; earned <= 3; ++earned) {
    SCOPED_TRACE(earned);
    std::vector<std::string> pictures;
    for (const engine::Image* image :
         panels[earned - 1]->GetComponentsInChildren<engine::Image>(/*includeInactive=*/true)) {
      ASSERT_TRUE(image->sprite());
      pictures.push_back(image->sprite()->name());
    }
    std::vector<std::string> expected(3, "Empty Star");
    // Overwrites the first entries: two stars earned give Star, Star, Empty Star. The comparison
    // also fixes the order and that there are exactly three pictures.
    std::fill_n(expected.begin(), earned, "Star");
    EXPECT_EQ(pictures, expected);
    // A star is a shape: clear corners, a solid middle.
    const auto& texture =
        *panels[earned - 1]->GetComponentInChildren<engine::Image>(true)->sprite()->texture();
    // Alpha is compared exactly: fully clear in the corner and fully solid in the centre, which a
    // plain filled square would fail.
    EXPECT_EQ(texture.GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(texture.GetPixel(texture.width() / 2, texture.height() / 2).a, 1.0f);
  }
}

TEST_F(DaySceneHudTest, TheResultScreensTellTheCoinsEarnedAndTheTimeLeft) {
  ASSERT_NO_FATAL_FAILURE(Board());
  Controller().minutes = 1.0f;
  // The fraction is there to show that seconds are cut and not rounded: 7.6 has to read 07, padded
  // to two digits.
  Controller().seconds = 7.6f;
  Controller().FinishGame();
  StepSeconds(0.1f);
  const int coins = Controller().selectedLevel->coins;
  EXPECT_EQ(Under(*Hub().finishSuccess, "Summary")->GetComponent<engine::Text>()->text(),
            "+" + std::to_string(coins) + " $ earned\n01:07 left");

  // The success screen is put away by hand before the same scene plays the level again.
  Hub().ShowFinishSuccess(false);
  Controller().RestartGame();
  ASSERT_TRUE(session->RunUntil([] { return Controller().State() == GameState::Started; }, 10.0f));
  // An empty clock makes the running level fail within the two seconds allowed below, and the
  // summary must then read 00:00.
  Controller().minutes = 0.0f;
  Controller().seconds = 0.0f;
  ASSERT_TRUE(session->RunUntil([] { return Controller().State() == GameState::Failed; }, 2.0f));
  EXPECT_EQ(Under(*Hub().finishFailed, "Summary")->GetComponent<engine::Text>()->text(),
            "00:00 left");
}

TEST_F(DaySceneHudTest, TheSpeedometerShowsTheBusSpeedInWholeKilometresAnHour) {
  ASSERT_NO_FATAL_FAILURE(Board());
  engine::CarController& bus = *engine::CarController::currentPlayerVehicle();
  const engine::Text& speed = *engine().Find("Speed")->GetComponent<engine::Text>();
  engine().Tick(kFrame);
  EXPECT_EQ(speed.text(), "0");
  bus.SetThrottle(1.0f);
  // Waits for a clear speed, so the readout is also tested away from zero.
  ASSERT_TRUE(session->RunUntil([&bus] { return bus.speed() > 20.0f; }, 20.0f));
  engine().Tick(kFrame);
  // The expected text is rounded to the nearest whole number, so 20.6 reads 21 and 20.4 reads 20.
  EXPECT_EQ(speed.text(), std::to_string(std::lround(bus.speed())));
}

TEST_F(DaySceneHudTest, TheRouteArrowPointsAtTheNextPointNotYetPassedWithinTheScreen) {
  ASSERT_NO_FATAL_FAILURE(Load());
  // The arrow starts inactive, so it is looked up through the HUD's children.
  engine::GameObject& arrow = *Under(*engine().Find("HUD"), "Route Arrow");
  EXPECT_FALSE(arrow.activeSelf()) << "no arrow before the level runs";
  ASSERT_TRUE(session->RunUntil([] { return Controller().State() == GameState::Started; }, 10.0f));
  engine().Tick(kFrame);
  const Korvane::Game::Waypoint* next = busdrive::scenes::RouteArrow::NextPoint();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->type, Korvane::Game::Waypoint::WaypointType::Point);
  EXPECT_FALSE(next->IsPassed);
  ASSERT_TRUE(arrow.activeSelf());

  // Wherever the point lies, behind the camera too, the arrow stays on the screen.
  engine::Camera& eye = *engine::Camera::main();
  // Quarter turns put the point ahead, to the sides and behind the camera, whichever way the
  // camera faced at first.
  const float turns[] = {0.0f, 90.0f, 180.0f, 270.0f};
  for (const float turn : turns) {
    SCOPED_TRACE(turn);
    eye.transform().SetRotation(engine::Euler(0.0f, turn, 0.0f));
    engine::CarCamera* follow = eye.GetComponent<engine::CarCamera>();
    // The following camera has to be off before the tick, or it could turn the view back before
    // the arrow is placed.
    if (follow) follow->SetEnabled(false);
    engine().Tick(kFrame);
    const auto corners = arrow.GetComponent<engine::RectTransform>()->GetWorldCorners();
    for (const engine::Vector3& corner : corners) {
      // The corners are tested and not the centre, so no part of the arrow may stick out over an
      // edge.
      EXPECT_GE(corner.x, 0.0f);
      EXPECT_GE(corner.y, 0.0f);
      EXPECT_LE(corner.x, static_cast<float>(engine::Screen::width()));
      EXPECT_LE(corner.y, static_cast<float>(engine::Screen::height()));
    }
  }
  // Setting the flags stands for driving the route: with no point left to aim at, the arrow must
  // hide.
  for (const auto& point : Controller().selectedLevel->path->waypoints) point->IsPassed = true;
  engine().Tick(kFrame);
  EXPECT_FALSE(arrow.activeSelf()) << "every point passed";
}

TEST_F(DaySceneHudTest, ThePauseMenuRetriesTheLevelOrExitsToTheGarage) {
  ASSERT_NO_FATAL_FAILURE(Board());
  // Lets the clock run down first; without this the comparison after the retry could not tell a
  // fresh clock from a kept one.
  StepSeconds(2.0f);
  // Time left in seconds, with the minutes folded in: 1 minute and 58 seconds give 118.
  const float started = Controller().seconds + Controller().minutes * 60.0f;
  Tap(Rect("Pause Button"));
  ASSERT_NE(engine().Find("Pause Menu"), nullptr);
  Tap(Rect("Retry Button"));
  EXPECT_EQ(engine().Find("Pause Menu"), nullptr);
  // Game time has to run at full speed again, or the restarted level would stay paused.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Controller().State(), GameState::Starting) << "the level starts again";
  ASSERT_TRUE(session->RunUntil([] { return Controller().State() == GameState::Started; }, 10.0f));
  EXPECT_GT(Controller().seconds + Controller().minutes * 60.0f, started) << "a full clock again";

  // Exit loads a scene by this name, so one with a single object is registered for it to find.
  engine().RegisterScene("Garage", [](engine::Scene& scene) { scene.CreateGameObject("Stand"); });
  Tap(Rect("Pause Button"));
  Tap(Rect("Exit Button"));
  // One more frame after the tap, so that the change of scene has taken place before the active
  // scene is read.
  engine().Tick(kFrame);
  EXPECT_EQ(engine().activeScene().name(), "Garage");
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace scene_tests
