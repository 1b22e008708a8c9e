#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/input/input.hpp"

namespace engine {

/// A finger as its tracker sees it. Screen pixels, origin at the lower left.
struct TrackedFinger {
  int fingerId = 0;
  Vector2 position{0.0f};
  /// Where the finger went down, or where the tracker first saw it when it was
  /// switched on with the finger already down.
  Vector2 startPosition{0.0f};
  /// Began, Moved or Stationary while down; Ended or Canceled in its last frame.
  TouchPhase phase = TouchPhase::Began;

  /// Still on the screen (not in its last, lifting frame).
  [[nodiscard]] bool down() const {
    return phase != TouchPhase::Ended && phase != TouchPhase::Canceled;
  }
};

/// Follows the fingers of the runtime's touches (engine::Input) and remembers
/// where each went down. It tracks only while active and enabled; switching it
/// off forgets every finger, so a finger still down when it comes back on
/// starts where it is then. Mouse input is not a finger.
///
/// The picture is taken once a frame, at the first call of `fingers()` or at
/// its Update, whichever comes first, so readers need no update order.
class FingerTracker : public Component {
 public:
  /// This frame's fingers in the order they went down: those down, and those
  /// lifting in this frame (for one frame). Empty while switched off.
  [[nodiscard]] const std::vector<TrackedFinger>& fingers();

  void Update() override;
  void OnDisable() override;

 private:
  void Sync();

  std::vector<TrackedFinger> fingers_;
  std::optional<std::uint64_t> syncedFrame_;
};

}  // namespace engine
