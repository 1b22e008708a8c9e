#pragma once

#include "platform/core/math.hpp"

namespace engine {

/// An axis-aligned rectangle: the corner with the smallest coordinates and a
/// size. A negative size is kept as given (a rectangle squeezed by its anchors).
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  [[nodiscard]] Vector2 min() const { return {x, y}; }
  [[nodiscard]] Vector2 max() const { return {x + width, y + height}; }
  [[nodiscard]] Vector2 size() const { return {width, height}; }
  [[nodiscard]] Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges count as inside.
  [[nodiscard]] bool Contains(Vector2 point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
