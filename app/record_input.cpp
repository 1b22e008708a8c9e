/*
 * Turns the input's picture of each frame back into events and appends them to the list given to
 * RecordInto. BeginFrame does nothing without a list; Add and Presses are reached only through it
 * and rely on that check. The last mouse position and each finger's last recorded place are
 * remembered between frames, so movement is written only when something moved.
 */
#include "app/record_input.hpp"

#include "platform/input/input.hpp"

namespace busdrive {

// Asks for the input first, because BeginFrame has to read it after it has taken in the frame's
// events.
InputTap::InputTap() { engine::Engine::Current().System<engine::InputState>(); }

void InputTap::Add(std::uint32_t frame, DriveEventKind kind, int code, engine::Vector2 point,
                   std::string text) {
  events_->push_back({frame, kind, code, point.x, point.y, std::move(text)});
}

// The order of the two events must leave the key as `held` says. Down and up with the key still
// held gives release, then press; down and up with it no longer held gives press, then release.
void InputTap::Presses(std::uint32_t frame, int code, bool down, bool up, bool held,
                       DriveEventKind press, DriveEventKind release) {
  if (!down && !up) return;
  // Both in one frame: released and pressed again when it is still held.
  if (down && up && held) Add(frame, release, code);
  if (down) Add(frame, press, code);
  if (up && !held) Add(frame, release, code);
}

void InputTap::BeginFrame() {
  if (!events_) return;
  engine::Engine& engine = engine::Engine::Current();
  const engine::InputState& input = engine.System<engine::InputState>();
  // Fed before this frame, which has just begun.
  const auto frame = static_cast<std::uint32_t>(engine.clock().frameCount - 1);
  // Nothing is remembered while recording is off, so the first recorded frame compares with (0, 0)
  // and also catches earlier movement.
  if (input.mousePosition() != mouse_) {
    mouse_ = input.mousePosition();
    Add(frame, DriveEventKind::MouseMove, 0, mouse_);
  }
  for (std::size_t code = 0; code < engine::kKeyCodeCount; ++code) {
    const auto key = static_cast<engine::KeyCode>(code);
    Presses(frame, static_cast<int>(code), input.GetKeyDown(key), input.GetKeyUp(key),
            input.GetKey(key), DriveEventKind::KeyDown, DriveEventKind::KeyUp);
  }
  for (int button = 0; button < engine::InputState::kMouseButtonCount; ++button) {
    Presses(frame, button, input.GetMouseButtonDown(button), input.GetMouseButtonUp(button),
            input.GetMouseButton(button), DriveEventKind::ButtonDown, DriveEventKind::ButtonUp);
  }
  if (input.mouseScrollDelta() != engine::Vector2(0.0f)) {
    Add(frame, DriveEventKind::Scroll, 0, input.mouseScrollDelta());
  }
  for (const engine::Touch& touch : input.touches()) {
    const auto known = fingers_.find(touch.fingerId);
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        Add(frame, DriveEventKind::TouchBegin, touch.fingerId, touch.position);
        fingers_[touch.fingerId] = touch.position;
        break;
      case engine::TouchPhase::Moved:
        Add(frame, DriveEventKind::TouchMove, touch.fingerId, touch.position);
        fingers_[touch.fingerId] = touch.position;
        break;
      case engine::TouchPhase::Stationary:
        break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        // A move fed with the end shows only in the end's position.
        if (known != fingers_.end() && known->second != touch.position) {
          Add(frame, DriveEventKind::TouchMove, touch.fingerId, touch.position);
        }
        // The end carries no position, so it relies on the move before it. A finger last at (100,
        // 200) that ends at (110, 200) gives a move to (110, 200), then the end.
        Add(frame,
            touch.phase == engine::TouchPhase::Ended ? DriveEventKind::TouchEnd
                                                     : DriveEventKind::TouchCancel,
            touch.fingerId);
        fingers_.erase(touch.fingerId);
        break;
    }
  }
  if (!input.inputString().empty()) {
    Add(frame, DriveEventKind::Text, 0, engine::Vector2(0.0f), input.inputString());
  }
}

}  // namespace busdrive
