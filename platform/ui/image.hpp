#pragma once

#include <memory>

#include "platform/ui/graphic.hpp"
#include "platform/ui/sprite.hpp"

namespace engine {

/// A sprite drawn in the rectangle (a plain tinted rectangle without one); a
/// Filled image shows only `fillAmount` of it, the way gauges and count-down
/// rings do.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  /// How a Filled image reveals itself.
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  [[nodiscard]] const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }

  [[nodiscard]] Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  [[nodiscard]] FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  /// Where the fill starts: for Horizontal 0 left, 1 right; for Vertical 0
  /// bottom, 1 top; for the radial methods 0..3, bottom, right, top, left.
  [[nodiscard]] int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  [[nodiscard]] bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  /// 0..1: values outside are clamped, NaN reads 0.
  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  /// Keep the sprite's proportions inside the rectangle.
  [[nodiscard]] bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
  bool preserveAspect_ = false;
};

}  // namespace engine
