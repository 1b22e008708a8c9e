/*
 * Turns a drag gesture into fixed camera steps over a map and switches the input that delivers
 * such gestures. PanByGesture reduces the finger's move to a direction, and PanStep turns that
 * into a world vector.
 */
#include "map/map_pan.hpp"

#include "map/gesture_target.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/gestures/drag_recognizer.hpp"
#include "platform/gestures/finger_tracker.hpp"

namespace Korvane::UI {
namespace {

constexpr engine::Vector3 kRight{1.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kLeft{-1.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kForward{0.0f, 0.0f, 1.0f};
constexpr engine::Vector3 kBack{0.0f, 0.0f, -1.0f};

}  // namespace

engine::Vector3 PanStep(engine::SwipeDirection direction) {
  using engine::SwipeDirection;
  switch (direction) {
    case SwipeDirection::Right:
      return kRight;
    case SwipeDirection::Left:
      return kLeft;
    case SwipeDirection::Up:
      return kForward;
    case SwipeDirection::Down:
      return kBack;
    case SwipeDirection::UpLeft:
      // At a moving speed of 2 this shifts the camera by -2 in x and +2 in z, about 2.83 in all,
      // so diagonals pan faster than straight moves.
      return kLeft + kForward;
    case SwipeDirection::UpRight:
      return kRight + kForward;
    case SwipeDirection::DownRight:
      return kRight + kBack;
    case SwipeDirection::DownLeft:
      return kLeft + kBack;
  }
  return engine::Vector3{0.0f};
}

bool PanByGesture(engine::Transform& camera, const GestureTarget* target,
                  const engine::Gesture& gesture, float movingSpeed) {
  if (!target || !target->Dragging() || gesture.fingers.empty()) return false;
  const engine::GestureFinger& finger = gesture.fingers.front();
  // Only the direction counts, not the length, so a long and a short move give the same step.
  const engine::SwipeDirection direction =
      engine::GetSwipeDirection(finger.position - finger.startPosition);
  camera.SetPosition(camera.position() + PanStep(direction) * movingSpeed);
  // Also true when the direction has no step and the camera stayed where it was.
  return true;
}

void SwitchGestureInput(engine::FingerTracker* tracker, engine::DragRecognizer* recognizer,
                        bool on) {
  if (tracker) {
    tracker->gameObject().SetActive(on);
    tracker->SetEnabled(on);
  }
  if (recognizer) recognizer->SetEnabled(on);
}

}  // namespace Korvane::UI
