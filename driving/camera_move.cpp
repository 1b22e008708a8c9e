/*
 * Keeps a camera on a sphere round its target. Each frame Update folds wheel, drag and pinch input
 * into a distance, a yaw and a pitch, then derives position and rotation from those three values,
 * so they are the state to change and not the transform. The start routine seeds the angles and
 * later picks the target; without a target or with dragging disallowed, Update leaves the camera
 * alone.
 */
#include "driving/camera_move.hpp"

#include <algorithm>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"

namespace {

// Turn rates are per pixel of finger movement (or per unit of a pointer axis) times this.
constexpr float kTurnScale = 0.02f;
constexpr float kTargetWait = 0.3f;

}  // namespace

// Only one turn is removed: 400 becomes 40, while 800 becomes 440 and then ends at max.
float CameraMove::ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) {
    angle += 360.0f;
  } else if (angle > 360.0f) {
    angle -= 360.0f;
  }
  return std::clamp(angle, min, max);
}

void CameraMove::Start() { StartCoroutine(StartRoutine()); }

engine::Routine CameraMove::StartRoutine() {
  const engine::Vector3 angles = transform().eulerAngles();
  // The names cross over: x is the turn about the Y axis, y the tilt about the X axis.
  x = angles.y;
  y = angles.x;
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetFreezeRotation(true);
  co_await engine::WaitForSeconds(kTargetWait);
  if (!isGarage) target = engine::GameObject::FindWithTag("Player");
  // Replaces the yaw read above along with any turning done during the wait; the pitch is kept.
  x = newXValue;
}

void CameraMove::Update() {
  if (!canDrag || !target || !GetComponent<engine::Camera>()) return;
  using engine::Input;
  // Scaled by the current distance, so an axis value of 0.1 zooms by a tenth whether near or far.
  distance += Input::GetAxis("Mouse ScrollWheel") * distance;
  distance = std::clamp(distance, minDistance, maxDistance);

  if (Input::touchCount() == 1 && Input::GetTouch(0).phase == engine::TouchPhase::Moved) {
    touch = Input::GetTouch(0);
    // A 10 pixel drag at xSpeed 175 turns the camera by 10 * 175 * 0.02 = 35 degrees.
    x += touch.deltaPosition.x * xSpeed * kTurnScale;
    y -= touch.deltaPosition.y * ySpeed * kTurnScale;
  }
  if (Input::touchCount() > 1) Pinch();
  if (Input::touchCount() == 2) {
    x += Input::GetAxis("Mouse X") * xSpeed * kTurnScale;
    y -= Input::GetAxis("Mouse Y") * ySpeed * kTurnScale;
  }
  y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));

  const engine::Quaternion rotation = engine::Euler(y, x, 0.0f);
  // Steps back from the target along the rotated z axis, then lifts the result by yOffset.
  const engine::Vector3 wanted = rotation * engine::Vector3{0.0f, 0.0f, -distance} +
                                 target->transform().position() +
                                 engine::Vector3{0.0f, yOffset, 0.0f};
  // The speed is a whole number, so the clamped factor is either 0 (camera stays) or 1 (camera
  // jumps to the wanted place).
  const float factor = std::clamp(static_cast<float>(cameraSpeed), 0.0f, 1.0f);
  transform().SetPositionAndRotation(glm::mix(transform().position(), wanted, factor), rotation);
}

// The change in finger spacing picks the direction, spreading moving the camera away. The amount
// comes from the difference of the two finger movements, so fingers sliding in parallel by equal
// steps change nothing.
void CameraMove::Pinch() {
  using engine::Input;
  const engine::Touch first = Input::GetTouch(0);
  const engine::Touch second = Input::GetTouch(1);
  if (first.phase != engine::TouchPhase::Moved && second.phase != engine::TouchPhase::Moved) return;
  curDist = glm::length(first.position - second.position);
  const float movement = glm::length(first.deltaPosition - second.deltaPosition);
  if (curDist > lastDist) {
    distance += movement * pinchSpeed / 10.0f;
  } else {
    distance -= movement * pinchSpeed / 10.0f;
  }
  lastDist = curDist;
}

void DragCamera::EnableDrag(bool /*enable*/) {}

void DragCamera::Start() { StartCoroutine(StartRoutine()); }

engine::Routine DragCamera::StartRoutine() {
  co_await engine::WaitForEndOfFrame();
  // Checked at the end of the frame, so a link assigned during the first frame still counts.
  if (!cm) SetEnabled(false);
}

void MenuCamera::Start() {
  if (engine::SceneManager::ActiveSceneName().find("Garage") != std::string::npos) {
    gameObject().SetActive(false);
  }
}
