#pragma once

#include "platform/core/math.hpp"
#include "platform/gestures/gesture.hpp"
#include "platform/gestures/swipe_direction.hpp"

namespace engine {
class DragRecognizer;
class FingerTracker;
class Transform;
}  // namespace engine

namespace Korvane::UI {

class GestureTarget;

/// The world step of a swipe direction on a top-down map (+z at the top of
/// the screen): right +x, left -x, up +z, down -z, a diagonal the sum of its
/// two (not normalised).
[[nodiscard]] engine::Vector3 PanStep(engine::SwipeDirection direction);

/// Pans `camera` by one gesture, as the map panels do: nothing unless
/// `target` is dragging; else the first finger's whole move since it went
/// down is classified, and the camera moves by its step × `movingSpeed`.
/// Returns whether it moved.
bool PanByGesture(engine::Transform& camera, const GestureTarget* target,
                  const engine::Gesture& gesture, float movingSpeed);

/// Switches a map's gesture input on (the tracker's object shown, the tracker
/// and the recognizer on) or off (the object hidden, both off). Either may be
/// missing.
void SwitchGestureInput(engine::FingerTracker* tracker, engine::DragRecognizer* recognizer,
                        bool on);

}  // namespace Korvane::UI
