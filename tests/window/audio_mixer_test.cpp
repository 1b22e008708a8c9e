#include "platform/window/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioMix;
using engine::AudioMixer;
using engine::ListenerPose;
using engine::MixVoice;
using engine::Vector3;

// One output sample a clip sample, and steps exact in binary.
constexpr int kRate = 1024;
constexpr double kStep = 1.0 / kRate;

std::shared_ptr<const AudioClip> Steady(float value, int samples = kRate) {
  return std::make_shared<AudioClip>("steady", std::vector<float>(samples, value), kRate);
}

/// Each sample is its time in the clip: the output tells which place was read.
std::shared_ptr<const AudioClip> Ramp(int samples = kRate) {
  std::vector<float> values(samples);
  for (int i = 0; i < samples; ++i) values[i] = static_cast<float>(i * kStep);
  return std::make_shared<AudioClip>("ramp", std::move(values), kRate);
}

MixVoice Voice(std::shared_ptr<const AudioClip> clip, std::uint64_t id = 1) {
  MixVoice voice;
  voice.id = id;
  voice.clip = std::move(clip);
  return voice;
}

/// The next `frames` stereo frames of the mix.
std::vector<float> Render(AudioMixer& mixer, int frames) {
  std::vector<float> stereo(static_cast<std::size_t>(frames) * 2, 99.0f);
  mixer.Mix(stereo);
  return stereo;
}

std::vector<float> Render(const AudioMix& sounds, int frames) {
  AudioMixer mixer(kRate);
  mixer.Take(sounds);
  return Render(mixer, frames);
}

/// Frames of the left channel that are not silent.
int Sounding(const std::vector<float>& stereo) {
  int count = 0;
  for (std::size_t i = 0; i < stereo.size(); i += 2) count += stereo[i] != 0.0f ? 1 : 0;
  return count;
}

float Left(const std::vector<float>& stereo, int frame) { return stereo[frame * 2]; }

TEST(AudioMixer, TheVolumeScalesTheClipAndTheSumStaysWithinRange) {
  const struct {
    float sample;
    std::vector<float> volumes;
    float heard;
  } cases[] = {
      {0.5f, {1.0f}, 0.5f},         {0.5f, {0.5f}, 0.25f},
      {0.5f, {0.0f}, 0.0f},         {0.5f, {0.5f, 0.25f}, 0.375f},  // two voices add up
      {0.8f, {1.0f, 1.0f}, 1.0f},                                   // and are kept within -1..1
      {-0.8f, {1.0f, 1.0f}, -1.0f},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.sample << " x " << test.volumes.size());
    AudioMix sounds;
    std::uint64_t id = 1;
    for (const float volume : test.volumes) {
      MixVoice voice = Voice(Steady(test.sample), id++);
      voice.volume = volume;
      sounds.voices.push_back(voice);
    }
    const std::vector<float> stereo = Render(sounds, 100);
    for (const float sample : stereo) ASSERT_FLOAT_EQ(sample, test.heard);
  }
}

TEST(AudioMixer, ThePitchSetsTheSpeedAndTheDuration) {
  const struct {
    float rate;
    int frames;  // sounding frames of a one-second clip
    int frame;   // an output frame, between two samples at half speed
  } cases[] = {
      {1.0f, 1023, 300},
      {2.0f, 512, 300},
      {0.5f, 2046, 301},
      {3.0f, 341, 100},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.rate);
    MixVoice voice = Voice(Ramp());
    voice.rate = test.rate;
    voice.position = kStep;  // the ramp's first sample is silent
    const std::vector<float> stereo = Render(AudioMix{{}, {voice}}, 3000);
    EXPECT_NEAR(Sounding(stereo), test.frames, 1);
    EXPECT_NEAR(Left(stereo, test.frame), kStep + test.frame * kStep * test.rate, 1e-5);
  }
}

TEST(AudioMixer, ALoopWrapsToItsStart) {
  MixVoice voice = Voice(Ramp());
  voice.loop = true;
  voice.position = 0.75;
  const std::vector<float> stereo = Render(AudioMix{{}, {voice}}, 2600);
  EXPECT_NEAR(Left(stereo, 0), 0.75, 1e-6);
  EXPECT_NEAR(Left(stereo, 255), 1.0 - kStep, 1e-6);
  EXPECT_NEAR(Left(stereo, 256), 0.0, 1e-6);  // wrapped
  EXPECT_NEAR(Left(stereo, 256 + kRate), 0.0, 1e-6);
  EXPECT_NEAR(Left(stereo, 2599), (2599 - 256 - 2 * kRate) * kStep, 1e-6);

  voice.loop = false;  // the same voice not looping ends
  EXPECT_EQ(Sounding(Render(AudioMix{{}, {voice}}, 2600)), 256);
}

TEST(AudioMixer, AHeldOrEmptyVoiceIsSilent) {
  MixVoice held = Voice(Steady(0.5f), 1);
  held.rate = 0.0f;  // time scale 0, or pitch 0
  MixVoice noData = Voice(std::make_shared<AudioClip>("length only", 1.0f), 2);
  EXPECT_EQ(Sounding(Render(AudioMix{{}, {held, noData}}, 200)), 0);
}

