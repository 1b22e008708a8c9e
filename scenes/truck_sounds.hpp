#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace busdrive::scenes {

/// The clips of the trucks, shared by every truck of an engine's scenes.
struct TruckSounds {
  std::shared_ptr<engine::AudioClip> engineLoop;
  std::shared_ptr<engine::AudioClip> gearShift;
  std::shared_ptr<engine::AudioClip> crash;
  std::shared_ptr<engine::AudioClip> airBrake;
  std::shared_ptr<engine::AudioClip> reversingBeeper;
  /// Indexed by the fitted horn part.
  std::vector<std::shared_ptr<engine::AudioClip>> horns;
};

/// The truck clips, synthesised once per program run (see truck_sound_synth.hpp).
[[nodiscard]] const TruckSounds& GetTruckSounds();

}  // namespace busdrive::scenes
