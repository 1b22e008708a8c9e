#pragma once

#include <array>
#include <bitset>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/input/key_code.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen in the current frame. Screen pixels, origin at
/// the bottom left, y up.
struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  /// Movement since the previous frame, in pixels.
  Vector2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

/// The input of the running engine: keys, mouse, touches, device acceleration
/// and named axes, as one consistent picture per frame.
///
/// Two sides. A front end or a test feeds it (PressKey, BeginTouch, SetAxis...)
/// at any time; everything fed takes effect at the start of the next frame
/// (BeginFrame, before any fixed step or Update), in the order it was fed. Game
/// code reads it, usually through the static `Input`:
/// - keys and mouse buttons: held, pressed this frame (down), released this
///   frame (up). A press fed before a frame reads down in that frame only; a
///   press and release fed together read down and up in the same frame.
/// - touches, in the order their fingers went down. A touch reads Began in its
///   first frame, then Moved (it moved since the last frame) or Stationary, and
///   Ended or Canceled in its last frame; it is gone the frame after. A touch
///   shows each phase for at least one frame: an end fed in the same batch as
///   the beginning is kept for the next frame.
/// - axes: "Horizontal" and "Vertical" follow the arrow keys and WASD (raw -1,
///   0 or 1; GetAxis moves towards the raw value at 3 units a second, falls
///   back at 3 a second and snaps to 0 when the keys reverse), or an analog
///   value set with SetAxis when that one is larger. "Mouse X", "Mouse Y" and
///   "Mouse ScrollWheel" are motion axes: the mouse's movement in the frame
///   (0.1 per pixel) and the wheel's (0.1 per notch); a value set for them lasts
///   one frame and replaces the mouse's motion in it. Other names exist once a
///   value is set; reading an axis that does not exist yields 0 and logs once.
///
/// Main thread only. Created by `Engine::System<InputState>()`.
class InputState : public EngineSystem {
 public:
  static constexpr float kPointerAxisPerPixel = 0.1f;
  static constexpr float kScrollAxisPerNotch = 0.1f;
  /// Units a second a key-driven axis moves towards its keys and falls back.
  static constexpr float kKeyAxisSensitivity = 3.0f;
  static constexpr float kKeyAxisGravity = 3.0f;
  /// Left, right and middle.
  static constexpr int kMouseButtonCount = 3;

