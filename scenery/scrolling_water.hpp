#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

namespace Korvane::Scenery {

/// Water on its object's renderer: while enabled the renderer's own material
/// draws as rippling water whose ripples drift by `scrollSpeed` texture
/// widths per second of game time (still while the time scale is 0);
/// disabled, it is a flat surface of the deep colour again.
class ScrollingWater : public engine::Component {
 public:
  engine::Vector2 scrollSpeed{0.04f, 0.015f};
  engine::Color deepColor{0.08f, 0.28f, 0.45f, 1.0f};
  engine::Color shallowColor{0.25f, 0.55f, 0.7f, 1.0f};
  /// Metres of water per texture width (one ripple).
  float waveLength = 4.0f;

  /// The main texture offset now, each part within [0, 1).
  [[nodiscard]] engine::Vector2 offset() const { return offset_; }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Vector2 offset_{0.0f};
};

}  // namespace Korvane::Scenery
