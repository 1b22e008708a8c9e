#pragma once

#include <functional>

#include "platform/core/component.hpp"
#include "platform/ui/pointer_events.hpp"

namespace busdrive::scenes {

/// Scene content: an on-screen button that acts while a pointer holds it
/// down, the way pedals and arrow buttons work. `onPress` runs when a pointer
/// goes down on it, `onHold` in every frame while it is held (the frame of
/// the press included), `onRelease` when the pointer comes up. Sits on an
/// object with a graphic that pointers hit.
class HoldButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
 public:
  std::function<void()> onPress;
  std::function<void()> onHold;
  std::function<void()> onRelease;

  [[nodiscard]] bool held() const { return held_; }

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void Update() override;
  /// A hidden button lets go.
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace busdrive::scenes