  // Reading: the current frame --------------------------------------------
  /// Smoothed axis value; see the class comment for the names.
  [[nodiscard]] float GetAxis(std::string_view name);
  /// Unsmoothed axis value.
  [[nodiscard]] float GetAxisRaw(std::string_view name);
  [[nodiscard]] bool GetKey(KeyCode key) const;
  [[nodiscard]] bool GetKeyDown(KeyCode key) const;
  [[nodiscard]] bool GetKeyUp(KeyCode key) const;
  /// Button 0 left, 1 right, 2 middle; other numbers read false.
  [[nodiscard]] bool GetMouseButton(int button) const;
  [[nodiscard]] bool GetMouseButtonDown(int button) const;
  [[nodiscard]] bool GetMouseButtonUp(int button) const;
  /// Screen pixels, origin at the bottom left.
  [[nodiscard]] Vector2 mousePosition() const { return mousePosition_; }
  /// Movement of the mouse since the previous frame, in pixels.
  [[nodiscard]] Vector2 mouseDelta() const { return mouseDelta_; }
  /// Wheel notches turned in this frame (y up is away from the user).
  [[nodiscard]] Vector2 mouseScrollDelta() const { return scrollDelta_; }
  [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The touch at `index` (0..touchCount-1); out of range logs an error and
  /// yields a default touch.
  [[nodiscard]] Touch GetTouch(int index) const;
  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
  /// Device acceleration in g; (0, 0, 0) until a front end sets one.
  [[nodiscard]] Vector3 acceleration() const { return acceleration_; }
  /// Text typed in this frame (UTF-8); '\b' is a backspace, '\n' a return.
  [[nodiscard]] const std::string& inputString() const { return inputString_; }

  // Feeding: takes effect at the start of the next frame ----------------
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  /// The mouse's new screen position, in pixels.
  void MoveMouse(Vector2 position);
  /// Adds wheel notches to the next frame.
  void ScrollMouse(Vector2 notches);
  /// An analog axis value (a stick, a front end's own mapping); it stays until
  /// set again. For a motion axis it lasts one frame.
  void SetAxis(std::string name, float value);
  /// A finger goes down. A finger id already down is refused (logged).
  void BeginTouch(int fingerId, Vector2 position);
  /// A finger that is down moves; unknown fingers are refused (logged).
  void MoveTouch(int fingerId, Vector2 position);
  /// A finger lifts where it is.
  void EndTouch(int fingerId);
  /// The system took the finger away (a call, a gesture of the OS).
  void CancelTouch(int fingerId);
  void SetAcceleration(Vector3 value);
  /// Adds typed text (UTF-8) to the next frame's inputString.
  void TypeText(std::string text);

  void BeginFrame() override;

 private:
  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  struct ButtonEvent {
    int button;
    bool down;
  };
  struct MouseMoveEvent {
    Vector2 position;
  };
  struct ScrollEvent {
    Vector2 notches;
  };
  struct AxisEvent {
    std::string name;
    float value;
  };
  struct TouchEvent {
    int fingerId;
    TouchPhase phase;  // Began, Moved, Ended or Canceled
    Vector2 position;
  };
  struct AccelerationEvent {
    Vector3 value;
  };
  struct TextEvent {
    std::string text;
  };
  using InputEvent = std::variant<KeyEvent, ButtonEvent, MouseMoveEvent, ScrollEvent, AxisEvent,
                                  TouchEvent, AccelerationEvent, TextEvent>;

  /// A key-driven axis: the keys that push it down and up, and its smoothed value.
  struct KeyAxis {
    std::array<KeyCode, 2> negative;
    std::array<KeyCode, 2> positive;
    float value = 0.0f;
  };

  void StartFrame();
  void Apply(const KeyEvent& event);
  void Apply(const ButtonEvent& event);
  void Apply(const MouseMoveEvent& event) { pendingMouse_ = event.position; }
  void Apply(const ScrollEvent& event) { scrollDelta_ += event.notches; }
  void Apply(const AxisEvent& event);
  void Apply(const AccelerationEvent& event) { acceleration_ = event.value; }
  void Apply(const TextEvent& event) { inputString_ += event.text; }
  /// False when the event must wait for the next frame.
  bool Apply(const TouchEvent& event);
  void UpdateKeyAxes(float unscaledDeltaTime);
  [[nodiscard]] float KeyAxisRaw(const KeyAxis& axis) const;
  [[nodiscard]] const KeyAxis* FindKeyAxis(std::string_view name) const;
  [[nodiscard]] bool IsMotionAxis(std::string_view name) const;
  [[nodiscard]] float MotionAxis(std::string_view name) const;
  /// The analog value, or nullptr (logged once) when the axis does not exist.
  const float* AnalogAxis(std::string_view name);
  [[nodiscard]] Touch* FindTouch(int fingerId);

  std::vector<InputEvent> pending_;

  std::bitset<kKeyCodeCount> keysHeld_;
  std::bitset<kKeyCodeCount> keysDown_;
  std::bitset<kKeyCodeCount> keysUp_;
  std::array<bool, kMouseButtonCount> buttonsHeld_{};
  std::array<bool, kMouseButtonCount> buttonsDown_{};
  std::array<bool, kMouseButtonCount> buttonsUp_{};
  Vector2 mousePosition_{0.0f};
  Vector2 pendingMouse_{0.0f};
  Vector2 mouseDelta_{0.0f};
  Vector2 scrollDelta_{0.0f};
  std::vector<Touch> touches_;
  Vector3 acceleration_{0.0f};
  std::string inputString_;

  std::array<KeyAxis, 2> keyAxes_{{
      {{KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}},
      {{KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}},
  }};
  std::map<std::string, float, std::less<>> analogAxes_;
  std::map<std::string, float, std::less<>> motionOverrides_;
  std::set<std::string, std::less<>> reportedAxes_;
};

/// Static access to the running engine's input, for game code.
class Input {
 public:
  [[nodiscard]] static InputState& State() { return Engine::Current().System<InputState>(); }

  [[nodiscard]] static float GetAxis(std::string_view name) { return State().GetAxis(name); }
  [[nodiscard]] static float GetAxisRaw(std::string_view name) { return State().GetAxisRaw(name); }
  [[nodiscard]] static bool GetKey(KeyCode key) { return State().GetKey(key); }
  [[nodiscard]] static bool GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
  [[nodiscard]] static bool GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
  [[nodiscard]] static bool GetMouseButton(int button) { return State().GetMouseButton(button); }
  [[nodiscard]] static bool GetMouseButtonDown(int button) {
    return State().GetMouseButtonDown(button);
  }
  [[nodiscard]] static bool GetMouseButtonUp(int button) {
    return State().GetMouseButtonUp(button);
  }
  [[nodiscard]] static Vector2 mousePosition() { return State().mousePosition(); }
  [[nodiscard]] static Vector2 mouseScrollDelta() { return State().mouseScrollDelta(); }
  [[nodiscard]] static int touchCount() { return State().touchCount(); }
  [[nodiscard]] static Touch GetTouch(int index) { return State().GetTouch(index); }
  [[nodiscard]] static Vector3 acceleration() { return State().acceleration(); }
  [[nodiscard]] static const std::string& inputString() { return State().inputString(); }
};

}  // namespace engine
