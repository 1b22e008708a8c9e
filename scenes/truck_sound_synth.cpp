/*
 * Computes each sound sample by sample from sines, decaying exponentials and fixed-seed noise. A
 * generator sizes its buffer with Count, fills it at the instants Time gives, and most then finish
 * with Normalised, so the weights inside a formula set only the balance between its parts.
 * One-shots pass through Edges first, so the peak is measured on the faded samples. EngineLoop
 * skips Edges, because a fade would be heard as a dip at every repeat.
 */
#include "scenes/truck_sound_synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace busdrive::scenes::synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSynthRate);

// Drops a part sample: 0.35 s is 7717.5 samples and gives 7717. The seconds must not be negative,
// as the result is unsigned.
std::size_t Count(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

float Time(std::size_t sample) { return static_cast<float>(sample) / kRate; }

/// White noise from a fixed seed (xorshift), in -1..1.
class Noise {
 public:
  // The seed must not be 0: shifts and xors keep a zero state at zero, and Next would then return
  // -1 for ever.
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 maps the 32-bit state to 0..2 before the shift down: 3221225472 gives 1.5,
    // so 0.5.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

/// Scales the samples so the loudest reaches `peak`.
std::vector<float> Normalised(std::vector<float> samples, float peak) {
  float loudest = 0.0f;
  for (const float sample : samples) loudest = std::max(loudest, std::abs(sample));
  // An empty or silent buffer has no peak to scale by and is returned as it is.
  if (loudest > 0.0f) {
    for (float& sample : samples) sample *= peak / loudest;
  }
  return samples;
}

/// Fades in and out over `edge` seconds, so a one-shot starts and ends silent.
void Edges(std::vector<float>& samples, float edge) {
  // Capped at half the buffer so the two ramps never overlap in a short sound. An edge of 0.002 s
  // is 44 samples.
  const std::size_t ramp = std::min(Count(edge), samples.size() / 2);
  for (std::size_t i = 0; i < ramp; ++i) {
    const float gain = static_cast<float>(i) / static_cast<float>(ramp);
    samples[i] *= gain;
    samples[samples.size() - 1 - i] *= gain;
  }
}

}  // namespace

std::vector<float> EngineLoop(float seconds) {
  // Whole seconds hold whole cycles of every partial, so the loop is seamless.
  const float whole = std::max(1.0f, std::round(seconds));
  std::vector<float> samples(Count(whole));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = Time(i);
    float value = 0.0f;
    for (int harmonic = 1; harmonic <= 6; ++harmonic) {
      // Multiples of 30 Hz, like the 7 Hz swell below, complete whole cycles in each second. A
      // fractional frequency in either would leave a jump where the loop joins.
      value += std::sin(kTwoPi * 30.0f * static_cast<float>(harmonic) * t) /
               static_cast<float>(harmonic);
    }
    // Each cylinder's firing: a pulse at 4 per cycle of the crank.
    value *= 0.75f + 0.25f * std::sin(kTwoPi * 7.0f * t);
    samples[i] = value;
  }
  return Normalised(std::move(samples), 0.6f);
}

std::vector<float> GearShift() {
  Noise noise(7);
  std::vector<float> samples(Count(0.35f));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = Time(i);
    const float decay = std::exp(-t * 18.0f);
    samples[i] = decay * (0.6f * std::sin(kTwoPi * 180.0f * t) + 0.4f * noise.Next());
  }
  Edges(samples, 0.002f);
  return Normalised(std::move(samples), 0.5f);
}

std::vector<float> Crash() {
  Noise noise(1234);
  std::vector<float> samples(Count(1.2f));
  float low = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = Time(i);
    const float white = noise.Next();
    // The filter leaves roughly a sixth of the noise's level, which is why low is weighted 2.5
    // against 0.5 for white.
    low += 0.05f * (white - low);  // a low-passed rumble under the bang
    samples[i] = std::exp(-t * 4.0f) * (0.5f * white + 2.5f * low) +
                 std::exp(-t * 6.0f) * 0.6f * std::sin(kTwoPi * 55.0f * t);
  }
  Edges(samples, 0.002f);
  return Normalised(std::move(samples), 0.9f);
}

std::vector<float> AirBrake() {
  Noise noise(99);
  std::vector<float> samples(Count(0.9f));
  float previous = 0.0f;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = Time(i);
    const float white = noise.Next();
    const float hiss = white - previous;  // a high-passed hiss
    previous = white;
    // Rises over the first 25 ms (t * 40 reaches 1), then decays to about 0.07 at the end.
    samples[i] = hiss * std::min(1.0f, t * 40.0f) * std::exp(-t * 3.0f);
  }
  Edges(samples, 0.005f);
  return Normalised(std::move(samples), 0.6f);
}

std::vector<float> ReversingBeeper() {
  std::vector<float> samples(Count(1.0f));
  const std::size_t beep = samples.size() / 2;
  for (std::size_t i = 0; i < beep; ++i) {
    samples[i] = 0.5f * std::sin(kTwoPi * 1000.0f * Time(i));
  }
  // Edges fades the ends of the whole vector it is given, so the beep is shaped as a copy. Run on
  // samples, it would fade the silent second half and leave the beep ending abruptly.
  std::vector<float> shaped(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(beep));
  Edges(shaped, 0.005f);
  std::copy(shaped.begin(), shaped.end(), samples.begin());
  return samples;
}

std::vector<float> Horn(float low, float high, float seconds) {
  std::vector<float> samples(Count(seconds));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float t = Time(i);
    float value = 0.0f;
    // A reedy tone: the first five harmonics of each note.
    for (int harmonic = 1; harmonic <= 5; ++harmonic) {
      const float weight = 1.0f / static_cast<float>(harmonic);
      // The fifth harmonic must stay below half of kSynthRate, 11025 Hz, or it folds back as a
      // false tone. A note of 523 Hz reaches 2615 Hz.
      value += weight * (std::sin(kTwoPi * low * static_cast<float>(harmonic) * t) +
                         std::sin(kTwoPi * high * static_cast<float>(harmonic) * t));
    }
    samples[i] = value;
  }
  Edges(samples, 0.03f);
  return Normalised(std::move(samples), 0.7f);
}

}  // namespace busdrive::scenes::synth
