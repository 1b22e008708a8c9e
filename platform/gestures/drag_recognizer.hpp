#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/gestures/finger_tracker.hpp"
#include "platform/gestures/gesture.hpp"

namespace engine {

/// Recognizes a drag of `requiredFingerCount` fingers from a FingerTracker
/// and raises it on GestureEvents::OnGesture, from its Update:
/// - Started in the frame the fingers, all down and no other with them, have
///   each moved more than `moveTolerance` pixels from where they went down;
/// - InProgress in every following frame while they stay down, moved or not;
/// - Ended in the frame they lift (with where they lifted), or Failed when one
///   is canceled or another finger comes down.
/// After an end or a failure it waits until no finger is down before it
/// recognizes again. Switching it off drops a drag under way without an event.
class DragRecognizer : public Component {
 public:
  /// The tracker it reads (scene content; without one nothing is recognized).
  Ref<FingerTracker> fingerTracker;
  /// Fingers the drag is made with; at least 1.
  int requiredFingerCount = 1;
  /// Pixels the fingers move before a drag is recognized.
  float moveTolerance = 5.0f;

  /// Ready, Started, InProgress, or Ended/Failed until the fingers are off.
  [[nodiscard]] GestureRecognitionState state() const { return state_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void TryBegin(const std::vector<TrackedFinger>& fingers);
  void Continue(const std::vector<TrackedFinger>& fingers);
  void Raise(GestureRecognitionState state);

  GestureRecognitionState state_ = GestureRecognitionState::Ready;
  /// The gesture's fingers as last seen.
  std::vector<GestureFinger> gestureFingers_;
};

}  // namespace engine
