#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/window/audio_mixer.hpp"

namespace engine {

/// SDL's audio device, mixing on SDL's audio thread what the main thread
/// publishes once a frame. The threads share only the newest report, behind
/// a mutex held for a swap of pointers; every report is freed on the main
/// thread, and the audio thread touches no engine object (it holds a share of
/// the clips it plays, so a clip dropped while it sounds goes on that thread).
class AudioDevice {
 public:
  /// Starts SDL's audio and opens the default device for stereo float
  /// samples; nullptr, with SDL's reason in `error`, when there is none.
  /// `driver` names SDL's audio driver ("dummy" plays nothing); empty lets
  /// SDL choose (or the SDL_AUDIODRIVER variable).
  [[nodiscard]] static std::unique_ptr<AudioDevice> Open(const std::string& driver,
                                                         std::string& error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// Samples a second the device plays.
  [[nodiscard]] int sampleRate() const { return sampleRate_; }
  /// What sounds from now on (main thread).
  void Publish(AudioMix sounds);
  /// Holds the output (the game is paused or minimised) or lets it go on.
  void SetPaused(bool paused);

 private:
  struct Report {
    AudioMix sounds;
    std::uint64_t number = 0;
  };

  AudioDevice() = default;
  static void Fill(void* self, std::uint8_t* stream, int bytes);
  void Fill(float* stereo, std::size_t count);

  std::uint32_t device_ = 0;
  int sampleRate_ = 0;
  std::uint64_t published_ = 0;

  std::mutex mutex_;
  /// The newest report; after the audio thread took it, the one it let go.
  std::unique_ptr<Report> pending_;

  // The audio thread's own.
  std::unique_ptr<Report> current_;
  AudioMixer mixer_{1};
};

}  // namespace engine
