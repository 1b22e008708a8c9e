/*
 * Translates SDL events into calls on the InputState, so its readers see keys, pointer, touches
 * and axes in the runtime's own terms. Handle is the entry point and passes keys, fingers, sticks
 * and new controllers on to the private helpers. The held keys, buttons and fingers are
 * remembered, and a release that matches none of them is dropped. ReleaseAll lets go of them when
 * the real releases will not come. SwallowPointer has to run before the matching release, and
 * before the finger's own press, reaches Handle.
 */
#include "platform/window/window_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/input/input.hpp"

namespace engine {
namespace {

constexpr int kMouseFinger = 0;
// Sticks rest a little off centre.
constexpr float kStickDeadZone = 0.15f;

// Dividing by 32767 puts the lowest raw value, -32768, just below -1, hence the clamp. A raw 3277
// is about 0.1, inside the dead zone, and reads as 0; 16384 gives about 0.5. Triggers pass through
// here too.
float StickValue(Sint16 raw) {
  const float value = static_cast<float>(raw) / 32767.0f;
  if (std::abs(value) < kStickDeadZone) return 0.0f;
  return value < -1.0f ? -1.0f : value;
}

int MouseButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

std::optional<KeyCode> ControllerKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyCode::C;
    case SDL_CONTROLLER_BUTTON_BACK:
      return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::RightArrow;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Letters and digits are mapped by offset, which needs KeyCode to number A to Z and Alpha0 to
// Alpha9 consecutively: SDLK_c lies 2 past SDLK_a and gives KeyCode::A + 2.
std::optional<KeyCode> KeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  }
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return std::nullopt;
  }
}

// The extra 1 keeps rows within 0 to height - 1: at height 600, row 0 becomes 599 and row 599
// becomes 0.
Vector2 ScreenPoint(int x, int y, int height) {
  return {static_cast<float>(x), static_cast<float>(height - 1 - y)};
}

Vector2 FingerPoint(float x, float y, int width, int height) {
  // The far edge is the last pixel, as in ScreenPoint: 0.5 across a width of 801 gives 400. A size
  // of 0 counts as a span of 0, not -1.
  const float right = static_cast<float>(std::max(width - 1, 0));
  const float top = static_cast<float>(std::max(height - 1, 0));
  // NaN, which a driver may send for a window of one pixel, reads as the edge.
  const auto across = [](float value) { return value >= 0.0f ? std::min(value, 1.0f) : 0.0f; };
  return {across(x) * right, top - across(y) * top};
}

