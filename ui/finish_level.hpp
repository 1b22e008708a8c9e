#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Korvane::UI {

/// The words and buttons of a result screen, worked out from the game
/// controller each time the screen is shown: the title line, the retry
/// button's caption, and which of the next-level and endless buttons the
/// player can use. Each reference may be empty; the title needs a selected
/// level.
class FinishLevel : public engine::Component {
 public:
  engine::Ref<engine::Button> nextLevelButton;
  engine::Ref<engine::Button> goInifinityButton;
  engine::Ref<engine::Text> levelNumText;
  engine::Ref<engine::Text> retryButtonText;

  /// Next level usable exactly in Levels mode, the endless button shown
  /// exactly outside it; then the texts.
  void UpdateUI();

  void OnEnable() override;
  void Start() override;

 private:
  void UpdateText();
};

/// Switches the button on its own object off, each time the object is
/// enabled, once the stored "TruckLevelID" has reached the last of the game
/// controller's levels. It never switches the button back on.
class DisableButtonWhenLevelsComplete : public engine::Component {
 public:
  void OnEnable() override;
};

}  // namespace Korvane::UI
