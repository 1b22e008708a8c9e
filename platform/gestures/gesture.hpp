#pragma once

#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/math.hpp"

namespace engine {

/// Where a recognizer stands with its gesture. The numbers are the package's
/// own and stay fixed.
enum class GestureRecognitionState {
  Ready = 0,         ///< waiting for a gesture to begin
  Started = 1,       ///< recognized in this frame
  InProgress = 2,    ///< still going on
  Failed = 3,        ///< broken off (a finger canceled, an extra finger down)
  Ended = 4,         ///< finished normally (the fingers lifted)
  FailAndRetry = 5,  ///< reserved by the package's numbering; no recognizer here raises it
};

/// One finger of a gesture. Screen pixels, origin at the lower left, y up.
struct GestureFinger {
  int fingerId = 0;
  /// Where the finger is now (where it lifted, for an ended gesture).
  Vector2 position{0.0f};
  /// Where the finger went down (first seen by its tracker).
  Vector2 startPosition{0.0f};
};

/// One recognized gesture, as handed to listeners. Valid during the call only.
struct Gesture {
  /// The gesture's fingers, in the order they went down; never empty.
  std::vector<GestureFinger> fingers;
  GestureRecognitionState state = GestureRecognitionState::Ready;
};

/// The process-wide gesture event: every recognizer raises each of its
/// gestures here, on the main thread, from its Update. Listeners subscribe
/// with a scoped connection and filter for themselves (the map panels only
/// act while their own drag area is dragged).
struct GestureEvents {
  static inline Event<const Gesture&> OnGesture;
};

}  // namespace engine
