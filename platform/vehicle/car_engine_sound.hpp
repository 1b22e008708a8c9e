#pragma once

#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace engine {

/// The engine sound of the package's car: loops `clip` on the audio source of
/// the car's object while the engine runs or turns over, silent otherwise.
/// The pitch follows the revolutions, from `idlePitch` at idle to `fullPitch`
/// at the most; turning over sounds at `startPitch`.
class CarEngineSound final : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float startPitch = 0.5f;
  float idlePitch = 0.8f;
  float fullPitch = 2.0f;

  void Update() override;
};

}  // namespace engine
