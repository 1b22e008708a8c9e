/*
 * Drives a truck's sounds: a looping engine clip whose pitch follows the controller's revs,
 * one-shot gear changes on a source of their own, and a crash sound for hard impacts. Start
 * prepares both sources, then silences the engine and disables the component in garage scenes.
 */
#include "driving/vehicle_audio_2017.hpp"

#include <algorithm>

#include "driving/vehicle_controller_2017.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"

void VehicleAudio2017::ChangeGear() {
  if (gearSource && gearShiftClip) gearSource->PlayOneShot(gearShiftClip);
}

// Does not clamp value: 1.5 between 1 and 2 gives 2.5, which is why Update applies an upper limit.
float VehicleAudio2017::ULerp(float from, float to, float value) {
  return (1.0f - value) * from + value * to;
}

void VehicleAudio2017::Start() {
  m_TruckController = GetComponent<VehicleController2017>();
  // The object's own source is the one there before the gear source is added.
  audioSource = GetComponent<engine::AudioSource>();
  auto& gear = gameObject().AddComponent<engine::AudioSource>();
  gear.SetLoop(false);
  gear.SetPlayOnAwake(false);
  gear.SetSpatialBlend(0.0f);
  gear.SetVolume(gearVolume);
  gearSource = gear;
  if (audioSource) {
    audioSource->SetClip(EngineSound);
    audioSource->SetLoop(true);
    audioSource->Play();
  }
  const std::string& scene = engine::SceneManager::ActiveSceneName();
  if (scene.find("Garage") != std::string::npos || scene == garageSceneName) {
    // The loop started above plays without Update, so it is stopped separately from disabling the
    // component.
    if (audioSource) audioSource->Stop();
    SetEnabled(false);
  }
}

void VehicleAudio2017::Update() {
  if (!audioSource || !m_TruckController) return;
  // The limit applies before the multiplier, so a multiplier above 1 can lift the pitch past
  // PitchMax.
  audioSource->SetPitch(std::min(PitchMax, ULerp(PitchMin, PitchMax, m_TruckController->Revs)) *
                        pitchMultiplier);
}

void VehicleAudio2017::OnCollisionEnter(const engine::Collision& collision) {
  if (!crashSound) return;
  // Further hits during playback do not restart the sound.
  if (glm::length(collision.relativeVelocity) > crashVelocity && !crashSound->isPlaying()) {
    crashSound->Play();
  }
}
