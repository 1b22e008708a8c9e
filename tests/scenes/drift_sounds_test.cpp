/*
 * Checks the truck's sound clips by calculation on their samples, with no audio device or scene.
 * Loudness is measured as a root mean square over part of a clip, which tells sound from silence;
 * ends and neighbouring samples are compared to find jumps that would be heard as clicks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scenes/truck_sound_synth.hpp"
#include "scenes/truck_sounds.hpp"

namespace {

using busdrive::scenes::GetTruckSounds;

// Covers from up to but not including to, and the range must not be empty, because its length is
// the divisor. Samples 0.3 and -0.4 give sqrt(0.25 / 2), about 0.35.
float Rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += double{samples[i]} * samples[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

TEST(TruckSounds, EveryClipHasSoundThatStaysInRange) {
  const auto& sounds = GetTruckSounds();
  std::vector<std::shared_ptr<engine::AudioClip>> clips = {
      sounds.engineLoop, sounds.gearShift, sounds.crash, sounds.airBrake, sounds.reversingBeeper};
  clips.insert(clips.end(), sounds.horns.begin(), sounds.horns.end());
  ASSERT_GE(sounds.horns.size(), 3u);
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip->name());
    ASSERT_FALSE(clip->samples().empty());
    EXPECT_EQ(clip->frequency(), busdrive::scenes::synth::kSynthRate);
    EXPECT_GT(Rms(clip->samples(), 0, clip->samples().size()), 0.02f) << "not silence";
    // Fatal, so a clip that is out of range reports its first bad sample and not thousands of
    // them.
    for (const float sample : clip->samples()) ASSERT_LE(std::abs(sample), 1.0f);
  }
}

TEST(TruckSounds, TheEngineLoopJoinsWithoutAClick) {
  const auto& samples = GetTruckSounds().engineLoop->samples();
  // The step from the last sample round to the first is no bigger than any step inside.
  float largest = 0.0f;
  // Starts at 1 because each step is taken from the sample before.
  for (std::size_t i = 1; i < samples.size(); ++i) {
    largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  }
  // If the largest step inside is 0.05, a jump of 0.02 at the join passes and one of 0.08 fails.
  EXPECT_LE(std::abs(samples.front() - samples.back()), largest);
}

TEST(TruckSounds, TheBeeperBeepsHalfOfEachSecond) {
  const auto& beeper = *GetTruckSounds().reversingBeeper;
  const auto& samples = beeper.samples();
  // At a length of one second, half the samples are half a second, which the two checks below
  // depend on.
  EXPECT_FLOAT_EQ(beeper.length(), 1.0f);
  EXPECT_GT(Rms(samples, 0, samples.size() / 2), 0.2f);
  // Squares cannot cancel out, so a zero result means the second half is truly silent.
  EXPECT_EQ(Rms(samples, samples.size() / 2, samples.size()), 0.0f);
}

TEST(TruckSounds, HornsSoundDifferentAndOneShotsEndSilent) {
  const auto& sounds = GetTruckSounds();
  EXPECT_NE(sounds.horns[0]->samples(), sounds.horns[1]->samples());
  EXPECT_NE(sounds.horns[1]->samples(), sounds.horns[2]->samples());
  // These clips play once, so they start and end at zero to avoid a jump against the silence
  // around them.
  for (const auto& clip : {sounds.gearShift, sounds.crash, sounds.airBrake, sounds.horns[0]}) {
    SCOPED_TRACE(clip->name());
    EXPECT_EQ(clip->samples().back(), 0.0f);
    EXPECT_EQ(clip->samples().front(), 0.0f);
  }
}

TEST(TruckSounds, TheSameOnEveryRun) {
  // Builds the sound twice and compares sample by sample, so any unrepeatable noise in it would
  // fail.
  EXPECT_EQ(busdrive::scenes::synth::Crash(), busdrive::scenes::synth::Crash());
}

}  // namespace
