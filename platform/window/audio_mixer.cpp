#include "platform/window/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Closer than this, a placed sound has no side.
constexpr float kSamePlace = 1e-4f;

/// How far the mixer's position is from the reported one, the short way round a loop.
double Drift(double own, double reported, double length, bool loop) {
  double drift = own - reported;
  if (loop && length > 0.0) drift = std::remainder(drift, length);
  return std::abs(drift);
}

}  // namespace

StereoGain VoiceGain(const MixVoice& voice, const ListenerPose& listener) {
  const float flat = voice.volume;
  const float blend = std::clamp(voice.spatialBlend, 0.0f, 1.0f);
  if (blend <= 0.0f) return {flat, flat};

  const Vector3 offset = voice.place - listener.position;
  const float distance = glm::length(offset);
  const float nearest = std::max(voice.minDistance, 1e-3f);
  const float held = std::clamp(distance, nearest, std::max(voice.maxDistance, nearest));
  const float fade = nearest / held;
  const float pan = distance > kSamePlace
                        ? std::clamp(glm::dot(offset / distance, listener.right), -1.0f, 1.0f)
                        : 0.0f;
  const float placedLeft = voice.volume * fade * std::min(1.0f, 1.0f - pan);
  const float placedRight = voice.volume * fade * std::min(1.0f, 1.0f + pan);
  return {(1.0f - blend) * flat + blend * placedLeft, (1.0f - blend) * flat + blend * placedRight};
}

AudioMixer::AudioMixer(int outputRate) : outputRate_(std::max(outputRate, 1)) {}

AudioMixer::Playhead* AudioMixer::Find(std::uint64_t id) {
  const auto found = std::find_if(playheads_.begin(), playheads_.end(),
                                  [id](const Playhead& playhead) { return playhead.id == id; });
  return found == playheads_.end() ? nullptr : &*found;
}

void AudioMixer::Take(const AudioMix& sounds) {
  taken_.clear();
  for (const MixVoice& voice : sounds.voices) {
    Playhead next{voice.id, voice.position, false};
    if (const Playhead* known = Find(voice.id)) {
      const double length = voice.clip ? voice.clip->length() : 0.0;
      const double tolerance = kResyncSeconds * std::max(1.0, static_cast<double>(voice.rate));
      const bool drifted = Drift(known->position, voice.position, length, voice.loop) > tolerance;
      // An ended sound stays ended: the engine ends it a little later than the mix.
      if (known->ended || !drifted) next = *known;
    }
    taken_.push_back(next);
  }
  playheads_.swap(taken_);
}

void AudioMixer::Mix(const AudioMix& sounds, std::span<float> stereo) {
  std::fill(stereo.begin(), stereo.end(), 0.0f);
  for (const MixVoice& voice : sounds.voices) {
    Playhead* playhead = Find(voice.id);
    if (playhead == nullptr || playhead->ended || !voice.clip) continue;
    PlayVoice(voice, sounds.listener, *playhead, stereo);
  }
  for (float& sample : stereo) sample = std::clamp(sample, -1.0f, 1.0f);
}

void AudioMixer::PlayVoice(const MixVoice& voice, const ListenerPose& listener, Playhead& playhead,
                           std::span<float> stereo) const {
  const AudioClip& clip = *voice.clip;
  const std::vector<float>& samples = clip.samples();
  const double length = clip.length();
  if (voice.rate <= 0.0f) return;  // held
  if (length <= 0.0) {
    playhead.ended = true;
    return;
  }
  const StereoGain gain = VoiceGain(voice, listener);
  const double step = static_cast<double>(voice.rate) / outputRate_;
  const double frequency = clip.frequency();
  const std::size_t count = samples.size();
  double position = playhead.position;
  if (voice.loop) position = std::fmod(std::max(position, 0.0), length);
  for (std::size_t frame = 0; frame + 1 < stereo.size(); frame += 2) {
    if (position >= length) {
      if (!voice.loop) {
        playhead.ended = true;
        break;
      }
      position = std::fmod(position, length);
    }
    if (count > 0) {
      const double at = std::max(position, 0.0) * frequency;
      const std::size_t index = std::min(static_cast<std::size_t>(at), count - 1);
      const float between = static_cast<float>(at - static_cast<double>(index));
      const std::size_t following = index + 1 < count ? index + 1 : (voice.loop ? 0 : index);
      const float value = samples[index] + (samples[following] - samples[index]) * between;
      stereo[frame] += value * gain.left;
      stereo[frame + 1] += value * gain.right;
    }
    position += step;
  }
  playhead.position = position;
}

}  // namespace engine
