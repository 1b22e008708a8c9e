#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/sprite.hpp"

namespace engine {

/// A choice list: options, the chosen index and a caption that shows the
/// chosen option's text. A click opens or closes the list; the front end draws
/// the open list and sets the value the player picks.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  [[nodiscard]] const std::vector<OptionData>& options() const { return options_; }
  /// Adds options at the end; the caption follows.
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(std::vector<OptionData> options);
  /// Removes every option; the value becomes 0 without a notification.
  void ClearOptions();

  /// The chosen index, 0..options-1 (0 with no options).
  [[nodiscard]] int value() const { return value_; }
  /// Clamps to the options, updates the caption and raises `onValueChanged`
  /// when the value changes.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);

  /// The text element that shows the chosen option.
  [[nodiscard]] Text* captionText() const { return captionText_.get(); }
  void SetCaptionText(Text* caption);
  /// Writes the chosen option's text into the caption ("" with no options).
  void RefreshShownValue();

  /// Whether the list is open.
  [[nodiscard]] bool isExpanded() const { return expanded_; }
  void Show();
  void Hide() { expanded_ = false; }

  /// Opens a closed list and closes an open one, while interactable.
  void OnPointerClick(const PointerEventData& eventData) override;

  Event<int> onValueChanged;

 private:
  [[nodiscard]] int Clamped(int value) const;

  std::vector<OptionData> options_;
  int value_ = 0;
  Ref<Text> captionText_;
  bool expanded_ = false;
};

}  // namespace engine
