#include "scenes/truck_sounds.hpp"

namespace busdrive::scenes {

const TruckSounds& GetTruckSounds() {
  static const TruckSounds sounds = [] {
    TruckSounds made;
    made.engineLoop = std::make_shared<engine::AudioClip>("Truck Engine", 2.0f);
    made.gearShift = std::make_shared<engine::AudioClip>("Gear Shift", 0.35f);
    made.crash = std::make_shared<engine::AudioClip>("Crash", 1.2f);
    made.airBrake = std::make_shared<engine::AudioClip>("Air Brake", 0.9f);
    made.reversingBeeper = std::make_shared<engine::AudioClip>("Reversing Beeper", 1.0f);
    made.horns = {std::make_shared<engine::AudioClip>("Horn 0", 1.2f),
                  std::make_shared<engine::AudioClip>("Horn 1", 1.4f),
                  std::make_shared<engine::AudioClip>("Horn 2", 1.6f),
                  std::make_shared<engine::AudioClip>("Horn 3", 1.8f)};
    return made;
  }();
  return sounds;
}

}  // namespace busdrive::scenes
