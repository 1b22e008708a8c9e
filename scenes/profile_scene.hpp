#pragma once

#include "platform/core/engine.hpp"

namespace busdrive::scenes {

inline constexpr const char* kProfileSceneName = "Profile";

/// Registers the profile form "Profile": name, age and favourite truck (the
/// catalogue's names), the player's own avatar or one of three built-in
/// ones, Send and Skip (both go on to the garage and mark the form done),
/// Exit, the form's error line and a loading panel.
void RegisterProfileScene(engine::Engine& engine);

}  // namespace busdrive::scenes
