/*
 * Reads the engine state of the car on the same object each frame and drives the audio source
 * beside it to match; without a car, a source or a clip it leaves everything as it is.
 */
#include "platform/vehicle/car_engine_sound.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace engine {

void CarEngineSound::Update() {
  auto* car = GetComponent<CarController>();
  auto* source = GetComponent<AudioSource>();
  if (!car || !source || !clip) return;
  const bool sounding = car->engineRunning() || car->engineStarting();
  if (!sounding) {
    if (source->isPlaying()) source->Stop();
    return;
  }
  if (car->engineStarting()) {
    source->SetPitch(startPitch);
  } else {
    const CarTuning& tuning = car->tuning();
    // Kept at 1 or more so the division holds when idle and maximum revolutions are equal.
    const float span = std::max(tuning.maxRpm - tuning.idleRpm, 1.0f);
    const float share = std::clamp((car->engineRpm() - tuning.idleRpm) / span, 0.0f, 1.0f);
    source->SetPitch(idlePitch + (fullPitch - idlePitch) * share);
  }
  if (source->clip() != clip || !source->loop()) {
    source->SetClip(clip);
    source->SetLoop(true);
  }
  if (!source->isPlaying()) source->Play();
}

}  // namespace engine
