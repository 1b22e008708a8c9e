#include "scenes/game_sound_synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace busdrive::scenes::synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSynthRate);
// Seconds a note takes to rise, so nothing starts with a click.
constexpr float kAttack = 0.004f;

std::size_t Count(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

/// Adds a bell-like note: its tone and a softer octave, rising over kAttack
/// and dying away by `decay` per second; it ends silent after `seconds`.
void AddNote(std::vector<float>& samples, float frequency, float start, float seconds, float decay,
             float loudness) {
  const std::size_t first = Count(start);
  const std::size_t count =
      std::min(Count(seconds), samples.size() - std::min(first, samples.size()));
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float rise = std::min(1.0f, t / kAttack);
    const float fall = std::min(1.0f, (seconds - t) / kAttack);
    const float tone =
        std::sin(kTwoPi * frequency * t) + 0.3f * std::sin(kTwoPi * 2.0f * frequency * t);
    samples[first + i] += loudness * rise * fall * std::exp(-decay * t) * tone;
  }
}

}  // namespace

std::vector<float> Click() {
  std::vector<float> samples(Count(0.04f));
  AddNote(samples, 1800.0f, 0.0f, 0.04f, 120.0f, 0.5f);
  return samples;
}

std::vector<float> Success() {
  std::vector<float> samples(Count(1.1f));
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C, E, G, C
  for (std::size_t i = 0; i < std::size(notes); ++i) {
    AddNote(samples, notes[i], 0.12f * static_cast<float>(i), 0.74f, 4.0f, 0.22f);
  }
  return samples;
}

std::vector<float> Failure() {
  std::vector<float> samples(Count(1.2f));
  AddNote(samples, 392.0f, 0.0f, 0.3f, 3.0f, 0.35f);    // G
  AddNote(samples, 311.13f, 0.25f, 0.3f, 3.0f, 0.35f);  // E flat
  AddNote(samples, 261.63f, 0.5f, 0.7f, 2.0f, 0.4f);    // C, held
  return samples;
}

std::vector<float> Alarm() {
  // Four turns of 0.15 s per tone: 1.2 s.
  std::vector<float> samples(Count(1.2f));
  for (int turn = 0; turn < 8; ++turn) {
    const float frequency = turn % 2 == 0 ? 960.0f : 1280.0f;
    AddNote(samples, frequency, 0.15f * static_cast<float>(turn), 0.15f, 0.0f, 0.45f);
  }
  return samples;
}

std::vector<float> Purchase() {
  std::vector<float> samples(Count(0.5f));
  AddNote(samples, 1568.0f, 0.0f, 0.2f, 14.0f, 0.35f);   // G
  AddNote(samples, 2093.0f, 0.08f, 0.42f, 8.0f, 0.35f);  // C
  return samples;
}

std::vector<float> Refused() {
  std::vector<float> samples(Count(0.4f));
  for (const float start : {0.0f, 0.2f}) {
    // A buzz: the tone with its odd harmonics.
    for (const float harmonic : {1.0f, 3.0f, 5.0f}) {
      AddNote(samples, 155.0f * harmonic, start, 0.16f, 2.0f, 0.3f / harmonic);
    }
  }
  return samples;
}

std::vector<float> Box() {
  std::vector<float> samples(Count(0.6f));
  std::uint32_t state = 77;
  float low = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
    low += 0.04f * (white - low);
    samples[i] = 2.0f * low;
  }
  std::vector<float> thud(samples.size());
  AddNote(thud, 90.0f, 0.0f, 0.6f, 9.0f, 0.5f);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float rise = std::min(1.0f, t / kAttack);
    const float fall = std::min(1.0f, (0.6f - t) / kAttack);
    samples[i] = std::clamp(rise * fall * std::exp(-t * 12.0f) * samples[i] + thud[i], -1.0f, 1.0f);
  }
  return samples;
}

std::vector<float> Ambience(float seconds) {
  const float whole = std::max(2.0f, std::round(seconds));
  const std::size_t count = Count(whole);
  const std::size_t overlap = Count(1.0f);
  // Noise for the clip and one second more, whose end is faded into the start.
  std::vector<float> noise(count + overlap);
  std::uint32_t state = 2024;
  float low = 0.0f;
  float lower = 0.0f;
  for (std::size_t i = 0; i < noise.size(); ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const float white = static_cast<float>(state) / 2147483648.0f - 1.0f;
    low += 0.02f * (white - low);  // two low passes: a dull hum
    lower += 0.02f * (low - lower);
    noise[i] = lower;
  }
  std::vector<float> samples(noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t i = 0; i < overlap; ++i) {
    const float share = static_cast<float>(i) / static_cast<float>(overlap);
    samples[i] = samples[i] * share + noise[count + i] * (1.0f - share);
  }
  float loudest = 0.0f;
  for (const float sample : samples) loudest = std::max(loudest, std::abs(sample));
  for (std::size_t i = 0; i < count; ++i) {
    // A swell of whole cycles over the clip, so it loops too.
    const float t = static_cast<float>(i) / kRate;
    const float swell = 0.75f + 0.25f * std::sin(kTwoPi * t / whole);
    samples[i] *= loudest > 0.0f ? 0.25f * swell / loudest : 0.0f;
  }
  return samples;
}

}  // namespace busdrive::scenes::synth