TEST(AudioMixer, PlaysOnBetweenReportsAndFollowsOnlyALargeDrift) {
  AudioMixer mixer(kRate);
  MixVoice voice = Voice(Ramp(2 * kRate));
  voice.position = 0.5;
  AudioMix sounds{{}, {voice}};
  mixer.Take(sounds);
  Render(mixer, 100);

  // A report a little behind (the engine's frame lags the mix): no jump back.
  sounds.voices[0].position = 0.55;
  mixer.Take(sounds);
  EXPECT_NEAR(Left(Render(mixer, 1), 0), 0.5 + 100 * kStep, 1e-6);

  // A seek far away is followed.
  sounds.voices[0].position = 0.95;
  mixer.Take(sounds);
  EXPECT_NEAR(Left(Render(mixer, 1), 0), 0.95, 1e-6);

  // A report without the voice stops it (after its fade); it starts again
  // where a report puts it.
  const AudioMix none;
  mixer.Take(none);
  Render(mixer, 10);
  EXPECT_EQ(Sounding(Render(mixer, 10)), 0);
  sounds.voices[0].position = 0.25;
  mixer.Take(sounds);
  EXPECT_NEAR(Left(Render(mixer, 1), 0), 0.25, 1e-6);
}

TEST(AudioMixer, AVoiceThatRanOutIsNotReplayedByALateReportUnlessMadeToLoop) {
  AudioMixer mixer(kRate);
  MixVoice voice = Voice(Steady(0.5f, 100));
  AudioMix sounds{{}, {voice}};
  mixer.Take(sounds);
  EXPECT_EQ(Sounding(Render(mixer, 200)), 100);
  sounds.voices[0].position = 0.095;  // the engine has not ended it yet
  mixer.Take(sounds);
  EXPECT_EQ(Sounding(Render(mixer, 200)), 0);

  sounds.voices[0].loop = true;  // looped just before the engine's end
  mixer.Take(sounds);
  EXPECT_EQ(Sounding(Render(mixer, 200)), 200);
}

TEST(AudioMixer, ADroppedVoiceFadesOutInsteadOfStoppingMidWave) {
  AudioMixer mixer(kRate);
  AudioMix sounds{{}, {Voice(Steady(0.5f))}};
  mixer.Take(sounds);
  Render(mixer, 10);
  mixer.Take(AudioMix{});
  const int fade = static_cast<int>(AudioMixer::kFadeSeconds * kRate);
  const std::vector<float> stereo = Render(mixer, 20);
  EXPECT_EQ(Sounding(stereo), fade);
  for (int frame = 1; frame < fade; ++frame) {
    EXPECT_LT(Left(stereo, frame), Left(stereo, frame - 1));
  }
  EXPECT_LT(Left(stereo, 0), 0.5f);
  EXPECT_LE(Left(stereo, fade - 1), 0.5f / fade);

  // Held at time scale 0 and then dropped, it was silent already: nothing fades.
  MixVoice held = Voice(Steady(0.5f), 2);
  held.rate = 0.0f;
  mixer.Take(AudioMix{{}, {held}});
  mixer.Take(AudioMix{});
  EXPECT_EQ(Sounding(Render(mixer, 20)), 0);
}

TEST(VoiceGain, APlacedSoundFadesWithDistanceAndPans) {
  const ListenerPose listener{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
  MixVoice voice;
  voice.spatialBlend = 1.0f;
  voice.minDistance = 2.0f;
  voice.maxDistance = 40.0f;
  const struct {
    Vector3 place;
    float left;
    float right;
  } cases[] = {
      {{0, 0, 1}, 1.0f, 1.0f},                               // within the minimum distance
      {{0, 0, 4}, 0.5f, 0.5f},                               // ahead: both ears
      {{0, 0, -8}, 0.25f, 0.25f},                            // behind
      {{0, 0, 40}, 0.05f, 0.05f},                            // at the maximum distance
      {{0, 0, 400}, 0.05f, 0.05f},                           // and held beyond it
      {{4, 0, 0}, 0.0f, 0.5f},                               // on the right: the right ear only
      {{-4, 0, 0}, 0.5f, 0.0f},    {{0, 0, 0}, 1.0f, 1.0f},  // at the listener
  };
  float previous = 2.0f;
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.place.x << " " << test.place.z);
    voice.place = test.place;
    const engine::StereoGain gain = engine::VoiceGain(voice, listener);
    EXPECT_NEAR(gain.left, test.left, 1e-5f);
    EXPECT_NEAR(gain.right, test.right, 1e-5f);
  }
  // Farther is never louder.
  for (float z = 0.0f; z < 60.0f; z += 0.5f) {
    voice.place = {0.0f, 0.0f, z};
    const float gain = engine::VoiceGain(voice, listener).left;
    EXPECT_LE(gain, previous);
    previous = gain;
  }
}

TEST(VoiceGain, TheSpatialBlendMixesFlatAndPlaced) {
  const ListenerPose listener{{10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}};
  MixVoice voice;
  voice.volume = 0.8f;
  voice.place = {10.0f, 0.0f, 4.0f};  // 4 m away on the listener's left
  const struct {
    float blend;
    float left;
    float right;
  } cases[] = {
      {0.0f, 0.8f, 0.8f},
      {1.0f, 0.2f, 0.0f},
      {0.5f, 0.5f, 0.4f},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.blend);
    voice.spatialBlend = test.blend;
    const engine::StereoGain gain = engine::VoiceGain(voice, listener);
    EXPECT_NEAR(gain.left, test.left, 1e-5f);
    EXPECT_NEAR(gain.right, test.right, 1e-5f);
  }
}

TEST(AudioMixer, PlacedVoicesReachTheEarsOnTheirSide) {
  MixVoice voice = Voice(Steady(0.5f));
  voice.spatialBlend = 1.0f;
  voice.place = {2.0f, 0.0f, 0.0f};
  const std::vector<float> stereo = Render(AudioMix{{}, {voice}}, 10);
  EXPECT_FLOAT_EQ(stereo[0], 0.0f);
  EXPECT_FLOAT_EQ(stereo[1], 0.25f);
}

}  // namespace
