/*
 * Turns presses and clicks into selection, events and toggle state; each pointer handler returns
 * early unless the control is interactable.
 */
#include "platform/ui/selectable.hpp"

#include "platform/ui/event_system.hpp"

namespace engine {

void Selectable::OnPointerDown(const PointerEventData& /*eventData*/) {
  if (!IsInteractable()) return;
  if (UIEventSystem* events = UIEventSystem::Current())
    events->SetSelectedGameObject(&gameObject());
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (!IsInteractable()) return;
  AnyClicked.Invoke(*this);
  onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
  if (isOn_ == on) return;
  // Stored before the event, so a listener that reads isOn or sets the same value again finds it
  // already changed.
  isOn_ = on;
  onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (!IsInteractable()) return;
  AnyClicked.Invoke(*this);
  SetIsOn(!isOn_);
}

}  // namespace engine
