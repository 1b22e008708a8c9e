#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

class InputSystem;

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
  /// Frames between look-ups for a truck input while there is none (a scene
  /// without a truck is not searched every frame).
  static constexpr int kSearchInterval = 10;

  void Update() override;

 private:
  /// The truck input of the loaded scene, found again after a scene load.
  InputSystem* Find();

  engine::Ref<InputSystem> input_;
  int framesToSearch_ = 0;
  bool throttling_ = false;
  bool braking_ = false;
  bool steering_ = false;
};

}  // namespace busdrive
