/*
 * Checks the level picker in two settings: inside a full bus scene, and alone on a screen for its
 * map view. In the scene, a level is selected on the game controller and the hub shows the panel;
 * opening it writes the offer's texts and freezes the vehicle until the picker is closed. The view
 * tests give the panel only a camera and gesture input, and count gesture events to work out how
 * far a drag pans.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/gesture_target.hpp"
#include "map/pick_level_ui.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "save/player_prefs_util.hpp"
#include "tests/map/map_fixture.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace {

using namespace testing_support;
using engine::Vector2;
using engine::Vector3;
using Korvane::UI::GestureTarget;
using Korvane::Utils::PlayerPrefsUtil;

/// Endless mode with one endless level at group 0 and the level picker.
class PickLevelTest : public BusLevelTest {
 protected:
  void BuildPickerScene(int waypoints = 3) {
    // Stored before BuildScene, so that the scene is built with endless mode already chosen.
    PlayerPrefsUtil::SetGameMode(GameMode::Infinite);
    BuildScene();
    AddEndlessLevel(0, "Endless", 0, 2, -30.0f, waypoints);
    AddPicker();
    Step();
  }
  Level& level() { return *endless[0].level; }
  /// What a parked vehicle in the offered stop does: select and show.
  void Offer() {
    // Selected before the panel is shown, because opening reads the level at that moment. Tests
    // that change the level's values do so before calling Offer.
    controller().selectedLevel = endless[0].level;
    hub().ShowPauseOverlay(true);
    hub().ShowPlayLevel(true);
  }
  [[nodiscard]] std::vector<std::string> Texts() {
    return {picker->costText->text(), picker->distanceText->text(), picker->timerText->text()};
  }
};

struct OfferTextCase {
  const char* name;
  int coins;
  int waypoints;
  float minutes;
  float seconds;
  std::vector<std::string> texts;  // cost, distance, time
};

class PickLevelTextTest : public PickLevelTest,
                          public ::testing::WithParamInterface<OfferTextCase> {};

TEST_P(PickLevelTextTest, ShowsRewardDistanceAndTime) {
  const OfferTextCase& c = GetParam();
  BuildPickerScene(c.waypoints);
  level().coins = c.coins;
  level().minutes = c.minutes;
  level().seconds = c.seconds;
  // Every waypoint counts, although the route is still hidden.
  ASSERT_FALSE(endless[0].route.container->gameObject().activeSelf());
  Offer();
  EXPECT_EQ(Texts(), c.texts);
}

// Each waypoint is worth 25 m, so 40 give 1000 m, 3 give 75 m and none gives 0 m. Minutes and
// seconds are written as whole numbers without padding: 2 and 5 read 2:5.
INSTANTIATE_TEST_SUITE_P(
    Levels, PickLevelTextTest,
    ::testing::Values(
        OfferTextCase{
            "HundredCoinsFortyPointsThreeMinutes", 100, 40, 3.0f, 0.0f, {"$ 100", "1000 m", "3:0"}},
        OfferTextCase{"NoWaypoints", 250, 0, 9.0f, 59.0f, {"$ 250", "0 m", "9:59"}},
        OfferTextCase{"NoLeadingZeros", 1500, 3, 2.0f, 5.0f, {"$ 1500", "75 m", "2:5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickLevelTest, OpeningFreezesTheVehicleUntilClosed) {
  BuildPickerScene();
  ASSERT_TRUE(car().canControl());
  Offer();
  EXPECT_TRUE(car().rigidbody()->isKinematic());
  EXPECT_FALSE(car().canControl());
  EXPECT_FALSE(car().engineRunning() || car().engineStarting());
  // A second of frames shows that the freeze lasts and that no later update of the vehicle undoes
  // it.
  StepSeconds(1.0f);
  EXPECT_TRUE(car().rigidbody()->isKinematic());
  EXPECT_FALSE(car().canControl());

  picker->Close();
  EXPECT_TRUE(Shown(hub().playLevel));  // the scene's controls hide the panel
  EXPECT_FALSE(car().rigidbody()->isKinematic());
  EXPECT_TRUE(car().canControl());
  // Opening stopped the engine, so closing has to start it again; right after Close it is
  // starting.
  EXPECT_TRUE(car().engineStarting());
}

TEST_F(PickLevelTest, ShowingAnOpenPanelAgainKeepsItsTexts) {
  BuildPickerScene();
  Offer();
  const std::vector<std::string> shown = Texts();
  // If the second Offer wrote the texts again, the cost would now read $ 7.
  level().coins = 7;
  Offer();
  EXPECT_EQ(Texts(), shown);
}

// Offer is not used here, since it would select a level. The panel must report the lack of one and
// skip the freeze, or the player would be held with nothing to accept.
TEST_F(PickLevelTest, WithoutASelectedLevelItSaysSoAndLeavesTheVehicleAlone) {
  BuildPickerScene();
  hub().ShowPlayLevel(true);
  EXPECT_TRUE(log.Contains("The level picker has no selected level to offer"));
  EXPECT_TRUE(car().canControl());
  EXPECT_FALSE(car().rigidbody()->isKinematic());
}

// ---------------------------------------------------------------------------
// Its map view

/// The picker alone on a screen: its view's drag area on the right half,
/// its camera and its gesture input; no game controller.
class PickLevelViewTest : public MapTest {
 protected:
  PickLevelViewTest() {
    engine.Build([&] {
      BuildGestureInput();
      engine::GameObject& view = Create("WholeCamera");
      view.transform().SetPosition({0.0f, 400.0f, 0.0f});
      camera = &view.AddComponent<engine::Camera>();
      engine::RectTransform& panel = AddRect("PickLevel", root(), {0.0f, 0.0f}, {800.0f, 600.0f});
      target = &AddImage("View", panel, {200.0f, 0.0f}, {400.0f, 600.0f})
                    .gameObject()
                    .AddComponent<GestureTarget>();
      picker = &panel.gameObject().AddComponent<Korvane::UI::PickLevelUI>();
      picker->wholeCamera = camera;
      picker->target = target;
      picker->fingerTracker = tracker;
      picker->recognizer = recognizer;
      // Built hidden, so that each test decides when the panel opens.
      panel.gameObject().SetActive(false);
    });
    Step();
  }
  engine::Ref<engine::Camera> camera;
  engine::Ref<GestureTarget> target;
  engine::Ref<Korvane::UI::PickLevelUI> picker;
};

TEST_F(PickLevelViewTest, PansItsCameraWhileOpenAndWritesNothing) {
  picker->gameObject().SetActive(true);
  ASSERT_TRUE(log.Contains("The level picker has no selected level to offer"));
  // Opening wrote the message checked above. It is cleared so that the check after the drag sees
  // only what the drag writes.
  log.Clear();
  int moves = 0;
  const engine::Connection counting =
      engine::GestureEvents::OnGesture.Subscribe([&](const engine::Gesture& g) {
        moves += g.state != engine::GestureRecognitionState::Ended;
      });

  Drag({600.0f, 300.0f}, {600.0f, 200.0f}, /*holdFrames=*/2);
  ASSERT_GT(moves, 0);
  // Dragging down pans towards negative z by 2 for each counted event: four events would give -8.
  // Height and x stay as built.
  EXPECT_EQ(camera->transform().position(),
            (Vector3{0.0f, 400.0f, -2.0f * static_cast<float>(moves)}));
  EXPECT_TRUE(log.entries().empty());

  // Once the panel is closed, a drag to the right must leave x alone, though it starts on the same
  // spot as before.
  picker->gameObject().SetActive(false);
  const Vector3 before = camera->transform().position();
  Drag({600.0f, 300.0f}, {700.0f, 300.0f}, 2);
  EXPECT_EQ(camera->transform().position(), before);
}

}  // namespace
