#pragma once

#include <vector>

#include "scenes/truck_sound_synth.hpp"

/// The interface's and the results' sounds, made in code like the trucks'
/// (see truck_sound_synth.hpp): mono samples in -1..1 at kSynthRate samples a
/// second, the same on every run. Each starts and ends silent.
namespace busdrive::scenes::synth {

/// A button's click: a short, bright tick.
[[nodiscard]] std::vector<float> Click();
/// A level won: a rising major arpeggio ringing out.
[[nodiscard]] std::vector<float> Success();
/// A level lost: three falling notes, the last one held.
[[nodiscard]] std::vector<float> Failure();
/// An alarm: two tones taking turns; whole turns, so it loops.
[[nodiscard]] std::vector<float> Alarm();

}  // namespace busdrive::scenes::synth
