/*
 * Runs the flow of numbered levels, decides when the clock ticks, and holds vehicle helpers that
 * endless mode uses too. Start restores the stored mode and hands over to LoadLevel or
 * PlayInfiniteMode. LoadLevel hides everything, prepares one level, takes the controls away and
 * gives the start stop a completion; when that count-down ends, LevelStartAction turns the clock
 * and controls on. In Levels mode NextLevel and RestartGame go back through LoadLevel, which
 * rereads the level index from the store, so a new index must be stored first.
 */
#include "game/game_controller.hpp"

#include <algorithm>

#include "economy/coin_controller.hpp"
#include "game/bus_stop.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/text/number_format.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "ui/ui_controller.hpp"

namespace Korvane::Game {
namespace {

using Korvane::Utils::PlayerPrefsUtil;
namespace PrefKeys = Korvane::Utils::PrefKeys;

constexpr const char* kLevelMessage =
    "In order to pass this level,\nYou have to follow the path and\nbring up the passenger in "
    "time.\nGood luck.";
constexpr int kNextLevelBonus = 100;
constexpr float kGoToStartDelay = 0.1f;

UI::UIController* Hub() { return UI::UIController::Instance(); }

/// `stored` if it indexes a list of `count` entries, else the nearest index (logged).
int NearestIndex(int stored, std::size_t count, const char* what) {
  // `count` must be at least 1, as std::clamp is undefined when its upper bound is below the
  // lower; both callers rule out an empty list first. With 5 entries, `last` is 4, so a stored 7
  // gives 4 and a stored -2 gives 0.
  const int last = static_cast<int>(count) - 1;
  const int nearest = std::clamp(stored, 0, last);
  if (nearest != stored) {
    engine::Debug::LogWarning(std::string("Stored ") + what + " " +
                              engine::NumberFormat::Int(stored) + " is outside the " +
                              engine::NumberFormat::Int(last + 1) + " available; using " +
                              engine::NumberFormat::Int(nearest));
  }
  return nearest;
}

}  // namespace

void GameController::MoveTo(engine::Transform& transform, const SpawnPoint& spawn) {
  transform.SetPositionAndRotation(spawn.position, spawn.rotation);
}

void GameController::SetKinematic(engine::CarController& vehicle, bool kinematic) {
  if (engine::Rigidbody* body = vehicle.rigidbody()) body->SetIsKinematic(kinematic);
}

void GameController::Awake() { Register(*this); }

void GameController::OnDestroy() { Unregister(*this); }

void GameController::SetMode(GameMode mode) {
  PreviousMode = mode_;
  mode_ = mode;
  PlayerPrefsUtil::SetGameMode(mode);
  OnGameModeChanged.Invoke(mode);
}

// PreviousState is the value before the last assignment, not the last different one: Start and
// then LoadLevel both assign Starting, which leaves it at Starting.
void GameController::SetState(GameState state) {
  PreviousState = state_;
  state_ = state;
  OnGameStateChanged.Invoke(state);
}

void GameController::Start() {
  // Read back as it is: no store, no event.
  mode_ = PlayerPrefsUtil::GameMode();
  SetState(GameState::Starting);
  // Must precede PlayInfiniteMode, which compares these indices with the group number to skip the
  // group where the selected level ends.
  for (std::size_t i = 0; i < stopContainers.size(); ++i) {
    for (BusStop* stop : stopContainers[i].ManagedStops()) {
      stop->ContainerIndex = static_cast<int>(i);
    }
  }
  if (mode_ == GameMode::Levels) {
    LoadLevel();
  } else {
    PlayInfiniteMode();
  }
}

void GameController::Update() {
  // Both tests matter: PlayInifiniteLevel enters Started before boarding, and `timeLimit` keeps
  // the clock still until LevelStartAction.
  if (timeLimit && State() == GameState::Started) TimeDown();
}

void GameController::OnApplicationPause(bool /*paused*/) { engine::PlayerPrefs::Save(); }

void GameController::OnApplicationQuit() { engine::PlayerPrefs::Save(); }

void GameController::LoadLevel() {
  SetState(GameState::Starting);
  ActiveLevelNum = PlayerPrefsUtil::ActiveLevel();
  // Only -1 is corrected in the store; an index beyond the list is corrected by NearestIndex in
  // memory alone.
  if (ActiveLevelNum == -1) {
    ActiveLevelNum = 0;
    PlayerPrefsUtil::SetActiveLevel(0);
  }
  for (const auto& level : levels) {
    if (!level) continue;
    level->gameObject().SetActive(false);
    if (level->end) level->end->StopAllCoroutines();
    if (level->start) level->start->StopAllCoroutines();
  }
  // Runs before the chosen level's Setup, because stops are shared between levels and disabling
  // one resets it.
  for (const BusStopContainer& container : stopContainers) {
    const std::vector<BusStop*> managed = container.ManagedStops();
    for (BusStop* stop : managed) stop->Reset();
    for (BusStop* stop : managed) stop->gameObject().SetActive(false);
  }

  if (levels.empty()) {
    engine::Debug::LogError("There is no numbered level to load");
    return;
  }
  ActiveLevelNum = NearestIndex(ActiveLevelNum, levels.size(), "active level");
  selectedLevel = levels[static_cast<std::size_t>(ActiveLevelNum)];
  Level* level = selectedLevel.get();
  if (!level) {
    engine::Debug::LogError("Level " + engine::NumberFormat::Int(ActiveLevelNum) + " is missing");
    return;
  }
  level->gameObject().SetActive(true);
  level->Setup();

  minutes = level->minutes;
  seconds = level->seconds;

  engine::GameObject* vehicle = PlaceVehicle(level->spawnPoint);
  if (vehicle) {
    if (auto* body = vehicle->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
  }
  carController_ = vehicle ? vehicle->GetComponent<engine::CarController>() : nullptr;
  // The fallback vehicle did not come from PlaceVehicle, so it has to be moved to the spawn point
  // here.
  if (!carController_) {
    engine::Debug::LogError("Car controller is null!");
    carController_ = engine::CarController::currentPlayerVehicle();
    if (carController_) MoveTo(carController_->transform(), level->spawnPoint);
  }

  timeLimit = false;
  if (engine::CarController* car = carController_.get()) {
    car->SetCanControl(false);
    SetKinematic(*car, false);
  }

  // Comes after `carController_` is set, since the completion gives the controls back through it.
  if (level->start) {
    level->start->Animate(true, LevelStartCompletion());
  }
}

engine::GameObject* GameController::PlaceVehicle(const SpawnPoint& spawn) {
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
    MoveTo(player->transform(), spawn);
    return player;
  }
  engine::Debug::Log("Player is null");
  const std::string* name = VehicleTemplate();
  return name ? engine::Instantiate(*name, spawn.position, spawn.rotation) : nullptr;
}

const std::string* GameController::VehicleTemplate() const {
  if (vehicles.empty()) {
    engine::Debug::LogError("There is no vehicle template to create the player's vehicle from");
    return nullptr;
  }
  const int stored = engine::PlayerPrefs::GetInt(std::string(PrefKeys::TruckID));
  return &vehicles[static_cast<std::size_t>(NearestIndex(stored, vehicles.size(), "vehicle"))];
}

std::function<void()> GameController::LevelStartCompletion() {
  // The lambda outlives this call, so it holds a Ref and tests it when the count-down ends.
  return [controller = engine::Ref<GameController>(this)] {
    if (controller) controller->LevelStartAction();
  };
}

void GameController::LevelStartAction() {
  timeLimit = true;
  if (engine::CarController* car = carController_.get()) {
    car->SetCanControl(true);
    car->StartEngine();
  }
  if (UI::UIController* hub = Hub()) hub->ShowInfoBox(kLevelMessage, true);
}

void GameController::GoToStart() {
  engine::CarController* vehicle = engine::CarController::currentPlayerVehicle();
  if (!vehicle) return;
  // In endless mode, Starting leads to `defaultSpawnPoint` and Started to the selected level's
  // spawn point; Levels mode uses the level's point in either state.
  const bool freeDrive = Mode() != GameMode::Levels && State() != GameState::Started;
  const SpawnPoint& target =
      freeDrive || !selectedLevel ? defaultSpawnPoint : selectedLevel->spawnPoint;
  MoveTo(vehicle->transform(), target);
  // A kinematic body ignores forces, so the vehicle stays put until GoToStartCR releases it.
  SetKinematic(*vehicle, true);
  vehicle->SetCanControl(false);
  vehicle->KillEngine();
  StartCoroutine(GoToStartCR());
}

engine::Routine GameController::GoToStartCR() {
  co_await engine::WaitForSeconds(kGoToStartDelay);
  // Looked up again because the player's vehicle may have changed or gone during the wait.
  engine::CarController* vehicle = engine::CarController::currentPlayerVehicle();
  if (!vehicle) co_return;
  SetKinematic(*vehicle, false);
  vehicle->SetCanControl(true);
  vehicle->StartEngine();
}

void GameController::NextLevel() {
  if (UI::UIController* hub = Hub()) {
    hub->ShowPauseOverlay(false);
    hub->ShowFinishSuccess(false);
    hub->ShowTimeDown(false);
  }
  // On top of the level's own reward, paid by FinishGame.
  if (auto* wallet = Controllers::CoinController::Instance()) wallet->GiveCoins(kNextLevelBonus);
  if (Mode() != GameMode::Levels) return;
  // After the last level the index runs past the list: with 3 levels, 2 becomes 3 and is stored,
  // LoadLevel brings it back to 2, and the last level plays again. TruckLevelID still rises by one
  // each time.
  ++ActiveLevelNum;
  PlayerPrefsUtil::SetActiveLevel(ActiveLevelNum);
  const std::string levelKey(PrefKeys::TruckLevelID);
  engine::PlayerPrefs::SetInt(levelKey, engine::PlayerPrefs::GetInt(levelKey) + 1);
  LoadLevel();
}

void GameController::RestartGame() {
  if (UI::UIController* hub = Hub()) {
    hub->ShowPauseOverlay(false);
    hub->ShowFinishFailed(false);
    hub->ShowTimeDown(false);
  }
  if (Mode() != GameMode::Levels) {
    // A restart counts as another play, since PlayInifiniteLevel raises PlayedCount, which affects
    // the level offered next.
    PlayInifiniteLevel();
  } else {
    LoadLevel();
  }
}

}  // namespace Korvane::Game
