/*
 * Works out playback from the engine's clock instead of advancing it every frame. Each voice
 * stores a position that holds at the shared anchor time, and its present position adds the clock
 * time since then multiplied by the pitch. Setters that change pitch, looping or clock, like Pause
 * and UnPause, first call Settle, which folds the elapsed time into the positions under the old
 * settings. The queries compute from the same data and change nothing.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_system.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace engine {
namespace {

constexpr float kMaxPitch = 3.0f;
constexpr float kMinDistance = 0.01f;
// The scaled clock sums float frame times: allow for its rounding at a clip's end.
constexpr double kEndTolerance = 1e-5;

// Main thread only, like every source.
std::uint64_t NextVoiceId() {
  // Numbers start at 1 and are shared by all sources, so 0, the default in AudioVoice, is not
  // given to a started sound.
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Setting the same clip again leaves its playback alone. One-shots go on in either case.
  if (clip == clip_) return;
  Settle();
  clip_ = std::move(clip);
  main_.reset();
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetPitch(float pitch) {
  // Must run before the pitch changes. After 2 seconds at pitch 1 and 1 second at pitch 2 a voice
  // stands at 4; without this it would be computed as 3 * 2 = 6.
  Settle();
  pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
}

void AudioSource::SetLoop(bool loop) {
  // Wraps the position while the old flag still holds. A 2-second clip looped for 5 seconds
  // settles at 1, so turning looping off lets it play its last second instead of ending at once.
  Settle();
  loop_ = loop;
}

void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.0f, 1.0f); }

void AudioSource::SetIgnoresTimeScale(bool ignores) {
  if (ignores == ignoresTimeScale_) return;
  Settle();
  ignoresTimeScale_ = ignores;
  // Settle left the anchor on the old clock. The two clocks can differ, so it is taken again from
  // the new one.
  anchor_ = Now();
}

void AudioSource::SetMinDistance(float metres) {
  minDistance_ = std::isfinite(metres) ? std::max(metres, kMinDistance) : 1.0f;
  // A minimum above the maximum pushes the maximum up, whereas SetMaxDistance stops at the minimum
  // and leaves it alone.
  maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::SetMaxDistance(float metres) {
  maxDistance_ = std::isfinite(metres) ? std::max(metres, minDistance_) : minDistance_;
}

float AudioSource::playbackRate() const {
  if (ignoresTimeScale_) return pitch_;
  return pitch_ * gameObject().scene()->engine().clock().timeScale;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  // Comes before the pause is lifted, so one-shots that were held resume where they stood.
  Settle();
  paused_ = false;
  if (clip_) {
    main_ = Voice{clip_, 0.0, 1.0f, NextVoiceId()};
  } else {
    main_.reset();
  }
}

void AudioSource::Stop() {
  main_.reset();
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  Settle();
  paused_ = true;
}

void AudioSource::UnPause() {
  // While still paused this only moves the anchor to now. Clearing the flag first would make every
  // voice skip ahead by the length of the pause.
  Settle();
  paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Debug::LogError("PlayOneShot was called with a null AudioClip on '" + name() + "'");
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  Settle();
  oneShots_.push_back(Voice{std::move(clip), 0.0, std::max(0.0f, volumeScale), NextVoiceId()});
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  const double now = Now();
  if (main_ && !Ended(*main_, now, loop_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const Voice& voice) { return !Ended(voice, now, false); });
}

float AudioSource::time() const {
  const double now = Now();
  if (!main_ || Ended(*main_, now, loop_)) return 0.0f;
  const double position = PositionAt(*main_, now);
  const double length = main_->clip->length();
  return static_cast<float>(loop_ ? std::fmod(position, length) : position);
}

std::vector<AudioVoice> AudioSource::voices() const {
  std::vector<AudioVoice> sounding;
  if (paused_) return sounding;
  const double now = Now();
  if (main_ && !Ended(*main_, now, loop_)) {
    sounding.push_back({main_->clip, time(), volume_, loop_, main_->id});
  }
  for (const Voice& voice : oneShots_) {
    if (Ended(voice, now, false)) continue;
    sounding.push_back({voice.clip, static_cast<float>(PositionAt(voice, now)),
                        volume_ * voice.volumeScale, false, voice.id});
  }
  return sounding;
}

void AudioSource::OnEnable() {
  gameObject().scene()->engine().System<AudioSystem>().Add(*this);
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* system = gameObject().scene()->engine().FindSystem<AudioSystem>()) {
    system->Remove(*this);
  }
}

double AudioSource::Now() const {
  const Clock& clock = gameObject().scene()->engine().clock();
  return ignoresTimeScale_ ? clock.unscaledTime : clock.time;
}

double AudioSource::PositionAt(const Voice& voice, double now) const {
  if (paused_) return voice.position;
  return voice.position + (now - anchor_) * static_cast<double>(pitch_);
}

bool AudioSource::Ended(const Voice& voice, double now, bool loops) const {
  const double length = voice.clip->length();
  // Holds for looping clips too, which keeps the fmod calls in time() and Settle from dividing by
  // zero.
  if (length <= 0.0) return true;
  // With a 1-second clip, position 0.999995 already counts as the end.
  return !loops && PositionAt(voice, now) + kEndTolerance >= length;
}

void AudioSource::Settle() {
  const double now = Now();
  if (main_) {
    if (Ended(*main_, now, loop_)) {
      main_.reset();
    } else {
      const double position = PositionAt(*main_, now);
      main_->position = loop_ ? std::fmod(position, main_->clip->length()) : position;
    }
  }
  // Ended voices go first and the anchor moves last, because Ended and PositionAt still measure
  // from the old anchor.
  std::erase_if(oneShots_, [&](const Voice& voice) { return Ended(voice, now, false); });
  for (Voice& voice : oneShots_) voice.position = PositionAt(voice, now);
  anchor_ = now;
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Debug::LogWarning(std::string(what) + ": can not play a disabled audio source on '" + name() +
                    "'");
  return false;
}

}  // namespace engine
