/*
 * Seeds the preference store with starting values and uses one of the seeded keys as the marker
 * that stops later calls from overwriting progress.
 */
#include "garage/first_run.hpp"

#include <string>

#include "garage/item_type.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/pref_keys.hpp"

namespace garage {

namespace Keys = Korvane::Utils::PrefKeys;

bool WriteFirstRunDefaults(int startingScore) {
  using engine::PlayerPrefs;
  const auto set = [](std::string_view key, int value) {
    PlayerPrefs::SetInt(std::string(key), value);
  };
  if (PlayerPrefs::GetInt(std::string(Keys::FirstRun2)) == kOwned) return false;
  set(Keys::FirstRun2, kOwned);
  set(Keys::CarLevelNum, 1);
  set(Keys::BusLevelNum, 1);
  set(Keys::TruckLevelNum, 1);
  set(Keys::TruckColor(0), 0);
  set(Keys::TruckColor(1), 1);
  set(Keys::AmbientSound, kOwned);
  set(Keys::Sea, kOwned);
  set(Keys::Car0, kOwned);
  set(Keys::Bus0, kOwned);
  set(Keys::Truck(0), kOwned);
  set(Keys::Coins, startingScore);
  set(Keys::LevelXP, 1);
  for (int truck = 0; truck < kFirstRunTrucks; ++truck) {
    // Only ownership is written, 10 trucks times 5 kinds. No fitted item needs storing, because a
    // holder reads an absent fitted key as 0, the very item made owned here.
    for (const ItemType type :
         {ItemType::Ring, ItemType::Exhaust, ItemType::Guard, ItemType::Horn, ItemType::Roof}) {
      set(Keys::OwnedPart(truck, PartKindOf(type), 0), kOwned);
    }
  }
  return true;
}

}  // namespace garage
