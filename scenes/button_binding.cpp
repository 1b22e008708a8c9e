/*
 * Runs the stored action on clicks of the Button beside it, which must exist before Awake.
 */
#include "scenes/button_binding.hpp"

#include "platform/core/debug_log.hpp"
#include "platform/ui/selectable.hpp"

namespace busdrive::scenes {

void ButtonBinding::Awake() {
  auto* button = GetComponent<engine::Button>();
  if (!button) {
    engine::Debug::LogError("ButtonBinding on '" + name() + "' has no Button to listen to");
    return;
  }
  // The handler captures `this`, so `clicked_` must not outlive the component.
  clicked_ = button->onClick.Subscribe([this] { action_(); });
}

}  // namespace busdrive::scenes
