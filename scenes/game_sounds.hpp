#pragma once

#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"

namespace busdrive::scenes {

/// The clips of the interface, the results, the garage's shop and the town,
/// shared by every scene.
struct GameSounds {
  std::shared_ptr<engine::AudioClip> click;
  std::shared_ptr<engine::AudioClip> success;
  std::shared_ptr<engine::AudioClip> failure;
  std::shared_ptr<engine::AudioClip> alarm;
  std::shared_ptr<engine::AudioClip> purchase;
  std::shared_ptr<engine::AudioClip> refused;
  std::shared_ptr<engine::AudioClip> box;
  std::shared_ptr<engine::AudioClip> ambience;
};

/// The clips, synthesised once per program run (see game_sound_synth.hpp).
[[nodiscard]] const GameSounds& GetGameSounds();

/// Scene content: plays `clip` once on its object's audio source whenever a
/// control of the interface is clicked, from its first Awake until it is
/// destroyed.
class ClickSound : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> clip;

  void Awake() override;

 private:
  engine::Connection clicked_;
};

/// An object "Interface Sounds" with a ClickSound: a flat source that plays
/// in a paused game too.
engine::GameObject& BuildInterfaceSounds(engine::Scene& scene);

/// Gives a screen its sound: a flat source on the screen's object that plays
/// `clip` each time the screen is shown, in a paused game too.
void AddShowSound(engine::GameObject& screen, std::shared_ptr<engine::AudioClip> clip);

}  // namespace busdrive::scenes
