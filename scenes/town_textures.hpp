#pragma once

#include <memory>

#include "platform/render/texture2d.hpp"

namespace busdrive::scenes {

/// The painted road between two junctions, `length` metres long and `width`
/// wide, as a picture to stretch over the road's top: asphalt with a dashed
/// centre line (3 m marks, 6 m gaps), a solid edge line on each side a lane
/// and a half from the centre, and a zebra crossing at each end that meets a
/// junction (v = 0 is the start). Made once per size and shared.
[[nodiscard]] std::shared_ptr<engine::Texture2D> RoadTexture(float length, float width,
                                                             bool crossingAtStart,
                                                             bool crossingAtEnd);

/// A face of a building `floors` storeys high and `bays` windows wide: white
/// walls (the material's colour tints them) with a dark glass window in every
/// bay of every floor and a wide shop window on the ground floor. Made once
/// per size and shared.
[[nodiscard]] std::shared_ptr<engine::Texture2D> FacadeTexture(int floors, int bays);

}  // namespace busdrive::scenes