WindowInput::~WindowInput() {
  for (const auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

void WindowInput::Handle(const SDL_Event& event, int width, int height) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // Editing keys repeat while held, as typing does; the keys themselves do not.
      if (event.key.keysym.sym == SDLK_BACKSPACE) input_.TypeText("\b");
      // SDL sends no text event for return or backspace, so their characters are typed here, on
      // repeats too.
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
        input_.TypeText("\n");
      }
      if (const auto key = KeyFromSdl(event.key.keysym.sym); key && event.key.repeat == 0) {
        Key(*key, true);
      }
      break;
    case SDL_KEYUP:
      if (const auto key = KeyFromSdl(event.key.keysym.sym)) Key(*key, false);
      break;
    case SDL_TEXTINPUT:
      input_.TypeText(event.text.text);
      break;
    case SDL_MOUSEMOTION: {
      const Vector2 point = ScreenPoint(event.motion.x, event.motion.y, height);
      input_.MoveMouse(point);
      // A mouse motion SDL made from a finger moves the pointer but not touch 0, since that finger
      // has a touch of its own.
      if (touching_ && event.motion.which != SDL_TOUCH_MOUSEID) {
        input_.MoveTouch(kMouseFinger, point);
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      const int button = MouseButton(event.button.button);
      // Buttons without a number, such as the side buttons, are ignored.
      if (button < 0) break;
      const Vector2 point = ScreenPoint(event.button.x, event.button.y, height);
      input_.MoveMouse(point);
      input_.PressMouseButton(button);
      heldButtons_.insert(button);
      if (button == 0 && !touching_ && event.button.which != SDL_TOUCH_MOUSEID) {
        input_.BeginTouch(kMouseFinger, point);
        touching_ = true;
      }
      break;
    }
    case SDL_MOUSEBUTTONUP: {
      const int button = MouseButton(event.button.button);
      // This check comes before the held-button test, and it uses up the flag, so one swallowed
      // press holds back one release.
      if (button == 0 && swallowing_) {
        swallowing_ = false;
        break;
      }
      // Erasing tells whether the press was passed on; after ReleaseAll, a late release finds
      // nothing here and is dropped.
      if (button < 0 || !heldButtons_.erase(button)) break;
      input_.MoveMouse(ScreenPoint(event.button.x, event.button.y, height));
      input_.ReleaseMouseButton(button);
      if (button == 0 && touching_) {
        input_.EndTouch(kMouseFinger);
        touching_ = false;
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input_.ScrollMouse(
          {static_cast<float>(event.wheel.x) * flip, static_cast<float>(event.wheel.y) * flip});
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(event.tfinger, width, height);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, SDL's `which` is a device index; for a removed one it is the instance
      // id, the key of controllers_.
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (const auto found = controllers_.find(event.cdevice.which); found != controllers_.end()) {
        SDL_GameControllerClose(found->second);
        controllers_.erase(found);
        // The stick and trigger values are shared by all open controllers, so both axes go to rest
        // here even if another is connected; its next axis event sets its axis again.
        stickVertical_ = throttle_ = brake_ = 0.0f;
        input_.SetAxis("Horizontal", 0.0f);
        input_.SetAxis("Vertical", 0.0f);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      Axis(event.caxis);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const auto key = ControllerKey(event.cbutton.button)) {
        Key(*key, event.cbutton.state == SDL_PRESSED);
      }
      break;
    default:
      break;
  }
}

// Keys and buttons are released, but touches are cancelled instead of ended. Emptying the sets
// also makes releases that still arrive later harmless. Controller axes keep their values.
void WindowInput::ReleaseAll() {
  for (const KeyCode key : heldKeys_) input_.ReleaseKey(key);
  heldKeys_.clear();
  for (const int button : heldButtons_) input_.ReleaseMouseButton(button);
  heldButtons_.clear();
  if (touching_) input_.CancelTouch(kMouseFinger);
  touching_ = false;
  swallowing_ = false;
  for (const auto& [finger, id] : fingers_) input_.CancelTouch(id);
  fingers_.clear();
  swallowedFingers_.clear();
  swallowNextFinger_ = false;
}

void WindowInput::SwallowPointer(bool fromFinger) {
  swallowing_ = true;
  // SDL sends the mouse press it makes from a finger before the finger's own.
  swallowNextFinger_ = fromFinger;
}

void WindowInput::Finger(const SDL_TouchFingerEvent& event, int width, int height) {
  // These are the touches SDL makes from the mouse.
  if (event.touchId == SDL_MOUSE_TOUCHID) return;
  const std::pair key{event.touchId, event.fingerId};
  const Vector2 point = FingerPoint(event.x, event.y, width, height);
  const auto found = fingers_.find(key);
  if (event.type == SDL_FINGERDOWN) {
    if (found != fingers_.end()) return;
    if (swallowNextFinger_) {
      swallowNextFinger_ = false;
      swallowedFingers_.insert(key);
      return;
    }
    // Searches upwards for the smallest free id: with 1 and 3 in use, the new finger gets 2.
    int id = kMouseFinger + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
      ++id;
    }
    fingers_.emplace(key, id);
    input_.BeginTouch(id, point);
    return;
  }
  // Swallowed fingers, and those cancelled by ReleaseAll, are not in fingers_, so their motion is
  // ignored. A swallowed finger is forgotten once it lifts.
  if (found == fingers_.end()) {
    if (event.type == SDL_FINGERUP) swallowedFingers_.erase(key);
    return;
  }
  // The move comes first so that a lifting finger's touch ends at its final place.
  input_.MoveTouch(found->second, point);
  if (event.type == SDL_FINGERUP) {
    input_.EndTouch(found->second);
    fingers_.erase(found);
  }
}

// With Space and button A both held, the key is pressed once; whichever goes up first releases it,
// and the second release does nothing.
void WindowInput::Key(KeyCode key, bool down) {
  if (down) {
    if (heldKeys_.insert(key).second) input_.PressKey(key);
  } else if (heldKeys_.erase(key)) {
    input_.ReleaseKey(key);
  }
}

void WindowInput::Axis(const SDL_ControllerAxisEvent& event) {
  const float value = StickValue(event.value);
  switch (event.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      input_.SetAxis("Horizontal", value);
      return;
    case SDL_CONTROLLER_AXIS_LEFTY:
      stickVertical_ = -value;  // SDL's y grows downwards
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      throttle_ = value;
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      brake_ = value;
      break;
    default:
      return;
  }
  // An event carries one axis, so the last stick and trigger values are kept to be combined here.
  // Right trigger 0.8 and left 0.3 make 0.5, which wins over a stick at -0.4; on a tie the stick
  // wins.
  const float pedals = throttle_ - brake_;
  input_.SetAxis("Vertical", std::abs(pedals) > std::abs(stickVertical_) ? pedals : stickVertical_);
}

void WindowInput::Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // Controllers are keyed by instance id, which stays the same while device indexes shift. SDL
  // counts repeated opens of one device, so a duplicate is closed once to undo this open.
  if (!controllers_.emplace(id, controller).second) SDL_GameControllerClose(controller);
}

}  // namespace engine
