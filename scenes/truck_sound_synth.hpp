#pragma once

#include <vector>

/// Small sound effects for the trucks, made in code: mono samples in -1..1 at
/// kSynthRate samples a second. Deterministic: the same call gives the same
/// samples on every run.
namespace busdrive::scenes::synth {

inline constexpr int kSynthRate = 22050;

/// A diesel engine at idle: a 30 Hz firing rumble with its harmonics, made of
/// whole cycles so it loops without a click.
[[nodiscard]] std::vector<float> EngineLoop(float seconds);
/// A gear change: a short metallic clunk.
[[nodiscard]] std::vector<float> GearShift();
/// A crash: a burst of noise with a low boom, dying away.
[[nodiscard]] std::vector<float> Crash();
/// The air brake: a hiss that starts at once and fades.
[[nodiscard]] std::vector<float> AirBrake();
/// The reversing beeper: a 1 kHz beep for half of each second, for looping.
[[nodiscard]] std::vector<float> ReversingBeeper();
/// A two-tone air horn of the two frequencies (Hz).
[[nodiscard]] std::vector<float> Horn(float low, float high, float seconds);

}  // namespace busdrive::scenes::synth
