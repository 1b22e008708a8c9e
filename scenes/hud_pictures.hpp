#pragma once

#include <memory>

#include "platform/ui/sprite.hpp"

namespace busdrive::scenes {

/// Pictures of the bus scene's HUD, drawn in code on a clear ground.

/// A five-pointed star filled gold: a star earned.
[[nodiscard]] std::shared_ptr<engine::Sprite> FilledStarSprite();
/// The same star as a grey outline: a star not earned.
[[nodiscard]] std::shared_ptr<engine::Sprite> EmptyStarSprite();
/// An arrow pointing up (the picture's +y), white, for the route arrow.
[[nodiscard]] std::shared_ptr<engine::Sprite> ArrowSprite();

}  // namespace busdrive::scenes
