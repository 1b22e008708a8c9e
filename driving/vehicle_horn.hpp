#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

/// The truck's horn: plays the horn fitted to the current truck, and the air
/// brake when the horn (or the handbrake key) is let go.
class VehicleHorn : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  /// Indexed by the stored horn choice of the current truck.
  std::vector<std::shared_ptr<engine::AudioClip>> hornClips;
  std::shared_ptr<engine::AudioClip> airBrakeClip;

  /// Nothing while the source plays; otherwise plays the fitted horn. A
  /// stored choice with no clip plays the first horn (logged).
  void HornOn();
  /// Plays the air brake.
  void HornOff();
};
