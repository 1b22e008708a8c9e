#pragma once

#include <map>
#include <optional>
#include <set>

#include "platform/core/math.hpp"
#include "platform/input/key_code.hpp"
#include "platform/window/sdl_fwd.hpp"

namespace engine {

class InputState;

/// The runtime's key for an SDL key, or none for keys the runtime has no code for.
[[nodiscard]] std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);

/// A window pixel (origin upper left, y down) as a screen point of the
/// runtime (origin lower left, y up) on a screen `height` pixels high.
[[nodiscard]] Vector2 ScreenPoint(int x, int y, int height);

/// A finger's place as SDL reports it (0..1 across the window from its upper
/// left corner) as a screen point of the runtime on a `width` x `height`
/// screen: (0, 0) is the same point as ScreenPoint(0, 0, height). Places off
/// the window are kept on its edge.
[[nodiscard]] Vector2 FingerPoint(float x, float y, int width, int height);

/// Feeds a window's events into the runtime's input: keys (held keys repeat
/// nothing), typed text (backspace as '\b', return as '\n'), the mouse as
/// itself and as touch 0 while its left button is down (press, drag,
/// release), the wheel, and game controllers. A controller's left stick sets
/// "Horizontal" and "Vertical" (up is positive), and its triggers drive
/// "Vertical" too (right forward, left back) when pressed further than the
/// stick is pushed; button A is Space, B Escape, Y C (the camera), and the
/// pad's arrows the arrow keys.
///
/// Fingers on a touch screen are touches too, numbered from 1 (0 stays the
/// mouse's) with the smallest number free when a finger goes down, so ids are
/// reused as on a phone. SDL also moves the mouse with the first finger: that
/// mouse moves and clicks as the mouse (so "Mouse X" follows the finger) but is
/// no second touch. Touches SDL makes up from the mouse are dropped, the mouse
/// being touch 0 already.
class WindowInput {
 public:
  /// Feeds `input`, which must outlive this. Controllers open as SDL reports
  /// them (it reports those already plugged in at start too).
  explicit WindowInput(InputState& input) : input_(input) {}
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  /// One event of a window `width` x `height` pixels.
  void Handle(const SDL_Event& event, int width, int height);
  /// The press of the left button was kept from the game (an open pop-up
  /// took it): the matching release is kept back too, and when SDL made the
  /// press from a finger (`fromFinger`), that finger as well.
  void SwallowPointer(bool fromFinger = false);
  /// Lets every held key, button and touch go (the window lost the focus, so
  /// their releases would never arrive).
  void ReleaseAll();

 private:
  /// Held keys press once; a key and a controller button of the same code share it.
  void Key(KeyCode key, bool down);
  void Axis(const SDL_ControllerAxisEvent& event);
  void Open(int deviceIndex);
  void Finger(const SDL_TouchFingerEvent& event, int width, int height);

  InputState& input_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  std::set<KeyCode> heldKeys_;
  std::set<int> heldButtons_;
  float stickVertical_ = 0.0f;
  float throttle_ = 0.0f;
  float brake_ = 0.0f;
  bool touching_ = false;
  bool swallowing_ = false;
  /// Fingers down by SDL's (touch device, finger) and their touch ids.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  /// Fingers whose press a pop-up took: they never reach the game.
  std::set<std::pair<SDL_TouchID, SDL_FingerID>> swallowedFingers_;
  bool swallowNextFinger_ = false;
};

}  // namespace engine
