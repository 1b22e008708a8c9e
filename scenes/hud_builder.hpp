#pragma once

#include "economy/coin_controller.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/ui_controller.hpp"

namespace busdrive::scenes {

/// The bus scene's root canvas "HUD", laid out for 1920 x 1080 and scaled
/// to the screen; the wallet's text and the hub's panels go on it.
engine::RectTransform& BuildHudCanvas(engine::Scene& scene);

/// Builds the coin wallet and its coin text (top right of the HUD). Build it
/// before the game controller, so the balance is read before a level pays.
Korvane::Controllers::CoinController& BuildWallet(engine::Scene& scene, engine::RectTransform& hud,
                                                  int coinsToStart);

/// Builds the screens on the HUD and the hub that points at them: the
/// success screen with its three star panels (gold stars and grey outlines),
/// the coins and time it reports, and a next-level button; the failure
/// screen with the time and a restart button; the clock panel with the timer
/// text, the boarding count-down panel with its text, the info box with its
/// message beside a close button, the pause overlay, the service panel, the
/// labelled fuel and damage gauges with the low-fuel sign, the speedometer,
/// the arrow to the next route point and the pause menu (the minimap
/// indicator and the level picker come with the maps: BuildMinimap,
/// BuildLevelPicker). The result and service screens are dialogs over a
/// backdrop that takes every click; they stop game time while shown and draw
/// above the rest. Panels start hidden; the gauges show. Build it before the
/// game controller, so the hub listens before the first state is raised.
Korvane::UI::UIController& BuildHud(engine::Scene& scene, engine::RectTransform& hud,
                                    float infoBoxCoolDownTime);

}  // namespace busdrive::scenes
