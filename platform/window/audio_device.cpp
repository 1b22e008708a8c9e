#include "platform/window/audio_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <span>

namespace engine {
namespace {

constexpr int kWantedRate = 48000;
constexpr Uint16 kBufferFrames = 1024;
constexpr int kChannels = 2;

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(const std::string& driver, std::string& error) {
  if (!driver.empty()) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  }
  const int started = SDL_InitSubSystem(SDL_INIT_AUDIO);
  // The driver asked for holds for this start only.
  if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (started != 0) {
    error = std::string("cannot start SDL's audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<AudioDevice> opened(new AudioDevice());
  SDL_AudioSpec wanted{};
  wanted.freq = kWantedRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kChannels;
  wanted.samples = kBufferFrames;
  wanted.callback = &AudioDevice::Fill;
  wanted.userdata = opened.get();
  SDL_AudioSpec obtained{};
  // SDL converts any other format or channel count; only the rate may differ.
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    error = std::string("no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The device opens paused: nothing reads the mixer before it is set.
  opened->device_ = device;
  opened->sampleRate_ = obtained.freq;
  opened->mixer_ = AudioMixer(obtained.freq);
  SDL_PauseAudioDevice(device, 0);
  return opened;
}

AudioDevice::~AudioDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Publish(AudioMix sounds) {
  auto report = std::make_unique<Report>(Report{std::move(sounds), ++published_});
  {
    const std::lock_guard lock(mutex_);
    pending_.swap(report);
  }
  // `report` now holds what the audio thread let go (or an unread report):
  // freed here, not on the audio thread.
}

void AudioDevice::SetPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void AudioDevice::Fill(void* self, std::uint8_t* stream, int bytes) {
  static_cast<AudioDevice*>(self)->Fill(reinterpret_cast<float*>(stream),
                                        static_cast<std::size_t>(bytes) / sizeof(float));
}

void AudioDevice::Fill(float* stereo, std::size_t count) {
  bool fresh = false;
  {
    const std::lock_guard lock(mutex_);
    if (pending_ && (!current_ || pending_->number > current_->number)) {
      current_.swap(pending_);  // the older report goes back for the main thread to free
      fresh = true;
    }
  }
  if (fresh) mixer_.Take(current_->sounds);
  mixer_.Mix(std::span<float>(stereo, count));
}

}  // namespace engine
