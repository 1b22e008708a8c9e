/*
 * Mixes the reported voices into interleaved stereo samples, with one playhead per voice that
 * lives on between reports. Take merges a new report into the playheads, and Mix advances them and
 * adds up their sound. A playhead runs on its own clock and follows a reported position only when
 * the two disagree too far. Take and Mix share the playheads without a lock, so they must not run
 * at the same time.
 */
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
  // In a loop of 10 s, 9.9 against 0.1 differs by 9.8, which the remainder turns into -0.2: only
  // 0.2 s apart across the seam.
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
  // The floor keeps the division below from becoming 0 / 0 when both distances are zero.
  const float nearest = std::max(voice.minDistance, 1e-3f);
  const float held = std::clamp(distance, nearest, std::max(voice.maxDistance, nearest));
  // Full volume up to the minimum distance, then inversely with distance: a minimum of 1 at
  // distance 4 gives 0.25. Beyond the maximum distance the fade stops falling, so the sound
  // doesn't go silent.
  const float fade = nearest / held;
  const float pan = distance > kSamePlace
                        ? std::clamp(glm::dot(offset / distance, listener.right), -1.0f, 1.0f)
                        : 0.0f;
  // Panning only lowers the far side: a pan of 0.5 to the right gives left 0.5 and right 1, and a
  // centred sound keeps both at full.
  const float placedLeft = voice.volume * fade * std::min(1.0f, 1.0f - pan);
  const float placedRight = voice.volume * fade * std::min(1.0f, 1.0f + pan);
  return {(1.0f - blend) * flat + blend * placedLeft, (1.0f - blend) * flat + blend * placedRight};
}

AudioMixer::AudioMixer(int outputRate)
    : outputRate_(std::max(outputRate, 1)),
      fadeFrames_(std::max(1, static_cast<int>(kFadeSeconds * outputRate_))) {}

const AudioMixer::Playhead* AudioMixer::Find(std::uint64_t id) const {
  const auto found = std::find_if(playheads_.begin(), playheads_.end(),
                                  [id](const Playhead& head) { return head.voice.id == id; });
  return found == playheads_.end() ? nullptr : &*found;
}

void AudioMixer::Take(const AudioMix& sounds) {
  taken_.clear();
  for (const MixVoice& voice : sounds.voices) {
    Playhead next{voice, VoiceGain(voice, sounds.listener), voice.position, false, false, 0};
    // A voice dropped and reported again (paused, then going on) starts afresh.
    if (const Playhead* known = Find(voice.id); known && !known->dropped) {
      const double length = voice.clip ? voice.clip->length() : 0.0;
      // A faster voice covers more of the clip in the same delay, so the allowed gap grows with
      // the rate; slower voices keep the basic one.
      const double tolerance = kResyncSeconds * std::max(1.0, static_cast<double>(voice.rate));
      const bool drifted = Drift(known->position, voice.position, length, voice.loop) > tolerance;
      // An ended sound stays ended (the engine ends it a little later than
      // the mix), unless it has been made to loop since.
      if (known->ended ? !voice.loop : !drifted) {
        // Keeping the mixer's own position avoids a jump with each slightly early or late report.
        // Past the tolerance, as after a seek, the reported position stands.
        next.position = known->position;
        next.ended = known->ended;
      }
    }
    taken_.push_back(std::move(next));
  }
  // Runs after the loop above because it moves playheads out of the list that Find searches.
  for (Playhead& old : playheads_) {
    const bool reported =
        std::any_of(sounds.voices.begin(), sounds.voices.end(),
                    [&](const MixVoice& voice) { return voice.id == old.voice.id; });
    // Ended and held voices make no sound, so they can go at once; a sounding one needs a fade to
    // avoid a click.
    if (reported || old.ended || old.voice.rate <= 0.0f) continue;
    // The fade is set up only once, so later reports without the voice don't restart it.
    if (!old.dropped) {
      old.dropped = true;
      old.fadeLeft = fadeFrames_;
    }
    taken_.push_back(std::move(old));
  }
  playheads_.swap(taken_);
}

void AudioMixer::Mix(std::span<float> stereo) {
  std::fill(stereo.begin(), stereo.end(), 0.0f);
  for (Playhead& playhead : playheads_) Play(playhead, stereo);
  // Limited after all voices are added, since together they can exceed the range even when each
  // one fits.
  for (float& sample : stereo) sample = std::clamp(sample, -1.0f, 1.0f);
}

void AudioMixer::Play(Playhead& playhead, std::span<float> stereo) const {
  const MixVoice& voice = playhead.voice;
  if (playhead.ended || !voice.clip || voice.rate <= 0.0f) return;  // ended or held
  const AudioClip& clip = *voice.clip;
  const double length = clip.length();
  if (length <= 0.0) {
    playhead.ended = true;
    return;
  }
  const std::vector<float>& samples = clip.samples();
  const std::size_t count = samples.size();
  // Clip seconds per output frame. Multiplied by the clip's frequency below, it also converts the
  // sample rate: at rate 1, a 24000 Hz clip on a 48000 Hz output advances half a sample per frame.
  const double step = static_cast<double>(voice.rate) / outputRate_;
  const double frequency = clip.frequency();
  const bool fading = playhead.dropped;
  double position = playhead.position;
  if (voice.loop) position = std::fmod(std::max(position, 0.0), length);
  for (std::size_t frame = 0; frame + 1 < stereo.size(); frame += 2) {
    if (position >= length) {
      if (!voice.loop) {
        playhead.ended = true;
        break;
      }
      // Keeps the overshoot past the end instead of restarting at 0, so the loop doesn't slip in
      // time.
      position = std::fmod(position, length);
    }
    float envelope = 1.0f;
    if (fading) {
      if (playhead.fadeLeft == 0) {
        playhead.ended = true;
        break;
      }
      // The extra 1 in the divisor keeps each step between full and silent: a fade of 3 frames
      // gives 0.75, 0.5, 0.25.
      envelope = static_cast<float>(playhead.fadeLeft--) / static_cast<float>(fadeFrames_ + 1);
    }
    if (count > 0) {
      const double at = std::max(position, 0.0) * frequency;
      // Rounding can put a position just before the end on the sample count itself, so the index
      // is held to the last sample.
      const std::size_t index = std::min(static_cast<std::size_t>(at), count - 1);
      const float between = static_cast<float>(at - static_cast<double>(index));
      // The last sample blends towards the first in a loop, and holds its own value otherwise.
      const std::size_t following = index + 1 < count ? index + 1 : (voice.loop ? 0 : index);
      const float value =
          envelope * (samples[index] + (samples[following] - samples[index]) * between);
      stereo[frame] += value * playhead.gain.left;
      stereo[frame + 1] += value * playhead.gain.right;
    }
    position += step;
  }
  // The next buffer carries on from here, so sound is continuous across calls.
  playhead.position = position;
}

}  // namespace engine
