#pragma once

#include "platform/core/component.hpp"

namespace busdrive {

/// The keys of a truck scene played in a window, mapped onto the operations
/// its on-screen controls call on the truck's input (see docs/controls.md):
/// "Vertical" up (W, Up, a controller's trigger) holds `Throttle`, down (S,
/// Down) or Space holds `Brake`; "Horizontal" (A/D, the arrows) steps `Steer`
/// every frame and `SteerRelease` when let go; R is `ToggleReversing`, H the
/// horn (`HornOn` while held, `HornOff` when let go), C `NextCam`. In the tilt
/// scheme the "Horizontal" axis (a controller's left stick) is the device's
/// sideways acceleration, a full push a tenth of a g. Does nothing in scenes
/// without a truck input; put it on an object kept across scene loads.
class TruckKeyControls final : public engine::Component {
 public:
  /// Sideways acceleration (g) of a full push of the stick: full lock at the
  /// input's default gain.
  static constexpr float kFullTilt = 0.1f;

  void Update() override;

 private:
  bool throttling_ = false;
  bool braking_ = false;
  bool steering_ = false;
};

}  // namespace busdrive
