#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/render/material.hpp"

namespace Korvane::Scenery {

/// How a facade's windows look; sizes in metres.
struct FacadeStyle {
  engine::Color wallColor{0.72f, 0.66f, 0.58f, 1.0f};
  engine::Color windowColor{0.35f, 0.5f, 0.62f, 1.0f};
  engine::Color interiorColor{0.2f, 0.18f, 0.16f, 1.0f};
  /// One window per cell of `spacing`, `windowSize` of it glazed.
  engine::Vector2 spacing{4.0f, 3.5f};
  engine::Vector2 windowSize{2.0f, 1.8f};
  /// How deep the room behind a window seems.
  float depth = 0.8f;
};

/// Windows on a building: while enabled its renderer draws with `facade`, a
/// parallax material whose rooms behind the glass shift with the view;
/// disabled, the renderer has its plain material back. Buildings share one
/// facade material, so they still draw together.
class ParallaxFacade : public engine::Component {
 public:
  /// A facade material of `style`, to share.
  [[nodiscard]] static std::shared_ptr<engine::Material> MakeMaterial(const FacadeStyle& style);

  std::shared_ptr<engine::Material> facade;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<engine::Material> plain_;
};

}  // namespace Korvane::Scenery
