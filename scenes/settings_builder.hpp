#pragma once

#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"

namespace busdrive::scenes {

/// The quality presets' names, lowest first.
inline constexpr const char* kQualityChoices[] = {"Low", "Medium", "High"};

/// The settings panel, hidden, centred on `parent`: ambient sound, sun shafts
/// and bloom switches, the quality and resolution lists, and a Close button.
/// Each control stores its choice as the player changes it.
engine::RectTransform& BuildSettingsPanel(engine::Scene& scene, engine::RectTransform& parent);

/// The sun-shaft and bloom effects on the main camera `camera`, and the
/// scene's settings loader with a looping ambient sound, silent until the
/// player switches it on.
void BuildSettingsLoader(engine::Scene& scene, engine::GameObject& camera);

/// The pause menu, hidden, on a layer of its own at `sortingOrder` (game time
/// stops while it shows): "Paused", Resume and Settings buttons and the
/// settings panel the second one opens; and the HUD's Pause button (top
/// right, under the coins and the advert button) that shows it.
void BuildPauseMenu(engine::Scene& scene, engine::RectTransform& hud, int sortingOrder);

}  // namespace busdrive::scenes
