#pragma once

#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"

namespace busdrive::scenes {

/// The quality presets' names, lowest first.
inline constexpr const char* kQualityChoices[] = {"Low", "Medium", "High"};

/// The settings panel's "Ghost" switch is stored under this key: kGhostOn
/// shows the best drive of the level beside the player, anything else
/// hides it; a save without the key shows it.
inline constexpr const char* kGhostSettingKey = "Ghost";
inline constexpr int kGhostOn = 3;

/// The settings panel, hidden, a dialog centred on `parent`: ambient sound, sun
/// shafts and bloom switches, the quality and resolution lists, the ghost
/// switch and a Close button.
/// Each control stores its choice as the player changes it.
engine::RectTransform& BuildSettingsPanel(engine::Scene& scene, engine::RectTransform& parent);

/// The sun-shaft and bloom effects on the main camera `camera`, and the
/// scene's settings loader with a looping ambient sound, silent until the
/// player switches it on.
void BuildSettingsLoader(engine::Scene& scene, engine::GameObject& camera);

/// The pause menu, hidden, a dialog on a layer of its own at `sortingOrder`
/// (game time stops while it shows): "Paused", the Resume, Retry (the level
/// again), Settings (the settings panel, a dialog over the menu), Exit (to the
/// garage) and Quit (ends the game) buttons; the scene's answer to the back
/// key (Escape), which closes the settings, else opens or closes the menu;
/// and the HUD's Pause button (top right, under the coins and the advert
/// button) that shows it.
void BuildPauseMenu(engine::Scene& scene, engine::RectTransform& hud, int sortingOrder);

}  // namespace busdrive::scenes
