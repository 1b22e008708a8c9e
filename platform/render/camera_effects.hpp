#pragma once

#include "platform/core/component.hpp"

namespace engine {

/// Post-processing on the camera of its object, drawn by the window front
/// end while the component is enabled; headless it is state only.
/// Light shafts from the brightest directional light (the sun), radiating
/// from its position on the screen and masked by what stands in front of it.
class SunShafts final : public Component {
 public:
  /// How far the shafts reach across the screen (0..1) and how bright they are.
  float radius = 0.6f;
  float intensity = 0.8f;
};

/// Bright areas of the picture bleed light into their surroundings.
class Bloom final : public Component {
 public:
  /// Brightness above which a pixel glows, and how much glow is added.
  float threshold = 0.75f;
  float intensity = 0.6f;
};

}  // namespace engine
