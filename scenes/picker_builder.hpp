#pragma once

#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/day_scene_data.hpp"
#include "ui/ui_controller.hpp"

namespace busdrive::scenes {

/// Names of the level picker's buttons, children of the hub's `playLevel` panel.
inline constexpr const char* kPickerPlayButton = "Play Button";
inline constexpr const char* kPickerCloseButton = "Close Button";

/// Builds endless mode's level picker (PickLevelUI) on the HUD canvas `hud`,
/// hidden, as the hub's `playLevel` panel on a layer above the HUD and its
/// pause overlay: a map view of the whole town through a top-down camera of
/// its own (on only while the panel shows, back over the town's centre at
/// each opening, panned by drags that begin on the view, with a gesture
/// input of its own), the offer's reward, route length and time limit, and
/// two buttons. Play starts the selected level (GameController's
/// PlayInifiniteLevel), Close declines it (PickLevelUI's Close); each then
/// hides the panel and the pause overlay.
void BuildLevelPicker(engine::Scene& scene, engine::RectTransform& hud,
                      Korvane::UI::UIController& hub, const PickerData& picker);

}  // namespace busdrive::scenes
