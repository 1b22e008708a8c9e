/*
 * Keeps one flag, set when a drag begins and cleared when it ends or the component is disabled.
 */
#include "map/gesture_target.hpp"

namespace Korvane::UI {

void GestureTarget::OnBeginDrag(const engine::PointerEventData& /*eventData*/) { dragging_ = true; }

void GestureTarget::OnDrag(const engine::PointerEventData& /*eventData*/) {}

void GestureTarget::OnEndDrag(const engine::PointerEventData& /*eventData*/) { dragging_ = false; }

void GestureTarget::OnDisable() { dragging_ = false; }

}  // namespace Korvane::UI
