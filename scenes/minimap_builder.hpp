#pragma once

#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/day_scene_data.hpp"
#include "ui/ui_controller.hpp"

namespace busdrive::scenes {

/// Builds the minimap and the icon that opens it, on the HUD canvas `hud`:
/// - the minimap camera (BuildMapCamera, at the data's height and default
///   size), listed by the scene's MinimapController, which switches it on
///   while the map is open and off when it closes;
/// - the hidden "Minimap" panel (MinimapUI, on a layer above the HUD): the
///   map view with its drag area, zoom-in and zoom-out buttons that step
///   between the data's limits, a close button, and a gesture input of its
///   own that the panel switches with itself;
/// - the "Map Icon" (DragIcon) that opens the map when tapped and that the
///   player may drag to rest at the left or the right edge of the HUD; it
///   carries the hub's minimap indicator.
void BuildMinimap(engine::Scene& scene, engine::RectTransform& hud, Korvane::UI::UIController& hub,
                  const MinimapData& minimap);

}  // namespace busdrive::scenes
