#pragma once

#include "driving/input_system.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"

namespace busdrive::scenes {

/// The on-screen controls of the truck scenes, on a HUD canvas, wired to
/// `input`: the steering wheel "Steering Wheel Control" (`sWheel`) and the
/// "Arrow Keys" group with "Left" and "Right" (`arrowKeys`), both hidden
/// until the input's start shows the stored scheme's one; and always shown:
/// the pedals "Gas" (`Throttle` while held, `ThrottleRelease` on release) and
/// "Brake" (`Brake` true while held), the "Reverse" button with its indicator
/// (`ToggleReversing`), "Horn" (`HornOn` while held, `HornOff` on release)
/// and "Camera" (`NextCam`). Arrows: `Steer` every frame while held,
/// `SteerRelease` on release. The controls sit in the group "Controller";
/// the canvas's rectangle is returned too, for the rest of the HUD.
struct DriftControls {
  engine::RectTransform& screen;
  engine::RectTransform& controls;
};
DriftControls BuildDriftControls(engine::Scene& scene, InputSystem& input);

}  // namespace busdrive::scenes
