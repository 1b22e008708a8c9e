/*
 * Validates a request for a sprite and builds it only when texture, rectangle and scale all pass;
 * otherwise it logs an error and returns null.
 */
#include "platform/ui/sprite.hpp"

#include <fmt/format.h>

#include "platform/core/debug_log.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       Vector2 pivot, float pixelsPerUnit) {
  if (!texture) {
    Debug::LogError("Sprite.Create: no texture");
    return nullptr;
  }
  const auto width = static_cast<float>(texture->width());
  const auto height = static_cast<float>(texture->height());
  // Touching the far edge is allowed: on a texture 64 wide, x 32 with width 32 passes and width 33
  // does not.
  const bool inside = rect.x >= 0.0f && rect.y >= 0.0f && rect.width > 0.0f && rect.height > 0.0f &&
                      rect.x + rect.width <= width && rect.y + rect.height <= height;
  if (!inside) {
    Debug::LogError(fmt::format(
        "Sprite.Create: rectangle ({}, {}, {}, {}) is not inside texture \"{}\" of {}x{}", rect.x,
        rect.y, rect.width, rect.height, texture->name(), texture->width(), texture->height()));
    return nullptr;
  }
  // Written as a negation so that NaN is refused too.
  if (!(pixelsPerUnit > 0.0f)) {
    Debug::LogError(fmt::format("Sprite.Create: pixelsPerUnit {} is not positive", pixelsPerUnit));
    return nullptr;
  }
  auto sprite = std::shared_ptr<Sprite>(
      new Sprite(std::move(texture), rect, pivot * rect.size(), pixelsPerUnit));
  // The texture parameter has been moved from by now, so the name is read through the sprite's own
  // pointer.
  sprite->SetName(sprite->texture_->name());
  return sprite;
}

}  // namespace engine
