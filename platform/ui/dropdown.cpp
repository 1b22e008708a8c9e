/*
 * Keeps a list of options, the chosen index and a caption showing that option's text; changes to
 * these end in RefreshShownValue, while clicks toggle the expanded state.
 */
#include "platform/ui/dropdown.hpp"

#include <algorithm>

namespace engine {

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options_.push_back({text, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(std::vector<OptionData> options) {
  for (OptionData& option : options) options_.push_back(std::move(option));
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  // Reset without onValueChanged, before the caption is refreshed.
  value_ = 0;
  RefreshShownValue();
}

int Dropdown::Clamped(int value) const {
  // The empty list comes first because clamp needs an upper bound not below 0. With 3 options, 7
  // becomes 2.
  return options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
}

void Dropdown::SetValue(int value) {
  const int clamped = Clamped(value);
  // Compared after clamping, so asking for 9 while the last option is chosen fires no event.
  if (clamped == value_) return;
  value_ = clamped;
  RefreshShownValue();
  onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int value) {
  value_ = Clamped(value);
  RefreshShownValue();
}

void Dropdown::SetCaptionText(Text* caption) {
  captionText_ = caption;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText_.get();
  if (!caption) return;
  // The index is unchecked here and relies on value_ staying within the list.
  caption->SetText(options_.empty() ? std::string()
                                    : options_[static_cast<std::size_t>(value_)].text);
}

void Dropdown::Show() {
  if (IsInteractable()) expanded_ = true;
}

void Dropdown::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (!IsInteractable()) return;
  // Runs before the toggle, so listeners see the state the click found.
  AnyClicked.Invoke(*this);
  if (expanded_) {
    Hide();
  } else {
    Show();
  }
}

}  // namespace engine
