// The level clock, the finish and the failure of GameController.

#include <cmath>
#include <string>

#include "economy/coin_controller.hpp"
#include "game/game_controller.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/text/number_format.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "save/saturating_add.hpp"
#include "ui/ui_controller.hpp"

namespace Korvane::Game {
namespace {

using engine::PlayerPrefs;
using Korvane::Utils::PlayerPrefsUtil;
namespace PrefKeys = Korvane::Utils::PrefKeys;

void AddToCount(std::string_view key, int amount = 1) {
  const std::string name(key);
  PlayerPrefs::SetInt(name, Korvane::Utils::SaturatingAdd(PlayerPrefs::GetInt(name), amount));
}

/// Two digits at least: "0" goes in front of values below 10.
std::string TwoDigits(float value, const std::string& digits) {
  return value < 10.0f ? "0" + digits : digits;
}

/// Stars by the percent of time left: exactly 60 joins the 3-star row and
/// exactly 40 the 2-star row; 0 or less earns none.
int StarsFor(float percent) {
  if (percent >= 60.0f) return 3;
  if (percent >= 40.0f) return 2;
  if (percent > 0.0f) return 1;
  return 0;
}

}  // namespace

float GameController::GetPassedTimePercentage() const {
  const Level* level = selectedLevel.get();
  if (!level) return 0.0f;
  const float limit = level->seconds + level->minutes * 60.0f;
  if (limit <= 0.0f) return 0.0f;
  return (seconds + minutes * 60.0f) * 100.0f / limit;
}

void GameController::TimeDown() {
  UI::UIController* hub = UI::UIController::Instance();
  if (seconds <= 0.0f) {
    // A used-up minute restarts at 59, so the text jumps from 00 to 58.
    seconds = 59.0f;
    if (minutes >= 1.0f) {
      minutes -= 1.0f;
    } else {
      minutes = 0.0f;
      seconds = 0.0f;
    }
  } else {
    seconds -= engine::Time::deltaTime();
    const std::string minuteText = TwoDigits(minutes, engine::NumberFormat::General(minutes));
    const int wholeSeconds = seconds > 0.0f ? static_cast<int>(std::floor(seconds)) : 0;
    const std::string secondText = TwoDigits(seconds, engine::NumberFormat::Int(wholeSeconds));
    if (hub) hub->SetTimerText(minuteText + ":" + secondText);
  }
  if (minutes <= 0.0f && seconds <= 0.0f) TimeFailed();
}

void GameController::TimeFailed() {
  SetState(GameState::Failed);
  UI::UIController* hub = UI::UIController::Instance();
  if (hub) {
    hub->ShowPauseOverlay(true);
    hub->ShowFinishFailed(true);
  }
  AddToCount(PrefKeys::TotalFailed);
  if (engine::CarController* vehicle = engine::CarController::currentPlayerVehicle()) {
    vehicle->SetCanControl(false);
    if (engine::Rigidbody* body = vehicle->rigidbody()) body->SetIsKinematic(true);
  }
  if (hub) hub->SetTimerText("00:00");
}

void GameController::FinishGame() {
  // A level that has failed stays failed, even if the end stop's count-down
  // ends afterwards: no record, no coins, no success screen over the failure.
  if (State() == GameState::Failed) return;

  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  const bool levelsMode = Mode() == GameMode::Levels;
  const int record = PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelID));
  if (levelsMode) {
    // The best finish is the one with the most time left.
    const std::string minutesKey = PrefKeys::TruckMinutes(record);
    const std::string secondsKey = PrefKeys::TruckSeconds(record);
    if (PlayerPrefs::GetFloat(minutesKey) == minutes &&
        PlayerPrefs::GetFloat(secondsKey) < seconds) {
      PlayerPrefs::SetFloat(secondsKey, seconds);
    }
    if (PlayerPrefs::GetFloat(minutesKey) < minutes) {
      PlayerPrefs::SetFloat(minutesKey, minutes);
      PlayerPrefs::SetFloat(secondsKey, seconds);
    }
    AddToCount(PrefKeys::TotalPassed);
    // Finishing the highest unlocked level unlocks the next.
    if (record + 1 == PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelNum))) {
      AddToCount(PrefKeys::TruckLevelNum);
      AddToCount(PrefKeys::PassedLevels);
    }
  }

  SetState(GameState::Finished);
  if (ActiveLevelNum + 1 >= static_cast<int>(levels.size())) SetMode(GameMode::Infinite);

  UI::UIController* hub = UI::UIController::Instance();
  if (hub) {
    hub->ShowPauseOverlay(true);
    hub->ShowFinishSuccess(true);
  }
  const float percent = GetPassedTimePercentage();
  engine::Debug::Log("Passed Time Percentage: " + engine::NumberFormat::General(percent));
  const int stars = StarsFor(percent);
  if (stars > 0 && hub) {
    hub->ShowFinishSuccess1Star(stars == 1);
    hub->ShowFinishSuccess2Star(stars == 2);
    hub->ShowFinishSuccess3Star(stars == 3);
  }
  if (stars > 0 && levelsMode) {
    PlayerPrefsUtil::SetLevelStars(ActiveLevelNum, stars);
    PlayerPrefs::SetInt(PrefKeys::Star(record), stars);
  }

  engine::CarController* vehicle = player ? player->GetComponent<engine::CarController>() : nullptr;
  if (vehicle) {
    vehicle->SetCanControl(false);
  } else {
    engine::Debug::LogError("Car controller is null!");
  }

  if (const Level* level = selectedLevel.get()) {
    if (auto* wallet = Controllers::CoinController::Instance()) {
      wallet->GiveCoins(level->coins);
    } else {
      engine::Debug::LogError("There is no coin wallet to pay the level's coins into");
    }
  }
}

}  // namespace Korvane::Game
