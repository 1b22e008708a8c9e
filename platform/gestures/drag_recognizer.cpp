/*
 * Turns the tracker's fingers into drag events with a small state machine stepped once per Update.
 * TryBegin waits for the right fingers to move far enough and records them; Continue then follows
 * exactly those fingers by id. Both report through Raise, which stores the new state and tells the
 * listeners.
 */
#include "platform/gestures/drag_recognizer.hpp"

#include <algorithm>

#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"

namespace engine {
namespace {

using State = GestureRecognitionState;

std::size_t CountDown(const std::vector<TrackedFinger>& fingers) {
  return static_cast<std::size_t>(std::count_if(fingers.begin(), fingers.end(),
                                                [](const TrackedFinger& f) { return f.down(); }));
}

const TrackedFinger* Find(const std::vector<TrackedFinger>& fingers, int fingerId) {
  const auto found = std::find_if(fingers.begin(), fingers.end(),
                                  [&](const TrackedFinger& f) { return f.fingerId == fingerId; });
  return found == fingers.end() ? nullptr : &*found;
}

}  // namespace

void DragRecognizer::Start() {
  if (!fingerTracker) {
    Debug::LogError("The drag recognizer on '" + gameObject().name() +
                    "' has no finger tracker and recognizes nothing");
  }
}

void DragRecognizer::Update() {
  FingerTracker* tracker = fingerTracker.get();
  if (!tracker) return;
  const std::vector<TrackedFinger>& fingers = tracker->fingers();
  switch (state_) {
    case State::Ready:
      TryBegin(fingers);
      break;
    case State::Started:
    case State::InProgress:
      Continue(fingers);
      break;
    default:
      // Ended and Failed wait here. This update only resets, so a new drag can begin in the next
      // one at the earliest.
      if (CountDown(fingers) == 0) state_ = State::Ready;
      break;
  }
}

void DragRecognizer::OnDisable() {
  state_ = State::Ready;
  gestureFingers_.clear();
}

void DragRecognizer::TryBegin(const std::vector<TrackedFinger>& fingers) {
  const auto required = static_cast<std::size_t>(std::max(requiredFingerCount, 1));
  // The list also holds lifting fingers, so both counts must match: one finger down beside one
  // lifting is refused when 1 is required.
  if (fingers.size() != required || CountDown(fingers) != required) return;
  const bool allMoved = std::all_of(fingers.begin(), fingers.end(), [&](const TrackedFinger& f) {
    // Straight distance from the start, not path length; with a tolerance of 5, exactly 5 pixels
    // is not enough.
    return glm::distance(f.position, f.startPosition) > moveTolerance;
  });
  if (!allMoved) return;
  gestureFingers_.clear();
  for (const TrackedFinger& finger : fingers) {
    gestureFingers_.push_back({finger.fingerId, finger.position, finger.startPosition});
  }
  Raise(State::Started);
}

void DragRecognizer::Continue(const std::vector<TrackedFinger>& fingers) {
  bool lifted = false;
  bool broken = CountDown(fingers) > gestureFingers_.size();
  for (GestureFinger& mine : gestureFingers_) {
    const TrackedFinger* seen = Find(fingers, mine.fingerId);
    if (!seen || seen->phase == TouchPhase::Canceled) {
      broken = true;
      continue;
    }
    // Updated before the lift is judged, so an Ended gesture carries the lift position.
    mine.position = seen->position;
    if (seen->phase == TouchPhase::Ended) lifted = true;
  }
  // Failure wins over a lift seen in the same frame.
  if (broken) {
    Raise(State::Failed);
  } else if (lifted) {
    Raise(State::Ended);
  } else {
    Raise(State::InProgress);
  }
}

void DragRecognizer::Raise(State state) {
  // Set before the event, so a listener that asks for state() gets the new one.
  state_ = state;
  Gesture gesture;
  // A copy, so a listener that disables this recognizer does not empty the gesture it is reading.
  gesture.fingers = gestureFingers_;
  gesture.state = state;
  GestureEvents::OnGesture.Invoke(gesture);
}

}  // namespace engine
