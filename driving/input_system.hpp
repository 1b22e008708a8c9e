#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/routine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite.hpp"

class VehicleController2017;
class SteeringWheel;
class VehicleHorn;
class CameraManager;

enum class InputType : std::int32_t { Keyboard = 0, Mobile = 1 };

/// The input of a truck driven by `VehicleController2017`: turns the on-screen
/// controls of the stored scheme (wheel, arrow buttons or tilt) and, before
/// its start finds the controller, the keys into the controller's motor,
/// steering and handbrake values, sent with `Move` every frame. Sits on the
/// truck beside its horn and camera manager.
///
/// Stored "ControlType": 0 (or none) shows the wheel and steers by it, 1
/// shows the arrow buttons, 3 hides both and steers by tilt; other values
/// change nothing.
class InputSystem : public engine::Component {
 public:
  InputType controllType = InputType::Keyboard;
  engine::Ref<VehicleController2017> controller;
  /// 1 forward, -1 reverse, 0 idle.
  float motorInput = 0.0f;
  /// -1 full left .. 1 full right.
  float steerInput = 0.0f;
  bool handBrake = false;
  /// Reverse gear selected: the sign of the throttle.
  bool reversing = false;
  engine::Ref<engine::Image> reverseImage;
  std::shared_ptr<engine::Sprite> reverseOffSprite;
  std::shared_ptr<engine::Sprite> reverseOnSprite;
  engine::Ref<SteeringWheel> steeringWheel;
  bool sWheelControl = false;
  engine::Ref<engine::GameObject> sWheel;
  engine::Ref<engine::GameObject> arrowKeys;
  float accelSensibility = 10.0f;
  /// Seconds.
  float accelSmooth = 0.5f;
  engine::Vector3 curAc{0.0f};
  float GetAxisH = 0.0f;
  bool accelInput = false;
  engine::Ref<VehicleHorn> hornComponent;
  engine::Ref<CameraManager> camManager;

  /// Full throttle in the selected direction.
  void Throttle();
  /// On touch controls: the motor idles.
  void ThrottleRelease();
  /// One ramp step towards right (true) or left (false).
  void Steer(bool state);
  /// On touch controls: steering back to the centre at once.
  void SteerRelease();
  void Brake(bool state);
  /// Flips the reverse gear and its indicator.
  void ToggleReversing();

  void Start() override;
  void Update() override;

 private:
  engine::Routine StartRoutine();
  void Keyboard();
  void ShowReverse();
};

/// The menu's choice of control scheme.
class ControllSelection : public engine::Component {
 public:
  /// Stores `id` under "ControlType" (0 wheel, 1 arrows, 3 tilt).
  void SelectControl(int id);
  /// Deactivates `panel` (closes the selection panel).
  void SetFalse(engine::GameObject& panel);
};
