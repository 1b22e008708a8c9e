#pragma once

#include <memory>
#include <string>

#include "platform/core/math.hpp"
#include "platform/render/texture2d.hpp"
#include "platform/ui/rect.hpp"

namespace engine {

/// A picture cut from a texture: a rectangle of its pixels with a pivot.
/// Shared through std::shared_ptr; it keeps its texture alive.
class Sprite {
 public:
  /// A sprite of `rect` (pixels, from the lower left) of `texture`, with the
  /// pivot given as fractions of the rectangle (0, 0 is its lower left corner).
  /// nullptr (logged) when there is no texture, the rectangle leaves the
  /// texture or is empty, or pixelsPerUnit is not positive.
  [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                                      const Rect& rect,
                                                      Vector2 pivot = Vector2{0.5f},
                                                      float pixelsPerUnit = 100.0f);

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  /// Pixels of the texture.
  [[nodiscard]] const Rect& rect() const { return rect_; }
  /// In pixels from the rectangle's lower left corner.
  [[nodiscard]] Vector2 pivot() const { return pivot_; }
  [[nodiscard]] float pixelsPerUnit() const { return pixelsPerUnit_; }

 private:
  Sprite(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot, float pixelsPerUnit)
      : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

  std::string name_;
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
