#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class Text;
}

namespace Korvane::UI {

/// The message box of the driving scene. It is shown by ShowInfo and closes
/// itself (scene content: a close control or its own animation).
class InfoBox : public engine::Component {
 public:
  /// The message text, on the box's own object.
  engine::Ref<engine::Text> infoText;

  /// Writes `message` and shows the box.
  void ShowInfo(const std::string& message);
};

}  // namespace Korvane::UI
