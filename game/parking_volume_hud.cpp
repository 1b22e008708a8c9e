/*
 * Mirrors the manager's parking flags on a panel, reading them anew every frame and changing none
 * of them. Update decides whether the panel shows, and Describe words the flags.
 */
#include "game/parking_volume_hud.hpp"

#include <fmt/format.h>

#include "game/parking_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/graphic.hpp"

namespace {

const char* Holds(bool flag) { return flag ? "yes" : "no"; }

}  // namespace

std::string ParkingVolumesHud::Describe(const ParkingManager& flags) {
  return fmt::format(
      "Front left: {}   Front right: {}\nBack left: {}   Back right: {}\n"
      "Front: {}   Back: {}",
      Holds(flags.t0), Holds(flags.t1), Holds(flags.t2), Holds(flags.t3), Holds(flags.tFront),
      Holds(flags.tBack));
}

void ParkingVolumesHud::Update() {
  const ParkingManager* flags = manager.get();
  const bool inBay =
      flags && !flags->FinisheD && !flags->failed() &&
      (flags->t0 || flags->t1 || flags->t2 || flags->t3 || flags->tFront || flags->tBack);
  // Show comes before the early return so that leaving the bay, ending the level or losing the
  // manager hides the panel.
  parking::Show(panel, inBay);
  if (!inBay) return;
  if (engine::Text* live = text.get()) live->SetText(Describe(*flags));
}
