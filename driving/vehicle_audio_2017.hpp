#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

class VehicleController2017;

/// The truck's sounds: the engine loop on the object's own audio source with
/// a pitch that follows the controller's revolutions, the crash sound on a
/// hard collision, and the gear-change sound on a source of its own. Garage
/// display trucks are silent.
class VehicleAudio2017 : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> EngineSound;
  /// Created at start: not looping, two-dimensional, at `gearVolume`.
  engine::Ref<engine::AudioSource> gearSource;
  std::shared_ptr<engine::AudioClip> gearShiftClip;
  float gearVolume = 1.0f;
  float pitchMultiplier = 1.0f;
  float PitchMin = 0.4343f;
  float PitchMax = 1.7f;
  /// The object's own audio source: the engine.
  engine::Ref<engine::AudioSource> audioSource;
  /// The reversing beeper, switched by the controller.
  engine::Ref<engine::AudioSource> vehicleBackingUp;
  engine::Ref<VehicleController2017> m_TruckController;
  /// Metres per second of relative speed above which a collision sounds.
  float crashVelocity = 10.0f;
  std::string garageSceneName = "Garage";
  engine::Ref<engine::AudioSource> crashSound;

  /// Plays `gearShiftClip` once on `gearSource`.
  void ChangeGear();
  /// (1 − value) × from + value × to, not clamped.
  [[nodiscard]] static float ULerp(float from, float to, float value);

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
