#pragma once

#include "economy/buy_gas_ui.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"
#include "ui/ui_controller.hpp"

namespace busdrive::scenes {

/// Fills the hub's service panel (built hidden by BuildHud) with the fuel and
/// repair service: the balance, a row per service with its gauge, price, a
/// paid button and a free button that plays a rewarded advert first, and the
/// close and garage buttons. Closing hides the panel and the pause overlay
/// (an empty tank opens them again). Also puts a service button on the HUD
/// that shows while the running level's bus is damaged. Build it after BuildHud.
Korvane::UI::BuyGasUI& BuildServicePanel(engine::Scene& scene, engine::RectTransform& hud,
                                         Korvane::UI::UIController& hub);

}  // namespace busdrive::scenes
