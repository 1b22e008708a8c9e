/*
 * Swaps a canvas's drawing order and the global time scale on enable, and resets both on disable
 * or destroy.
 */
#include "ui/sort_order_canvas.hpp"

#include "platform/core/time.hpp"
#include "platform/ui/canvas.hpp"

namespace Korvane::UI {

void SortOrderCanvas::Awake() {
  // Read before OnEnable overwrites it, or Restore would put back the raised order.
  if (canvas) previousSortingOrder = canvas->sortingOrder();
}

void SortOrderCanvas::OnEnable() {
  if (canvas) canvas->SetSortingOrder(sortingOrder);
  engine::Time::SetTimeScale(enableTimeScale);
}

void SortOrderCanvas::OnDisable() { Restore(); }

void SortOrderCanvas::OnDestroy() { Restore(); }

void SortOrderCanvas::Restore() {
  if (canvas) canvas->SetSortingOrder(previousSortingOrder);
  engine::Time::SetTimeScale(disableTimeScale);
}

}  // namespace Korvane::UI
