#pragma once

#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/ui_controller.hpp"

namespace busdrive::scenes {

/// Builds the bus scene's adverts: the rewarded-advert controller, the
/// interstitial controller and the legacy advert manager (each a root
/// object; the first of each survives scene loads and a later copy removes
/// itself), the HUD's coin-advert button (a watched advert pays 300 coins), a
/// top banner on the success and failure screens, an interstitial after their
/// navigation buttons ("Next Level", "Restart") have done their work, and on
/// the failure screen the legacy manager's rewarded video that pays 500 into
/// the garage wallet. Build it after BuildHud.
void BuildAdverts(engine::Scene& scene, engine::RectTransform& hud, Korvane::UI::UIController& hub);

}  // namespace busdrive::scenes
