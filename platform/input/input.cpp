/*
 * Collects input as queued events and turns them into a per-frame picture that game code can poll.
 * The feeding methods only append to pending_; BeginFrame clears the last frame's edges, applies
 * the queue in order, then derives mouse motion and key axes. Readers therefore see the same state
 * for the whole frame. Touch events may be put back for the next frame, so that a short tap still
 * shows both its beginning and its end.
 */
#include "platform/input/input.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.hpp"
#include "platform/core/time.hpp"

namespace engine {
namespace {

constexpr std::string_view kMouseX = "Mouse X";
constexpr std::string_view kMouseY = "Mouse Y";
constexpr std::string_view kScrollWheel = "Mouse ScrollWheel";

// Both bounds are exclusive, so None and Count read as not pressed and are refused when fed.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

bool ValidButton(int button) { return button >= 0 && button < InputState::kMouseButtonCount; }

bool IsFinished(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading.

bool InputState::GetKey(KeyCode key) const { return ValidKey(key) && keysHeld_[Index(key)]; }
// Stays true for the whole frame of the press, until StartFrame clears it.
bool InputState::GetKeyDown(KeyCode key) const { return ValidKey(key) && keysDown_[Index(key)]; }
bool InputState::GetKeyUp(KeyCode key) const { return ValidKey(key) && keysUp_[Index(key)]; }

bool InputState::GetMouseButton(int button) const {
  return ValidButton(button) && buttonsHeld_[static_cast<std::size_t>(button)];
}
bool InputState::GetMouseButtonDown(int button) const {
  return ValidButton(button) && buttonsDown_[static_cast<std::size_t>(button)];
}
bool InputState::GetMouseButtonUp(int button) const {
  return ValidButton(button) && buttonsUp_[static_cast<std::size_t>(button)];
}

Touch InputState::GetTouch(int index) const {
  if (index < 0 || index >= touchCount()) {
    Debug::LogError(fmt::format("Input.GetTouch({}): index out of range, {} touches down", index,
                                touchCount()));
    // The caller gets a default-constructed Touch after the log entry.
    return {};
  }
  return touches_[static_cast<std::size_t>(index)];
}

float InputState::GetAxis(std::string_view name) {
  if (IsMotionAxis(name)) return MotionAxis(name);
  const KeyAxis* keys = FindKeyAxis(name);
  // Looked up directly because AnalogAxis would log an error, and a key axis without an analog
  // value is normal.
  auto analog = analogAxes_.find(name);
  const float analogValue = analog == analogAxes_.end() ? 0.0f : analog->second;
  // The larger magnitude wins and a tie goes to the keys: analog -0.8 against keys 0.5 gives -0.8.
  if (keys) return std::abs(analogValue) > std::abs(keys->value) ? analogValue : keys->value;
  const float* value = AnalogAxis(name);
  return value ? *value : 0.0f;
}

float InputState::GetAxisRaw(std::string_view name) {
  if (IsMotionAxis(name)) return MotionAxis(name);
  const KeyAxis* keys = FindKeyAxis(name);
  auto analog = analogAxes_.find(name);
  const float analogValue = analog == analogAxes_.end() ? 0.0f : analog->second;
  if (keys) {
    // Computed from the keys held now, so it jumps between -1, 0 and 1, while GetAxis returns the
    // smoothed value.
    const float raw = KeyAxisRaw(*keys);
    return std::abs(analogValue) > std::abs(raw) ? analogValue : raw;
  }
  const float* value = AnalogAxis(name);
  return value ? *value : 0.0f;
}

const InputState::KeyAxis* InputState::FindKeyAxis(std::string_view name) const {
  if (name == "Horizontal") return &keyAxes_[0];
  if (name == "Vertical") return &keyAxes_[1];
  return nullptr;
}

bool InputState::IsMotionAxis(std::string_view name) const {
  return name == kMouseX || name == kMouseY || name == kScrollWheel;
}

float InputState::MotionAxis(std::string_view name) const {
  // A value fed through SetAxis replaces the device's motion for one frame, as StartFrame clears
  // the overrides.
  if (auto set = motionOverrides_.find(name); set != motionOverrides_.end()) return set->second;
  if (name == kMouseX) return mouseDelta_.x * kPointerAxisPerPixel;
  if (name == kMouseY) return mouseDelta_.y * kPointerAxisPerPixel;
  // Any other name would end up here as well, so callers check IsMotionAxis first.
  return scrollDelta_.y * kScrollAxisPerNotch;
}

const float* InputState::AnalogAxis(std::string_view name) {
  if (auto found = analogAxes_.find(name); found != analogAxes_.end()) return &found->second;
  // The insert succeeds only the first time, so an axis polled every frame is reported once per
  // name.
  if (reportedAxes_.insert(std::string(name)).second) {
    Debug::LogError(fmt::format("Input axis \"{}\" is not set up", name));
  }
  return nullptr;
}

float InputState::KeyAxisRaw(const KeyAxis& axis) const {
  const auto held = [this](const std::array<KeyCode, 2>& keys) {
    return std::any_of(keys.begin(), keys.end(), [this](KeyCode key) { return GetKey(key); });
  };
  // Two keys for the same side count once, and opposite sides cancel out to 0.
  return (held(axis.positive) ? 1.0f : 0.0f) - (held(axis.negative) ? 1.0f : 0.0f);
}

// ---------------------------------------------------------------------------
// Feeding.

void InputState::PressKey(KeyCode key) {
  if (!ValidKey(key)) {
    Debug::LogError("Input: pressed key is not a key code");
    return;
  }
  // Only queued: GetKey does not change before the next BeginFrame.
  pending_.emplace_back(KeyEvent{key, true});
}

void InputState::ReleaseKey(KeyCode key) {
  if (!ValidKey(key)) {
    Debug::LogError("Input: released key is not a key code");
    return;
  }
  pending_.emplace_back(KeyEvent{key, false});
}

void InputState::PressMouseButton(int button) {
  if (!ValidButton(button)) {
    Debug::LogError(fmt::format("Input: mouse button {} does not exist", button));
    return;
  }
  pending_.emplace_back(ButtonEvent{button, true});
}

void InputState::ReleaseMouseButton(int button) {
  if (!ValidButton(button)) {
    Debug::LogError(fmt::format("Input: mouse button {} does not exist", button));
    return;
  }
  pending_.emplace_back(ButtonEvent{button, false});
}

void InputState::MoveMouse(Vector2 position) { pending_.emplace_back(MouseMoveEvent{position}); }
void InputState::ScrollMouse(Vector2 notches) { pending_.emplace_back(ScrollEvent{notches}); }

void InputState::SetAxis(std::string name, float value) {
  pending_.emplace_back(AxisEvent{std::move(name), value});
}

void InputState::BeginTouch(int fingerId, Vector2 position) {
  pending_.emplace_back(TouchEvent{fingerId, TouchPhase::Began, position});
}
void InputState::MoveTouch(int fingerId, Vector2 position) {
  pending_.emplace_back(TouchEvent{fingerId, TouchPhase::Moved, position});
}
void InputState::EndTouch(int fingerId) {
  // The empty position is not read when the event is applied; the touch keeps its last one.
  pending_.emplace_back(TouchEvent{fingerId, TouchPhase::Ended, {}});
}
void InputState::CancelTouch(int fingerId) {
  pending_.emplace_back(TouchEvent{fingerId, TouchPhase::Canceled, {}});
}

void InputState::SetAcceleration(Vector3 value) { pending_.emplace_back(AccelerationEvent{value}); }
void InputState::TypeText(std::string text) { pending_.emplace_back(TextEvent{std::move(text)}); }

// ---------------------------------------------------------------------------
// The frame edge.

void InputState::BeginFrame() {
  // Must come before the events, or it would wipe the edges they set.
  StartFrame();
  // Emptying pending_ first lets the loop push deferred events back into it without touching the
  // list being walked.
  std::vector<InputEvent> events = std::exchange(pending_, {});
  // Fingers whose next event waits for the next frame; their later events wait too.
  std::set<int> deferredFingers;
  for (InputEvent& event : events) {
    if (auto* touch = std::get_if<TouchEvent>(&event)) {
      // Once one event of a finger is deferred, its later ones are not tried, which keeps their
      // order. For Began, Moved, Ended in one batch, the first two apply now and Ended waits for
      // the next frame.
      if (deferredFingers.contains(touch->fingerId) || !Apply(*touch)) {
        deferredFingers.insert(touch->fingerId);
        pending_.push_back(std::move(event));
      }
      continue;
    }
    // These events are not deferred: a key pressed and released in one batch ends up not held,
    // with both its down and up edges set.
    std::visit([this](auto& typed) { Apply(typed); }, event);
  }
  // One delta for the whole frame, from the position at the last frame edge to the pending one.
  mouseDelta_ = pendingMouse_ - mousePosition_;
  mousePosition_ = pendingMouse_;
  // Runs after the events so the axes react to this frame's keys, and on unscaled time so they
  // still move at time scale 0.
  UpdateKeyAxes(Time::unscaledDeltaTime());
}

void InputState::StartFrame() {
  keysDown_.reset();
  keysUp_.reset();
  buttonsDown_.fill(false);
  buttonsUp_.fill(false);
  scrollDelta_ = Vector2{0.0f};
  motionOverrides_.clear();
  inputString_.clear();
  // A finished touch has been visible for its frame by now. Removing it before the events lets a
  // deferred Began with the same id succeed.
  std::erase_if(touches_, [](const Touch& touch) { return IsFinished(touch.phase); });
  for (Touch& touch : touches_) {
    // The default for a finger still down; a move event later in this frame turns it into Moved.
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = Vector2{0.0f};
  }
}

void InputState::Apply(const KeyEvent& event) {
  const std::size_t index = Index(event.key);
  // Repeats change nothing, so a second press while held raises no new down edge.
  if (keysHeld_[index] == event.down) return;
  keysHeld_[index] = event.down;
  (event.down ? keysDown_ : keysUp_)[index] = true;
}

void InputState::Apply(const ButtonEvent& event) {
  const auto index = static_cast<std::size_t>(event.button);
  if (buttonsHeld_[index] == event.down) return;
  buttonsHeld_[index] = event.down;
  (event.down ? buttonsDown_ : buttonsUp_)[index] = true;
}

void InputState::Apply(const AxisEvent& event) {
  if (IsMotionAxis(event.name)) {
    // Motion values last one frame; the analog values below stay until they are set again.
    motionOverrides_[event.name] = event.value;
  } else {
    analogAxes_[event.name] = event.value;
  }
}

bool InputState::Apply(const TouchEvent& event) {
  Touch* touch = FindTouch(event.fingerId);
  switch (event.phase) {
    case TouchPhase::Began:
      // False makes BeginFrame queue the event again; true means it is dealt with, even when it
      // was only logged and dropped.
      if (touch && IsFinished(touch->phase)) return false;  // its end shows first
      if (touch) {
        Debug::LogWarning(fmt::format("Input: finger {} is already down", event.fingerId));
        return true;
      }
      touches_.push_back({event.fingerId, event.position, Vector2{0.0f}, TouchPhase::Began});
      return true;
    case TouchPhase::Moved:
      if (!touch || IsFinished(touch->phase)) {
        Debug::LogWarning(fmt::format("Input: finger {} moved but is not down", event.fingerId));
        return true;
      }
      // Several moves in a frame add up: from x 10 to 13 to 17 gives a delta of 7.
      touch->deltaPosition += event.position - touch->position;
      touch->position = event.position;
      // A new touch stays Began even if it moves in its first frame, and a move to the same spot
      // leaves it Stationary.
      if (touch->phase != TouchPhase::Began && touch->deltaPosition != Vector2{0.0f}) {
        touch->phase = TouchPhase::Moved;
      }
      return true;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!touch || IsFinished(touch->phase)) {
        Debug::LogWarning(fmt::format("Input: finger {} lifted but is not down", event.fingerId));
        return true;
      }
      if (touch->phase == TouchPhase::Began) return false;  // Began shows for a frame
      touch->phase = event.phase;
      return true;
    case TouchPhase::Stationary:
      break;
  }
  return true;
}

// Also returns touches that have finished in this frame, so callers check the phase. The pointer
// is only good until touches_ changes.
Touch* InputState::FindTouch(int fingerId) {
  auto found = std::find_if(touches_.begin(), touches_.end(),
                            [fingerId](const Touch& touch) { return touch.fingerId == fingerId; });
  return found == touches_.end() ? nullptr : &*found;
}

void InputState::UpdateKeyAxes(float unscaledDeltaTime) {
  for (KeyAxis& axis : keyAxes_) {
    const float raw = KeyAxisRaw(axis);
    // The exact comparison works because raw can only be -1, 0 or 1.
    if (raw == 0.0f) {
      // With no net key the value glides back to 0 at the gravity rate.
      axis.value = MoveTowards(axis.value, 0.0f, kKeyAxisGravity * unscaledDeltaTime);
      continue;
    }
    // Reversing snaps through the centre instead of sliding across it.
    if (axis.value * raw < 0.0f) axis.value = 0.0f;
    // After a reversal the step starts from the centre: at 0.4 with raw -1, the product is
    // negative, the value drops to 0 and then moves towards -1.
    axis.value = MoveTowards(axis.value, raw, kKeyAxisSensitivity * unscaledDeltaTime);
  }
}

}  // namespace engine
