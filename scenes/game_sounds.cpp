/*
 * Wraps the synthesised samples in shared clips and sets up the flat sources that play them. The
 * clip table is built on first use; after that, callers take shared pointers from it. A click
 * reaches ClickSound through one static event, so no button needs a sound of its own.
 */
#include "scenes/game_sounds.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/game_sound_synth.hpp"
#include "scenes/truck_sound_synth.hpp"

namespace busdrive::scenes {
namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name, std::vector<float> samples) {
  return std::make_shared<engine::AudioClip>(name, std::move(samples), synth::kSynthRate);
}

/// A flat source that keeps playing while game time stands still.
engine::AudioSource& InterfaceSource(engine::GameObject& object) {
  auto& source = object.AddComponent<engine::AudioSource>();
  source.SetSpatialBlend(0.0f);
  source.SetIgnoresTimeScale(true);
  return source;
}

}  // namespace

const GameSounds& GetGameSounds() {
  // The initialisers follow the member order of GameSounds. All members have one type, so a
  // swapped pair would still compile.
  static const GameSounds sounds{
      Clip("Click", synth::Click()),       Clip("Success", synth::Success()),
      Clip("Failure", synth::Failure()),   Clip("Alarm", synth::Alarm()),
      Clip("Purchase", synth::Purchase()), Clip("Refused", synth::Refused()),
      Clip("Box", synth::Box()),           Clip("Ambient", synth::Ambience(8.0f)),
  };
  return sounds;
}

void ClickSound::Awake() {
  clicked_ = engine::Selectable::AnyClicked.Subscribe([this](engine::Selectable&) {
    // Source and clip are looked up at click time, so `clip` may be set after Awake. A missing
    // clip or a disabled source makes the click silent.
    auto* source = GetComponent<engine::AudioSource>();
    if (source && clip && source->isActiveAndEnabled()) source->PlayOneShot(clip);
  });
}

engine::GameObject& BuildInterfaceSounds(engine::Scene& scene) {
  engine::GameObject& object = scene.CreateGameObject("Interface Sounds");
  InterfaceSource(object).SetPlayOnAwake(false);
  object.AddComponent<ClickSound>().clip = GetGameSounds().click;
  return object;
}

void AddShowSound(engine::GameObject& screen, std::shared_ptr<engine::AudioClip> clip) {
  engine::AudioSource& source = InterfaceSource(screen);
  source.SetClip(std::move(clip));
  source.SetPlayOnAwake(true);
}

}  // namespace busdrive::scenes
