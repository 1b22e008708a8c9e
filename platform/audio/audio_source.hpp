#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"

namespace engine {

/// One sound a source is playing right now.
struct AudioVoice {
  std::shared_ptr<AudioClip> clip;
  /// Playback position in clip seconds.
  float time = 0.0f;
  /// Source volume times the one-shot's scale.
  float volume = 1.0f;
  /// Only the clip Play() started can loop.
  bool loop = false;
  /// Tells this sound from every other one: each Play and each one-shot gets
  /// a new number.
  std::uint64_t id = 0;
};

/// Plays clips at its object's position. State only: the front end mixes what
/// `voices()` reports. Playback runs on scaled time (time scale 0 holds it) at
/// `pitch` clip seconds per second, so a clip that does not loop ends after
/// its length divided by the pitch; a source that `ignoresTimeScale` (the
/// interface's sounds, which must sound in a paused game) runs on unscaled
/// time. Disabling the source stops it; enabling it plays its clip when
/// `playOnAwake` is set.
///
/// Placed sounds fade with the distance to the listener (see AudioListener):
/// full within `minDistance` metres, then as minDistance / distance, no
/// quieter than at `maxDistance`.
class AudioSource : public Component {
 public:
  [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  /// A different clip stops what Play() started.
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// 0..1.
  [[nodiscard]] float volume() const { return volume_; }
  void SetVolume(float volume);
  /// Playback speed, 0..3 (0 holds the sound).
  [[nodiscard]] float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  [[nodiscard]] bool loop() const { return loop_; }
  void SetLoop(bool loop);
  /// 0 is a flat (2D) sound, 1 fully placed in the world (3D).
  [[nodiscard]] float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  /// Silences the output; playback goes on.
  [[nodiscard]] bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  [[nodiscard]] bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  [[nodiscard]] bool ignoresTimeScale() const { return ignoresTimeScale_; }
  /// Keeps what plays where it is now, then goes on on the other clock.
  void SetIgnoresTimeScale(bool ignores);
  /// Metres; at least 0.01, and maxDistance at least minDistance.
  [[nodiscard]] float minDistance() const { return minDistance_; }
  void SetMinDistance(float metres);
  [[nodiscard]] float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float metres);
  /// Clip seconds a second of real time: the pitch, times the time scale
  /// unless the source ignores it.
  [[nodiscard]] float playbackRate() const;

  /// Plays the clip from its start (also after Pause). Refused, with a
  /// warning, while the source is not active and enabled; no clip plays nothing.
  void Play();
  /// Ends everything the source plays, one-shots included.
  void Stop();
  /// Holds everything the source plays until UnPause.
  void Pause();
  void UnPause();
  /// Plays `clip` once beside the current clip, at `volumeScale` (at least 0)
  /// times the volume; it ends after its length over the pitch, never loops.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  /// Something is sounding: the clip or a one-shot, not paused, not ended.
  [[nodiscard]] bool isPlaying() const;
  /// Position of the clip started by Play() in clip seconds (0 when none plays).
  [[nodiscard]] float time() const;
  /// What sounds right now, the clip first; empty while paused.
  [[nodiscard]] std::vector<AudioVoice> voices() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    double position = 0.0;  // clip seconds at anchor_
    float volumeScale = 1.0f;
    std::uint64_t id = 0;
  };

  [[nodiscard]] double Now() const;
  [[nodiscard]] double PositionAt(const Voice& voice, double now) const;
  [[nodiscard]] bool Ended(const Voice& voice, double now, bool loops) const;
  /// Brings every position up to now and drops what has ended.
  void Settle();
  bool CanPlay(const char* what) const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  float spatialBlend_ = 0.0f;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool ignoresTimeScale_ = false;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;

  std::optional<Voice> main_;  // started by Play()
  std::vector<Voice> oneShots_;
  double anchor_ = 0.0;  // scaled clock time the positions hold for
  bool paused_ = false;
};

}  // namespace engine
