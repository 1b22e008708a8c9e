/*
 * Rebuilds the finger list from the input's touches, carrying start positions over from the
 * previous list.
 */
#include "platform/gestures/finger_tracker.hpp"

#include <algorithm>

#include "platform/core/time.hpp"

namespace engine {

const std::vector<TrackedFinger>& FingerTracker::fingers() {
  Sync();
  return fingers_;
}

void FingerTracker::Update() { Sync(); }

void FingerTracker::OnDisable() {
  fingers_.clear();
  // Lets a tracker re-enabled within the same frame take a new picture.
  syncedFrame_.reset();
}

void FingerTracker::Sync() {
  // Checked before the frame guard, so switching off empties the list even after this frame's
  // sync.
  if (!isActiveAndEnabled()) {
    fingers_.clear();
    return;
  }
  const std::uint64_t frame = Time::frameCount();
  if (syncedFrame_ == frame) return;
  syncedFrame_ = frame;

  std::vector<TrackedFinger> next;
  for (const Touch& touch : Input::State().touches()) {
    const auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const TrackedFinger& f) {
      return f.fingerId == touch.fingerId;
    });
    TrackedFinger finger;
    finger.fingerId = touch.fingerId;
    finger.position = touch.position;
    // Began always starts afresh, so a reused finger id does not inherit the old start position.
    const bool seenBefore = known != fingers_.end() && touch.phase != TouchPhase::Began;
    finger.startPosition = seenBefore ? known->startPosition : touch.position;
    finger.phase = touch.phase;
    next.push_back(finger);
  }
  fingers_ = std::move(next);
}

}  // namespace engine
