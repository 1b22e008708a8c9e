#pragma once

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/ui/pointer_events.hpp"

namespace engine {

/// Base of the controls: an interactable flag, and selection on press. A
/// control reacts to pointers only while it is active, enabled and
/// interactable; it needs a graphic on its object (or a child) to be hit.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  [[nodiscard]] bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  /// Active, enabled and interactable.
  [[nodiscard]] bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

  /// Makes this object the selected one when it is interactable.
  void OnPointerDown(const PointerEventData& eventData) override;

  /// Raised by every click that counts on any control (a button, a switch, a
  /// choice list), before the control acts: the interface's click sound.
  static inline Event<Selectable&> AnyClicked;
  void OnSelect() override {}
  void OnDeselect() override {}

 protected:
  Selectable() = default;

 private:
  bool interactable_ = true;
};

/// A push button: a click raises `onClick` while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  void OnPointerClick(const PointerEventData& eventData) override;

  /// Raised by every click that counts.
  Event<> onClick;
};

/// An on/off switch: a click flips `isOn` while it is interactable.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  [[nodiscard]] bool isOn() const { return isOn_; }
  /// Raises `onValueChanged` when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

  void OnPointerClick(const PointerEventData& eventData) override;

  /// The new state, after every change made by SetIsOn or a click.
  Event<bool> onValueChanged;

 private:
  bool isOn_ = true;
};

}  // namespace engine
