/*
 * Turns keys and axes into calls on the scene's truck input, once per frame. Find supplies that
 * input, and the three held flags remember the last frame so that letting go is sent once.
 */
#include "app/truck_key_controls.hpp"

#include <cmath>

#include "driving/camera_manager.hpp"
#include "driving/input_system.hpp"
#include "driving/vehicle_horn.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"

namespace busdrive {
namespace {

// Axis values this close to 0 count as released.
constexpr float kDeadZone = 0.01f;

}  // namespace

InputSystem* TruckKeyControls::Find() {
  if (InputSystem* found = input_.get()) return found;
  // After a failed search the next ten frames return at once and the eleventh searches again.
  if (framesToSearch_ > 0) {
    --framesToSearch_;
    return nullptr;
  }
  input_ = engine::FindObjectOfType<InputSystem>();
  if (!input_) framesToSearch_ = kSearchInterval;
  // A newly found input has seen no presses, so flags left from the previous one must not send it
  // a release.
  throttling_ = braking_ = steering_ = false;
  return input_.get();
}

void TruckKeyControls::Update() {
  using engine::Input;
  using engine::KeyCode;
  InputSystem* input = Find();
  if (!input) return;
  const float vertical = Input::GetAxis("Vertical");
  const float horizontal = Input::GetAxis("Horizontal");

  const bool throttle = vertical > kDeadZone;
  if (throttle) {
    input->Throttle();
  } else if (throttling_) {
    input->ThrottleRelease();
  }
  throttling_ = throttle;

  const bool brake = vertical < -kDeadZone || Input::GetKey(KeyCode::Space);
  if (brake != braking_) input->Brake(brake);
  braking_ = brake;

  const bool steer = std::abs(horizontal) > kDeadZone;
  if (steer) {
    input->Steer(horizontal > 0.0f);
  } else if (steering_) {
    input->SteerRelease();
  }
  steering_ = steer;
  // Written at zero too, so a released stick brings the tilt back to level.
  if (input->accelInput) {
    Input::State().SetAcceleration({horizontal * kFullTilt, 0.0f, 0.0f});
  }

  if (Input::GetKeyDown(KeyCode::R)) input->ToggleReversing();
  if (input->hornComponent) {
    if (Input::GetKey(KeyCode::H)) input->hornComponent->HornOn();
    if (Input::GetKeyUp(KeyCode::H)) input->hornComponent->HornOff();
  }
  if (Input::GetKeyDown(KeyCode::C) && input->camManager) input->camManager->NextCam();
}

}  // namespace busdrive
