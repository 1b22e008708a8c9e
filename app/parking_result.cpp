/*
 * Turns the live parking scene into a DriveResult. The object tagged "Manager" stands for the
 * level, and whether it still has its ParkingManager component separates a failure by collisions
 * from the other states.
 */
#include "app/parking_result.hpp"

#include <string>

#include "game/game_state.hpp"
#include "game/parking_manager.hpp"
#include "game/parking_triggers.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/pref_keys.hpp"

namespace busdrive {
namespace {

using Korvane::Game::GameState;

// An empty reference counts as not shown.
bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

std::uint8_t StateOf(GameState state) { return static_cast<std::uint8_t>(state); }

}  // namespace

std::optional<DriveResult> CurrentParkingResult() {
  const engine::GameObject* root = engine::GameObject::FindWithTag("Manager");
  if (!root) return std::nullopt;
  DriveResult result;
  result.coins = engine::PlayerPrefs::GetInt(std::string(Korvane::Utils::PrefKeys::Coins));
  const ParkingManager* manager = root->GetComponent<ParkingManager>();
  if (!manager) {
    // A collision beyond the last one the level takes removes the manager.
    result.state = StateOf(GameState::Failed);
    // The count went with the manager, so the smallest number that fails is given; stars and clock
    // keep their defaults.
    result.collisions = kMostParkingCollisions + 1;
    return result;
  }
  // Finished wins if both flags are set.
  result.state = manager->FinisheD   ? StateOf(GameState::Finished)
                 : manager->failed() ? StateOf(GameState::Failed)
                                     : StateOf(GameState::Started);
  if (manager->FinisheD) {
    // Looks from the highest star down, so star1 and star2 both active give 2.
    result.stars = Shown(manager->star3)   ? 3
                   : Shown(manager->star2) ? 2
                   : Shown(manager->star1) ? 1
                                           : 0;
  }
  result.minutes = manager->minutes;
  result.seconds = manager->seconds;
  result.collisions = manager->CollisionCount;
  return result;
}

}  // namespace busdrive
