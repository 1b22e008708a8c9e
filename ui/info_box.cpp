/*
 * Sets the message before activating the box; without a text reference the box still opens.
 */
#include "ui/info_box.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/graphic.hpp"

namespace Korvane::UI {

void InfoBox::ShowInfo(const std::string& message) {
  if (infoText) infoText->SetText(message);
  gameObject().SetActive(true);
}

}  // namespace Korvane::UI
