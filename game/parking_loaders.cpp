/*
 * Turns stored choices into objects of the scene: one level object is switched on, and one truck
 * is created when no object tagged Player exists. Stored indexes outside the lists are brought to
 * the nearest end for use, and the stored values stay as they are.
 */
#include "game/parking_loaders.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/pref_keys.hpp"

namespace {

using engine::PlayerPrefs;
namespace PrefKeys = Korvane::Utils::PrefKeys;

}  // namespace

int LevelLoader::ChosenLevel(int count, bool warn) {
  const int stored = PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelID));
  // Without levels there is no valid index, so this 0 must not be used on an empty list; Start
  // returns before asking.
  if (count <= 0) return 0;
  if (stored >= count) {
    if (warn)
      engine::Debug::LogWarning(
          fmt::format("Stored level {} is beyond the {} levels; showing the last", stored, count));
    return count - 1;
  }
  if (stored < 0) {
    if (warn)
      engine::Debug::LogWarning(
          fmt::format("Stored level {} is below the first level; showing the first", stored));
    return 0;
  }
  return stored;
}

void LevelLoader::Start() {
  for (const auto& level : Levels) {
    if (engine::GameObject* live = level.get()) live->SetActive(false);
  }
  if (Levels.empty()) return;
  const int chosen = ChosenLevel(static_cast<int>(Levels.size()));
  if (engine::GameObject* level = Levels[static_cast<std::size_t>(chosen)].get()) {
    level->SetActive(true);
  }
}

engine::GameObject* VehicleLoader::PlaceVehicle() {
  if (engine::GameObject* truck = engine::GameObject::FindWithTag("Player")) return truck;
  if (Vehicle.empty()) {
    engine::Debug::LogError("The vehicle loader has no trucks to place");
    return nullptr;
  }
  const int stored = PlayerPrefs::GetInt(std::string(PrefKeys::TruckID));
  const int last = static_cast<int>(Vehicle.size()) - 1;
  // std::clamp needs its low bound not above its high one, which the empty-list return above
  // ensures. With 3 trucks, a stored 5 becomes 2 and -1 becomes 0.
  const int nearest = std::clamp(stored, 0, last);
  if (nearest != stored) {
    engine::Debug::LogWarning(fmt::format("Stored vehicle {} is outside the {} available; using {}",
                                          stored, last + 1, nearest));
  }
  return engine::Instantiate(Vehicle[static_cast<std::size_t>(nearest)], transform().position(),
                             transform().rotation());
}

void VehicleLoader::Awake() { PlaceVehicle(); }
