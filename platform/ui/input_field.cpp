/*
 * Filters the text of an input field and runs its editing. Setters and typed characters alike pass
 * through Accepted, which applies the type and limit, and then Assign, which stores the result,
 * updates what is shown and raises onValueChanged if asked. focused_ marks an edit in progress: a
 * press or a selection sets it, Update takes typed text while it holds, and ending the edit clears
 * it and raises onEndEdit.
 */
#include "platform/ui/input_field.hpp"

#include <vector>

#include "platform/input/input.hpp"
#include "platform/ui/event_system.hpp"

namespace engine {
namespace {

/// The UTF-8 sequences of `text`, one per code point; broken bytes are dropped.
std::vector<std::string_view> CodePoints(std::string_view text) {
  std::vector<std::string_view> points;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The high bits of the first byte give the length: 0xC3 shifted by 5 is 6, so two bytes. A
    // stray continuation byte gets 0.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x06 ? 2
                               : (lead >> 4) == 0x0e ? 3
                               : (lead >> 3) == 0x1e ? 4
                                                     : 0;
    bool whole = length != 0 && at + length <= text.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
      whole = (static_cast<unsigned char>(text[at + i]) >> 6) == 0x02;
    }
    if (whole) {
      points.push_back(text.substr(at, length));
      at += length;
    } else {
      // Skips one byte only, so a valid character right after a broken one survives.
      ++at;
    }
  }
  return points;
}

bool IsControl(std::string_view point) {
  return point.size() == 1 && (static_cast<unsigned char>(point[0]) < 0x20 || point[0] == 0x7f);
}

}  // namespace

std::string InputField::Accepted(std::string_view text) const {
  std::string accepted;
  int count = 0;
  for (std::string_view point : CodePoints(text)) {
    // Counts accepted characters only: as an IntegerNumber with a limit of 3, "1a-234" becomes
    // "123".
    if (characterLimit_ > 0 && count == characterLimit_) break;
    if (IsControl(point)) continue;
    if (contentType_ == ContentType::IntegerNumber) {
      const bool digit = point.size() == 1 && point[0] >= '0' && point[0] <= '9';
      const bool leadingMinus = point == "-" && accepted.empty();
      if (!digit && !leadingMinus) continue;
    }
    accepted += point;
    ++count;
  }
  return accepted;
}

void InputField::Assign(std::string text, bool notify) {
  // Equal text stops here, so a listener that sets the same text again causes no endless round.
  if (text == text_) return;
  text_ = std::move(text);
  ShowText();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text) { Assign(Accepted(text), true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Assign(Accepted(text), false); }

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  Assign(Accepted(text_), true);
}

void InputField::SetContentType(ContentType type) {
  contentType_ = type;
  Assign(Accepted(text_), true);
}

void InputField::SetTextComponent(Text* text) {
  textComponent_ = text;
  ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
  placeholder_ = placeholder;
  ShowText();
}

void InputField::ShowText() {
  if (Text* shown = textComponent_.get()) shown->SetText(text_);
  if (Graphic* hint = placeholder_.get()) hint->SetEnabled(text_.empty());
}

void InputField::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  ActivateInputField();
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // Set before selecting, because SetSelectedGameObject calls OnSelect, which comes back here and
  // must find the field focused.
  focused_ = true;
  UIEventSystem* events = UIEventSystem::Current();
  if (events && events->currentSelectedGameObject() != &gameObject()) {
    events->SetSelectedGameObject(&gameObject());
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared first, so a listener that disables the field does not raise onEndEdit a second time.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  // A copy: the handlers below may feed more input.
  const std::string typed = Input::inputString();
  for (std::string_view point : CodePoints(typed)) {
    if (point == "\n" || point == "\r") {
      DeactivateInputField();
      return;
    }
    if (point == "\b") {
      const std::vector<std::string_view> points = CodePoints(text_);
      // Removes all bytes of the last character, for example both of 0xC3 0xA9.
      if (!points.empty()) Assign(text_.substr(0, text_.size() - points.back().size()), true);
      continue;
    }
    Assign(Accepted(text_ + std::string(point)), true);
  }
}

}  // namespace engine
