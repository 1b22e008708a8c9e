/*
 * Builds audio clips from samples or from a bare length and checks the length, frequency and
 * samples they report.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/debug_log.hpp"

namespace {

TEST(AudioClipSamples, LengthFollowsFromTheSamples) {
  // 11025 samples at 22050 per second last 0.5 s.
  const engine::AudioClip clip("Beep", std::vector<float>(11025, 0.5f), 22050);
  EXPECT_FLOAT_EQ(clip.length(), 0.5f);
  EXPECT_EQ(clip.frequency(), 22050);
  EXPECT_EQ(clip.samples().size(), 11025u);
}

TEST(AudioClipSamples, ABadFrequencyKeepsNoSoundAndSaysSo) {
  engine::LogCapture log;
  // A frequency of 0 cannot give a length, so the samples are dropped as well.
  const engine::AudioClip clip("Broken", std::vector<float>(100, 0.5f), 0);
  EXPECT_EQ(clip.length(), 0.0f);
  EXPECT_TRUE(clip.samples().empty());
  EXPECT_TRUE(log.Contains("Audio clip 'Broken' has an invalid frequency (0)"));
}

TEST(AudioClipSamples, AClipOfALengthOnlyHasNoSoundData) {
  const engine::AudioClip clip("Named", 2.0f);
  EXPECT_TRUE(clip.samples().empty());
  EXPECT_EQ(clip.frequency(), 0);
}

}  // namespace
