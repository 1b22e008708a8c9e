/*
 * Tests opening and feeding the sound device through SDL's drivers: a missing one, the silent
 * dummy, and the disk driver, which writes the sound to a file that can be read back. Sounds reach
 * the device as published mixes, which it plays on a thread of its own, so the tests wait or poll
 * instead of expecting a result at once. The last test opens a whole window without a working
 * driver and checks that the game's sound sources still run.
 */
#include "platform/window/audio_device.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/temporary_folder.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/runtime.hpp"
#include "tests/window/offscreen_window.hpp"

namespace {

using engine::AudioClip;
using engine::AudioDevice;

/// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  // Keeps the name as a pointer, so the text must outlive the object; string literals do. The old
  // value is copied, because setenv may invalidate what getenv returned.
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::string old_;
};

// A looping clip of 4800 samples at 48000 a second, a tenth of a second long. The fixed id makes
// repeated reports describe the same voice.
engine::AudioMix SteadyLoop(float value) {
  engine::MixVoice voice;
  voice.id = 1;
  voice.clip = std::make_shared<AudioClip>("steady", std::vector<float>(4800, value), 48000);
  voice.loop = true;
  return engine::AudioMix{{}, {voice}};
}

TEST(AudioDevice, AMissingDriverOpensNothingAndSaysWhy) {
  std::string error;
  EXPECT_EQ(AudioDevice::Open("no-such-driver", error), nullptr);
  EXPECT_NE(error.find("audio"), std::string::npos) << error;
}

TEST(AudioDevice, TheDummyDriverPlaysNothingAndFailsNothing) {
  std::string error;
  std::unique_ptr<AudioDevice> device = AudioDevice::Open("dummy", error);
  ASSERT_NE(device, nullptr) << error;
  EXPECT_GT(device->sampleRate(), 0);
  // The pauses give the device's thread time to play between reports.
  for (int frame = 0; frame < 5; ++frame) {
    device->Publish(SteadyLoop(0.25f));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  device->SetPaused(true);
  device->SetPaused(false);
  device->Publish({});
}

TEST(AudioDevice, WhatIsPublishedReachesTheDevice) {
  engine::TemporaryFolder folder("audio-device");
  const std::filesystem::path file = folder.path() / "out.raw";
  // Must be set before the device opens, as SDL then picks the output file. Being declared between
  // folder and device, it outlives the device and goes before the folder is removed.
  const ScopedVariable output("SDL_DISKAUDIOFILE", file.string());
  std::string error;
  std::unique_ptr<AudioDevice> device = AudioDevice::Open("disk", error);
  if (!device) GTEST_SKIP() << "SDL has no disk audio driver here: " << error;
  device->Publish(SteadyLoop(0.25f));
  // The device plays in real time on its own thread: wait for a buffer of the loop.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool heard = false;
  while (!heard && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Opened afresh on each round and read from the start, since the file grows while the device
    // plays.
    std::ifstream in(file, std::ios::binary);
    for (float frame[2]; !heard && in.read(reinterpret_cast<char*>(frame), sizeof frame);) {
      // 0.25 is exact in binary, so the samples can be compared without a tolerance.
      heard = frame[0] == 0.25f && frame[1] == 0.25f;
    }
  }
  EXPECT_TRUE(heard) << "the loop, in both ears";
}

TEST(AudioDevice, AWindowWithoutSoundPlaysOn) {
  const ScopedVariable driver("SDL_AUDIODRIVER", "no-such-driver");
  engine::LogCapture log;
  engine::Engine engine;
  window_tests::OffscreenWindow view{engine};
  ASSERT_TRUE(view.open());
  auto& source =
      engine.activeScene().CreateGameObject("Speaker").AddComponent<engine::AudioSource>();
  // 100 samples at 1000 a second last 0.1 seconds, longer than the three frames run below.
  source.SetClip(std::make_shared<AudioClip>("tone", std::vector<float>(100, 0.5f), 1000));
  source.Play();
  view.Frames(3);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(log.Contains("Playing without sound"));
}

}  // namespace
