/*
 * Sounds the horn and the air brake through one audio source, so each of them sets its clip before
 * playing.
 */
#include "driving/vehicle_horn.hpp"

#include <fmt/format.h>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/pref_keys.hpp"

namespace PrefKeys = Korvane::Utils::PrefKeys;

void VehicleHorn::HornOn() {
  // Repeated calls do not restart a sounding horn; an air brake still playing blocks the horn too.
  if (!audioSource || audioSource->isPlaying() || hornClips.empty()) return;
  const int truck = engine::PlayerPrefs::GetInt(std::string(PrefKeys::TruckID));
  // The choice is stored per truck, so changing trucks can change the horn.
  const std::string key = PrefKeys::FittedPart(truck, PrefKeys::PartKind::Horn);
  int choice = engine::PlayerPrefs::GetInt(key);
  if (choice < 0 || static_cast<std::size_t>(choice) >= hornClips.size()) {
    engine::Debug::LogWarning(fmt::format(
        "VehicleHorn: stored horn {} under \"{}\" has no clip ({} horns); playing horn 0", choice,
        key, hornClips.size()));
    choice = 0;
  }
  audioSource->SetClip(hornClips[static_cast<std::size_t>(choice)]);
  audioSource->Play();
}

void VehicleHorn::HornOff() {
  if (!audioSource) return;
  audioSource->SetClip(airBrakeClip);
  audioSource->Play();
}
