#pragma once

#include <string>
#include <string_view>

#include "platform/core/handle.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace engine {

/// A one-line text entry. Pressing it (while interactable) selects and focuses
/// it; while focused it takes the typed text of each frame (Input's
/// inputString: a backspace removes the last character, a return ends the
/// edit). Selecting something else, disabling it, or a return ends the edit
/// and raises `onEndEdit`.
///
/// The text always obeys the content type and the character limit, whoever
/// sets it: characters the type does not accept are dropped, and the text is
/// cut at the limit. Characters are Unicode code points of UTF-8 text; bytes
/// that are not UTF-8 are dropped.
class InputField : public Selectable {
 public:
  enum class ContentType {
    Standard,       ///< any printable character
    IntegerNumber,  ///< digits, with a minus sign only first
  };

  [[nodiscard]] const std::string& text() const { return text_; }
  /// Raises `onValueChanged` when the accepted text differs from the old one.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  /// At most this many characters; 0 for no limit (negative values read 0).
  [[nodiscard]] int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  [[nodiscard]] ContentType contentType() const { return contentType_; }
  void SetContentType(ContentType type);

  /// The text element that shows the text (kept equal to it).
  [[nodiscard]] Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* text);
  /// The graphic shown while the text is empty (enabled exactly then).
  [[nodiscard]] Graphic* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* placeholder);

  [[nodiscard]] bool isFocused() const { return focused_; }
  /// Focuses the field (and selects it) while interactable.
  void ActivateInputField();
  /// Ends the edit: raises `onEndEdit` when it was focused.
  void DeactivateInputField();

  /// Selects and focuses the field, also when it is still selected after an edit.
  void OnPointerDown(const PointerEventData& eventData) override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }
  void Update() override;
  void OnDisable() override { DeactivateInputField(); }

  /// The new text, after every change.
  Event<const std::string&> onValueChanged;
  /// The text, when an edit ends.
  Event<const std::string&> onEndEdit;

 private:
  /// `text` filtered by the content type and cut at the limit.
  [[nodiscard]] std::string Accepted(std::string_view text) const;
  void Assign(std::string text, bool notify);
  void ShowText();

  std::string text_;
  int characterLimit_ = 0;
  ContentType contentType_ = ContentType::Standard;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
};

}  // namespace engine
