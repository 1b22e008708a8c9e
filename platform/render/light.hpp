#pragma once

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/render/color.hpp"

namespace engine {

enum class LightType { Spot, Directional, Point };

/// A light at its object's pose (a directional or spot light shines along
/// the object's forward axis). State only; the front end lights the scene from it.
class Light : public Component {
 public:
  explicit Light(LightType type = LightType::Point) : type_(type) {}

  [[nodiscard]] LightType type() const { return type_; }
  void SetType(LightType type) { type_ = type; }
  /// Brightness multiplier; 0 is off, never negative.
  [[nodiscard]] float intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = std::max(0.0f, intensity); }
  [[nodiscard]] const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  /// Reach of a point or spot light in world units, never negative.
  [[nodiscard]] float range() const { return range_; }
  void SetRange(float range) { range_ = std::max(0.0f, range); }

 private:
  LightType type_;
  float intensity_ = 1.0f;
  Color color_ = Color::white();
  float range_ = 10.0f;
};

}  // namespace engine
