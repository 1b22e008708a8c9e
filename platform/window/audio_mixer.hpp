#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/math.hpp"

namespace engine {

/// The ears: a place and the direction of the right ear (a unit vector).
struct ListenerPose {
  Vector3 position{0.0f};
  Vector3 right{1.0f, 0.0f, 0.0f};
};

/// One sound to mix, as the engine had it at the end of a frame.
struct MixVoice {
  /// The engine's number for the sound (AudioVoice::id).
  std::uint64_t id = 0;
  std::shared_ptr<const AudioClip> clip;
  /// Clip seconds.
  double position = 0.0;
  /// Clip seconds a second of real time; 0 holds the sound, silent.
  float rate = 1.0f;
  bool loop = false;
  /// 0..1, 0 when muted.
  float volume = 1.0f;
  /// 0 flat (the same in both ears at any place), 1 placed in the world.
  float spatialBlend = 0.0f;
  Vector3 place{0.0f};
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
};

/// Everything that sounds after one frame of the engine.
struct AudioMix {
  ListenerPose listener;
  std::vector<MixVoice> voices;
};

/// The share of a sound that reaches each ear.
struct StereoGain {
  float left = 0.0f;
  float right = 0.0f;
};

/// A voice's gain: a flat sound has its volume in each ear; a placed one is
/// full within its minimum distance and then falls as minDistance / distance
/// (held from its maximum distance on), and pans towards the ear on its side
/// (a sound straight to the right is silent in the left ear). The spatial
/// blend mixes the two linearly.
[[nodiscard]] StereoGain VoiceGain(const MixVoice& voice, const ListenerPose& listener);

/// Mixes voices into interleaved stereo float samples at a fixed output rate,
/// resampling each clip linearly by its rate. Keeps its own play position per
/// voice, since it is asked for sound more often than the engine reports:
/// Take() hands it a new report, Mix() then plays on from where it is. A voice
/// starts at the position reported when it first appears; it follows a report
/// only when the two have drifted apart by more than kResyncSeconds of real
/// time (a seek, a hitch of the frame loop). A voice missing from a report
/// fades out over kFadeSeconds (a sound cut mid-wave clicks); one that ran to
/// its end stays silent until the engine drops it (or makes it loop).
/// Clips without samples are silent. The mixer keeps its own share of each
/// clip it plays. Not thread-safe: one thread mixes.
class AudioMixer {
 public:
  static constexpr double kResyncSeconds = 0.1;
  static constexpr double kFadeSeconds = 0.005;

  /// `outputRate` samples a second per channel (at least 1).
  explicit AudioMixer(int outputRate);

  [[nodiscard]] int outputRate() const { return outputRate_; }
  /// A new report of what sounds.
  void Take(const AudioMix& sounds);
  /// Overwrites `stereo` (left, right, left, ...) with the next stretch of the
  /// mix of the report last taken, kept within -1..1.
  void Mix(std::span<float> stereo);

 private:
  struct Playhead {
    MixVoice voice;  // as last reported
    StereoGain gain;
    double position = 0.0;
    bool ended = false;
    /// The engine dropped the voice: it fades out over `fadeLeft` more output frames.
    bool dropped = false;
    int fadeLeft = 0;
  };

  [[nodiscard]] const Playhead* Find(std::uint64_t id) const;
  void Play(Playhead& playhead, std::span<float> stereo) const;

  int outputRate_;
  int fadeFrames_;
  std::vector<Playhead> playheads_;
  std::vector<Playhead> taken_;  // scratch of Take, kept to spare allocations
};

}  // namespace engine
