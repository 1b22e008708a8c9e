#pragma once

#include <vector>

#include "scenes/truck_sound_synth.hpp"

/// The game's other sounds, made in code like the trucks' (see
/// truck_sound_synth.hpp): mono samples in -1..1 at kSynthRate samples a
/// second, the same on every run. The one-shots start and end silent.
namespace busdrive::scenes::synth {

/// A button's click: a short, bright tick.
[[nodiscard]] std::vector<float> Click();
/// A level won: a rising major arpeggio ringing out.
[[nodiscard]] std::vector<float> Success();
/// A level lost: three falling notes, the last one held.
[[nodiscard]] std::vector<float> Failure();
/// An alarm: two tones taking turns; whole turns, so it loops.
[[nodiscard]] std::vector<float> Alarm();
/// A purchase: two bright coin rings.
[[nodiscard]] std::vector<float> Purchase();
/// A refusal (not enough money): two short low buzzes.
[[nodiscard]] std::vector<float> Refused();
/// A parts box set down: a dull thud.
[[nodiscard]] std::vector<float> Box();
/// The town's ambience: a soft, slowly swelling hum of distant traffic and
/// wind, `seconds` long (at least 2), whose end runs into its start.
[[nodiscard]] std::vector<float> Ambience(float seconds);

}  // namespace busdrive::scenes::synth
