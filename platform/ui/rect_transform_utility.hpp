#pragma once

#include "platform/core/math.hpp"

namespace engine {

class Camera;
class RectTransform;

/// Conversions between screen points and rectangles. Canvases here are screen
/// space, where world units are screen pixels: a screen point is the line
/// through (x, y) along z, and `camera` (an event's camera) is null and unused.
namespace RectTransformUtility {

/// The world point where the screen point's line meets the rectangle's plane;
/// false when the rectangle is turned edge-on to the screen.
bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector3& worldPoint);

/// The screen point in the rectangle's local space (the pivot at 0, 0; the
/// units of `rect.rect()`); false, and `localPoint` unchanged, when the point
/// cannot be projected onto the rectangle's plane (edge-on, or scaled to 0).
bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                        const Camera* camera, Vector2& localPoint);

/// Whether the screen point falls inside the rectangle (edges included).
[[nodiscard]] bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                                const Camera* camera = nullptr);

}  // namespace RectTransformUtility

}  // namespace engine
