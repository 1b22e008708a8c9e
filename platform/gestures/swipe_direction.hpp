#pragma once

#include "platform/core/math.hpp"

namespace engine {

/// The eight directions of a swipe on the screen (y up).
enum class SwipeDirection { Right, UpRight, Up, UpLeft, Left, DownLeft, Down, DownRight };

/// The direction of an angle in degrees, counter-clockwise from the screen's
/// +x axis. The angle is brought into [-22.5, 337.5); the directions own
/// 45-degree sectors centred on 0 (right), 45, 90, ... 315 (down-right), and an
/// angle on the border of two sectors belongs to the earlier one in that
/// order: 22.5 is right, 67.5 is up-right, -22.5 is right.
[[nodiscard]] SwipeDirection SwipeDirectionOfAngle(float degrees);

/// The direction of a screen vector (pixels, y up) by its angle; the zero
/// vector has angle 0 and counts as right.
[[nodiscard]] SwipeDirection GetSwipeDirection(Vector2 move);

}  // namespace engine
