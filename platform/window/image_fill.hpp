#pragma once

#include <vector>

#include "platform/core/math.hpp"
#include "platform/ui/image.hpp"

namespace engine {

/// The part of an image that a Filled image shows, as triangles (three
/// corners each) in the unit square of its rectangle: (0, 0) lower left,
/// (1, 1) upper right.
///
/// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90
/// the corner 0 lower left, 1 upper left, 2 upper right, 3 lower right;
/// Radial180 the edge 0 bottom, 1 left, 2 top, 3 right; Radial360 the side
/// it starts towards, 0 bottom, 1 right, 2 top, 3 left. Other origins read 0.
/// Radial fills sweep an angle of `amount` of their whole turn around the
/// origin (the middle for Radial360), clockwise or not as seen on screen.
[[nodiscard]] std::vector<Vector2> FillTriangles(Image::FillMethod method, int origin,
                                                 bool clockwise, float amount);

}  // namespace engine
