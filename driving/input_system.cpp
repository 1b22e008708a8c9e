/*
 * Collects driving input into motor, steering and handbrake values and hands them to the truck's
 * controller once per frame. Screen controls write those values through the public methods, while
 * tilt, wheel and keys are polled in Update. The start routine reads the stored scheme at once,
 * then finds the controller at the end of the frame and changes to touch mode. Update does nothing
 * while there is no controller.
 */
#include "driving/input_system.hpp"

#include <algorithm>

#include "driving/camera_manager.hpp"
#include "driving/steering_wheel.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "driving/vehicle_horn.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/pref_keys.hpp"

namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;

constexpr float kSteerRampPerSecond = 10.0f;

int StoredControlType() { return engine::PlayerPrefs::GetInt(std::string(PrefKeys::ControlType)); }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// The direction is taken at the call, so flipping the gear affects the motor value only from the
// next call on.
void InputSystem::Throttle() { motorInput = reversing ? -1.0f : 1.0f; }

// Ignored in keyboard mode, where the motor value is rewritten each frame from the axis.
void InputSystem::ThrottleRelease() {
  if (controllType == InputType::Mobile) motorInput = 0.0f;
}

void InputSystem::Steer(bool state) {
  // Needs a call per frame to ramp: at 0.02 s the factor is 0.2, taking the steering from 0 to 0.2
  // and then 0.36. The cap at 1 keeps a long frame from overshooting.
  const float factor = std::min(engine::Time::deltaTime() * kSteerRampPerSecond, 1.0f);
  steerInput = glm::mix(steerInput, state ? 1.0f : -1.0f, factor);
}

void InputSystem::SteerRelease() {
  if (controllType == InputType::Mobile) steerInput = 0.0f;
}

void InputSystem::Brake(bool state) { handBrake = state; }

void InputSystem::ToggleReversing() {
  reversing = !reversing;
  ShowReverse();
}

void InputSystem::ShowReverse() {
  if (reverseImage) reverseImage->SetSprite(reversing ? reverseOnSprite : reverseOffSprite);
}

void InputSystem::Start() { StartCoroutine(StartRoutine()); }

engine::Routine InputSystem::StartRoutine() {
  hornComponent = GetComponent<VehicleHorn>();
  camManager = GetComponent<CameraManager>();
  if (StoredControlType() == 0) {
    SetActive(sWheel, true);
    SetActive(arrowKeys, false);
    sWheelControl = true;
  }
  if (StoredControlType() == 1) {
    SetActive(sWheel, false);
    SetActive(arrowKeys, true);
  }
  if (StoredControlType() == 3) {
    SetActive(sWheel, false);
    SetActive(arrowKeys, false);
    accelInput = true;
  }
  co_await engine::WaitForEndOfFrame();
  controller = engine::FindObjectOfType<VehicleController2017>();
  controllType = InputType::Mobile;
}

void InputSystem::Update() {
  if (!controller) return;
  if (accelInput) {
    // With the default of 0.5 s, a frame of 0.02 s moves the smoothed tilt 4 percent of the way to
    // the sensor reading.
    const float factor = std::min(engine::Time::deltaTime() / accelSmooth, 1.0f);
    curAc = glm::mix(curAc, engine::Input::acceleration(), factor);
    // At sensitivity 10 a smoothed tilt of 0.05 gives half lock, and 0.1 or more gives full lock.
    GetAxisH = std::clamp(accelSensibility * curAc.x, -1.0f, 1.0f);
    steerInput = GetAxisH;
  }
  // Order sets priority: the wheel overrides tilt, and in keyboard mode the keys override both.
  if (sWheelControl && steeringWheel) steerInput = steeringWheel->GetClampedValue();
  if (controllType == InputType::Keyboard) Keyboard();
  controller->Move(motorInput, steerInput, handBrake);
}

void InputSystem::Keyboard() {
  using engine::Input;
  using engine::KeyCode;
  const float vertical = Input::GetAxis("Vertical");
  // Pulling the axis back never drives the truck backwards; it applies the handbrake below, and
  // only the reverse gear changes the motor's sign.
  motorInput = vertical > 0.0f ? (reversing ? -1.0f : 1.0f) : 0.0f;
  steerInput = Input::GetAxis("Horizontal");
  handBrake = Input::GetKey(KeyCode::Space) || vertical < 0.0f;
  if (Input::GetKeyDown(KeyCode::R)) ToggleReversing();
  if (Input::GetKey(KeyCode::H) && hornComponent) hornComponent->HornOn();
  if ((Input::GetKeyUp(KeyCode::H) || Input::GetKeyUp(KeyCode::Space)) && hornComponent) {
    hornComponent->HornOff();
  }
  if (Input::GetKeyDown(KeyCode::C) && camManager) camManager->NextCam();
}

// Only stores the choice. InputSystem reads it in its start routine, so a running one keeps its
// scheme.
void ControllSelection::SelectControl(int id) {
  engine::PlayerPrefs::SetInt(std::string(PrefKeys::ControlType), id);
}

void ControllSelection::SetFalse(engine::GameObject& panel) { panel.SetActive(false); }
