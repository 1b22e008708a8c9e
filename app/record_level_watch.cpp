/*
 * Tells the ghost code when a level starts, runs and ends, in the bus scene and in the truck yard
 * alike. Step reads the game's state afresh on each call and compares it with what the last call
 * saw, so a start or an end is reported once.
 */
#include "app/record_level_watch.hpp"

#include "app/record_ghost.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "game/game_controller.hpp"
#include "game/parking_manager.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "save/pref_keys.hpp"

namespace busdrive {

using Korvane::Game::GameController;
using Korvane::Game::GameState;

LevelWatch::Change LevelWatch::Step() {
  bool started = false;
  bool finished = false;
  if (const GameController* controller = GameController::Instance()) {
    started = controller->State() == GameState::Started;
    if (started && (!started_ || controller->selectedLevel != level_)) {
      level_ = controller->selectedLevel;
      const bool numbered = controller->Mode() == Korvane::Game::GameMode::Levels;
      key_ = GhostLevelKey(numbered, controller->ActiveLevelNum + 1,
                           level_ ? level_->gameObject().name() : std::string());
      // Forgetting the running level makes the change below come out as Started. A switch straight
      // to another level thus gives a second Started with no Finished or Ended between, and
      // callers must drop the old drive themselves.
      started_ = false;
    }
    finished = controller->State() == GameState::Finished;
  } else {
    const engine::GameObject* root = engine::GameObject::FindWithTag("Manager");
    ParkingManager* manager = root ? root->GetComponent<ParkingManager>() : nullptr;
    started = manager && !manager->FinisheD && !manager->failed();
    if (started && (!started_ || manager != manager_.get())) {
      manager_ = *manager;
      key_ = ParkingGhostKey(
          engine::PlayerPrefs::GetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelID)) + 1);
      // The stored level counts from 0, so a stored 3 gives the key "parking-4".
      started_ = false;
    }
    finished = manager_ && manager_->FinisheD;
  }
  Change change = Change::None;
  if (started) {
    change = started_ ? Change::Running : Change::Started;
  } else if (started_) {
    // A failed level comes out as Ended. The key is left as it was, so level() still names the
    // level just over.
    change = finished ? Change::Finished : Change::Ended;
  }
  started_ = started;
  return change;
}

engine::GameObject* PlayerVehicle() {
  if (engine::CarController* car = engine::CarController::currentPlayerVehicle()) {
    return &car->gameObject();
  }
  // The truck may sit on a child of the tagged object; that child is then the one returned.
  const engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  auto* truck = player ? player->GetComponentInChildren<VehicleController2017>() : nullptr;
  return truck ? &truck->gameObject() : nullptr;
}

}  // namespace busdrive
