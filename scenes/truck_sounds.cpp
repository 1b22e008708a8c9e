/*
 * Runs the generators on the first request and hands out the same set of clips by reference from
 * then on.
 */
#include "scenes/truck_sounds.hpp"

#include "scenes/truck_sound_synth.hpp"

namespace busdrive::scenes {
namespace {

std::shared_ptr<engine::AudioClip> Clip(const char* name, std::vector<float> samples) {
  // The rate must be the one the samples were computed at, or pitch and length would change.
  return std::make_shared<engine::AudioClip>(name, std::move(samples), synth::kSynthRate);
}

}  // namespace

const TruckSounds& GetTruckSounds() {
  // A local static is initialised once, even if several threads make the first call together.
  static const TruckSounds sounds = [] {
    TruckSounds made;
    made.engineLoop = Clip("Truck Engine", synth::EngineLoop(1.0f));
    made.gearShift = Clip("Gear Shift", synth::GearShift());
    made.crash = Clip("Crash", synth::Crash());
    made.airBrake = Clip("Air Brake", synth::AirBrake());
    made.reversingBeeper = Clip("Reversing Beeper", synth::ReversingBeeper());
    made.horns = {Clip("Horn 0", synth::Horn(311.0f, 370.0f, 1.2f)),
                  Clip("Horn 1", synth::Horn(220.0f, 277.0f, 1.4f)),
                  Clip("Horn 2", synth::Horn(415.0f, 523.0f, 1.6f)),
                  Clip("Horn 3", synth::Horn(262.0f, 330.0f, 1.8f))};
    return made;
  }();
  return sounds;
}

}  // namespace busdrive::scenes
