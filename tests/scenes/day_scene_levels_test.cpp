/*
 * Lets the autopilot play the numbered levels of the real scene and checks the result, the
 * records, the coins and the finish screen. While a level runs, the wait condition also samples
 * the bus each time it is evaluated, because the way it stops in the bay can't be seen from the
 * final state. A last test skips the route and puts the bus beyond the bay, to see it back in and
 * still finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/autopilot.hpp"
#include "app/headless_day_scene.hpp"
#include "economy/coin_controller.hpp"
#include "game/bus_stop.hpp"
#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "game/waypoint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "save/pref_keys.hpp"
#include "tests/scenes/day_scene_fixture.hpp"
#include "ui/finish_level.hpp"
#include "ui/ui_controller.hpp"

namespace scene_tests {
namespace {

using Korvane::Game::GameController;
using GameState = GameController::GameState;

// Balance expected before the level pays its coins.
constexpr int kStartingCoins = 500;

struct LevelCase {
  int level;  // 1-based
  int truck;
};

// Found by GoogleTest through the argument's type, so a failing case prints its level and truck
// and not raw bytes.
void PrintTo(const LevelCase& test, std::ostream* out) {
  *out << "level " << test.level << ", truck " << test.truck;
}

class DaySceneLevelTest : public DaySceneTest, public ::testing::WithParamInterface<LevelCase> {};

// The real scene, driven by the autopilot from boarding to the result.
TEST_P(DaySceneLevelTest, TheAutopilotFinishesTheLevelInsideItsTimeLimit) {
  const auto [number, truck] = GetParam();
  ASSERT_NO_FATAL_FAILURE(Load(number, truck));
  // No town is passed here, unlike in endless mode: a numbered level brings its own route.
  const auto& pilot = busdrive::AddAutopilot(engine());
  GameController& controller = Controller();
  const Korvane::Game::Level& level = *controller.selectedLevel;
  const auto* hub = Korvane::UI::UIController::Instance();

  const float limit = level.minutes * 60.0f + level.seconds;
  // It rolls into the bay, comes to rest while the count-down runs, and then stands.
  bool atRest = false;
  // Highest speed seen after the bus first came to rest; it stays 0 if that never happens, which
  // is why atRest is checked as well.
  float fastestAtRest = 0.0f;
  std::string countDownAtRest;
  auto phaseAtRest = busdrive::Autopilot::Phase::Waiting;
  const bool ended = session->RunUntil(
      [&] {
        const auto* car = engine::CarController::currentPlayerVehicle();
        // Samples only while the level runs and the count-down is visible, so a halt on the way,
        // such as at boarding, isn't taken for parking.
        if (controller.State() == GameState::Started && hub->timerCount->activeSelf() && car) {
          const float speed = glm::length(car->rigidbody()->velocity());
          // Caught once, at the first sample below 0.05. The count-down text and the autopilot's
          // phase are kept from that moment.
          if (!atRest && speed < 0.05f) {
            atRest = true;
            countDownAtRest = hub->countDownText->text();
            phaseAtRest = pilot.phase();
          }
          if (atRest) fastestAtRest = std::max(fastestAtRest, speed);
        }
        // Stops on either outcome, so a lost level is reported by its state and not by the
        // timeout.
        return controller.State() == GameState::Finished || controller.State() == GameState::Failed;
      },
      limit + 20.0f);

  ASSERT_TRUE(ended) << "neither finished nor failed";
  EXPECT_EQ(controller.State(), GameState::Finished);
  EXPECT_GT(controller.GetPassedTimePercentage(), 0.0f);
  // Records are numbered from zero: level 3 keeps its stars under the suffix 2.
  const std::string record = std::to_string(number - 1);
  EXPECT_GE(
      engine::PlayerPrefs::GetInt(std::string(Korvane::Utils::PrefKeys::Words::Star) + record), 1);
  EXPECT_EQ(Korvane::Controllers::CoinController::Instance()->Coins(),
            kStartingCoins + level.coins);
  const auto* words = hub->finishSuccess->GetComponent<Korvane::UI::FinishLevel>();
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->levelNumText->text(), "Level " + std::to_string(number) + " Completed!");
  // The last level has nothing after it, so its next button must be disabled and the endless
  // button shown; for the others it is the reverse.
  const bool last = number == static_cast<int>(controller.levels.size());
  EXPECT_EQ(words->nextLevelButton->interactable(), !last);
  EXPECT_EQ(words->goInifinityButton->gameObject().activeSelf(), last);
  EXPECT_TRUE(atRest) << "the bus stops in the bay";
  // If the text is already 1 when the bus stops, it was still rolling through most of the
  // count-down.
  EXPECT_NE(countDownAtRest, "1") << "it stops early in the count-down";
  EXPECT_EQ(phaseAtRest, busdrive::Autopilot::Phase::Parked);
  // Looser than the 0.05 that marks the stop, so slight jitter of the physics passes but creeping
  // or rolling on does not.
  EXPECT_LT(fastestAtRest, 0.1f) << "the bus holds still in the bay";
  EXPECT_EQ(Problems(), "");
}

// Five levels with truck 0, and the first one again with truck 1.
INSTANTIATE_TEST_SUITE_P(DayScene, DaySceneLevelTest,
                         ::testing::Values(LevelCase{1, 0}, LevelCase{2, 0}, LevelCase{3, 0},
                                           LevelCase{4, 0}, LevelCase{5, 0}, LevelCase{1, 1}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Truck" +
                                  std::to_string(info.param.truck);
                         });

TEST_F(DaySceneTest, TheAutopilotBacksIntoTheBayWhenPutPastIt) {
  ASSERT_NO_FATAL_FAILURE(Load(1));
  const auto& pilot = busdrive::AddAutopilot(engine());
  GameController& controller = Controller();
  // The level has to be running before the bus is moved, as boarding comes first.
  ASSERT_TRUE(session->RunUntil([&] { return controller.State() == GameState::Started; }, 5.0f));
  // Every checkpoint passed and the bus past the end stop's bay: only parking is left.
  for (const auto& waypoint : controller.selectedLevel->path->waypoints) waypoint->IsPassed = true;
  const engine::Transform& bay = controller.selectedLevel->end->transform();
  // Four units ahead of the bay and facing the same way, so the bay lies straight behind the bus.
  engine::GameObject::FindWithTag("Player")->transform().SetPositionAndRotation(
      bay.position() + bay.forward() * 4.0f, bay.rotation());

  EXPECT_TRUE(session->RunUntil([&] { return pilot.phase() == busdrive::Autopilot::Phase::Parked; },
                                30.0f));
  // Parking comes first and the finish after it, so the second wait covers what is left of the
  // count-down.
  EXPECT_TRUE(session->RunUntil([&] { return controller.State() == GameState::Finished; }, 5.0f));
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace scene_tests
