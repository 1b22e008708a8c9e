/*
 * Copies what the audio sources are playing into a self-contained snapshot for the mixer. The
 * listener's pose is found first, then each voice becomes one entry that repeats its source's
 * rate, place and distances.
 */
#include "platform/window/audio_gather.hpp"

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"

namespace engine {
namespace {

ListenerPose Pose(const Transform& transform) { return {transform.position(), transform.right()}; }

ListenerPose FindListener(const AudioSystem* system) {
  if (const AudioListener* listener = system ? system->listener() : nullptr) {
    return Pose(listener->transform());
  }
  if (const Camera* camera = Camera::main()) return Pose(camera->transform());
  return {};
}

}  // namespace

AudioMix GatherSounds(Engine& engine) {
  AudioMix mix;
  const auto* system = engine.FindSystem<AudioSystem>();
  mix.listener = FindListener(system);
  // Without an audio system there are no voices, but the listener's pose is still filled in.
  if (!system) return mix;
  for (const AudioSource* source : system->sources()) {
    // Muted voices are reported at zero volume instead of being left out, so the mixer keeps their
    // playheads running and doesn't fade and restart them.
    const float volume = source->mute() ? 0.0f : 1.0f;
    const float rate = source->playbackRate();
    const Vector3 place = source->transform().position();
    for (const AudioVoice& voice : source->voices()) {
      mix.voices.push_back({voice.id, voice.clip, voice.time, rate, voice.loop,
                            voice.volume * volume, source->spatialBlend(), place,
                            source->minDistance(), source->maxDistance()});
    }
  }
  return mix;
}

}  // namespace engine
