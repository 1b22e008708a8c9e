/*
 * Runs press, hold and release callbacks from one held flag, so a hold is released just once,
 * whether the pointer lifts or the component is disabled first.
 */
#include "scenes/hold_button.hpp"

namespace busdrive::scenes {

void HoldButton::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
  held_ = true;
  if (onPress) onPress();
}

void HoldButton::OnPointerUp(const engine::PointerEventData& /*eventData*/) {
  if (!held_) return;
  held_ = false;
  if (onRelease) onRelease();
}

void HoldButton::Update() {
  if (held_ && onHold) onHold();
}

void HoldButton::OnDisable() {
  if (!held_) return;
  held_ = false;
  if (onRelease) onRelease();
}

}  // namespace busdrive::scenes
