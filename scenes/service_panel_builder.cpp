/*
 * Fills the hub's existing service panel with a repair row and a fuel row, and wires their gauges,
 * prices and buttons to a new BuyGasUI component. It also adds the HUD button that opens the
 * panel, with a ServiceOffer to show and hide it. Button callbacks run long after building, so
 * they capture handles by value and test them before use.
 */
#include "scenes/service_panel_builder.hpp"

#include <functional>
#include <string>

#include "economy/ads_controller.hpp"
#include "scenes/service_offer.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::Vector2;
using Korvane::Controllers::AdsController;
using Korvane::UI::BuyGasUI;
using Korvane::UI::UIController;

// Columns from the left: name, gauge with its price, paid button, free button.
constexpr float kGaugeX = 180;
// The gauge's 180 plus its width of 200 comes to 380, leaving 20 before this column; a wider gauge
// has to push it right.
constexpr float kPaidX = 400;
constexpr Vector2 kGaugeSize{200, 36};
constexpr Vector2 kPaidSize{230, 80};
constexpr Vector2 kFreeSize{260, 80};
const engine::Color kDamageColor{0.85f, 0.2f, 0.2f, 1.0f};
const engine::Color kFuelColor{0.2f, 0.75f, 0.3f, 1.0f};
const engine::Color kFreeColor{0.2f, 0.4f, 0.8f, 1.0f};

// The two parts of a row that change during play; the caller hands them to BuyGasUI.
struct Row {
  engine::Ref<engine::Image> gauge;
  engine::Ref<engine::Text> price;
};

/// One service: its name, gauge and price on the left.
Row BuildRow(engine::Scene& scene, engine::RectTransform& panel, const std::string& name, float y,
             const engine::Color& color) {
  engine::Text& label = Write(Box(scene, name, panel, {0.0f, 0.5f}, {40, y}, {130, 80}), name, 36);
  label.SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::RectTransform& frame =
      Box(scene, name + " Gauge", panel, {0.0f, 0.5f}, {kGaugeX, y}, kGaugeSize);
  Paint(frame, {0.0f, 0.0f, 0.0f, 0.5f});
  engine::Image& fill = Paint(Cover(scene, name + " Fill", frame), color);
  // As a horizontally filled image, the bar shows its level through the fill amount, so its
  // rectangle can keep covering the frame.
  fill.SetType(engine::Image::Type::Filled);
  fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
  Row row;
  row.gauge = fill;
  // Starts empty and sits 44 below the row's centre: for the row at 90 that is 46.
  row.price =
      Write(Box(scene, name + " Price", panel, {0.0f, 0.5f}, {kGaugeX, y - 44}, {200, 44}), "", 30);
  return row;
}

/// Plays the slot's rewarded advert; watched to the end, it runs the free service.
template <void (AdsController::*Show)(AdsController::RewardCallback), void (BuyGasUI::*Flag)(),
          void (BuyGasUI::*Service)()>
void OfferFree(const engine::Ref<BuyGasUI>& panel) {
  // The three methods are template arguments, so each button fixes its advert slot and service at
  // compile time. Without an ads controller the press does nothing.
  AdsController* ads = AdsController::Instance();
  if (!ads) return;
  (ads->*Show)([panel](const engine::AdReward&) {
    // The reward arrives later, when the panel may be gone, so the handle is resolved here and not
    // at the press. The flag method runs before the service method.
    if (BuyGasUI* service = panel.get()) {
      (service->*Flag)();
      (service->*Service)();
    }
  });
}

/// A paid button of a row.
engine::Button& AddPaidButton(engine::Scene& scene, engine::RectTransform& panel,
                              const std::string& label, float y, std::function<void()> action) {
  return AddButton(scene, panel, label, {0.0f, 0.5f}, {kPaidX, y}, std::move(action), kPaidSize);
}

/// A free button of a row, named "Free <service> Button": blue, so it reads
/// apart from the paid ones.
engine::Button& AddFreeButton(engine::Scene& scene, engine::RectTransform& panel,
                              const std::string& service, float y, std::function<void()> action) {
  engine::Button& button = AddButton(scene, panel, "Free (advert)", {1.0f, 0.5f}, {-40, y},
                                     std::move(action), kFreeSize);
  // Relies on AddButton putting an Image on the button's own object.
  button.GetComponent<engine::Image>()->SetColor(kFreeColor);
  // Both free buttons carry the same label, so the service name is what tells their objects apart.
  button.gameObject().SetName("Free " + service + " Button");
  return button;
}

// The ServiceOffer sits on an object of its own, apart from the button it switches on and off.
void BuildOffer(engine::Scene& scene, engine::RectTransform& hud, UIController& hub) {
  const engine::Ref<UIController> hubRef = hub;
  engine::Button& button = AddButton(scene, hud, "Service", {0.0f, 1.0f}, {40, -144}, [hubRef] {
    if (!hubRef) return;
    // Opening turns on the pause overlay and then the panel; the panel's Close button undoes both
    // in reverse order.
    hubRef->ShowPauseOverlay(true);
    hubRef->ShowBuyGas(true);
  });
  auto& offer = scene.CreateGameObject("Service Offer").AddComponent<ServiceOffer>();
  offer.button = button.gameObject();
  // Hidden from the start, until ServiceOffer finds it wanted.
  button.gameObject().SetActive(false);
}

}  // namespace

BuyGasUI& BuildServicePanel(engine::Scene& scene, engine::RectTransform& hud, UIController& hub) {
  // `hub.buyGas` must already be set and have a RectTransform, as neither is tested here.
  engine::GameObject& object = *hub.buyGas;
  auto& panelRect = *object.GetComponent<engine::RectTransform>();
  auto& service = object.AddComponent<BuyGasUI>();
  const engine::Ref<BuyGasUI> panel = service;

  engine::Text& balance =
      Write(Box(scene, "Balance", panelRect, {1.0f, 1.0f}, {-40, -40}, {260, 60}), "", 36);
  balance.SetAlignment(engine::TextAnchor::MiddleRight);
  service.coinsText = balance;

  // The row's height, 90, is repeated for both of its buttons, so moving the row means changing
  // all three.
  const Row repair = BuildRow(scene, panelRect, "Repair", 90, kDamageColor);
  service.damageFillImage = repair.gauge;
  service.damageCoinsText = repair.price;
  service.damageButton = AddPaidButton(scene, panelRect, "Buy Repair", 90, [panel] {
    if (panel) panel->FullDamage();
  });
  service.freeDamageButton = AddFreeButton(scene, panelRect, "Repair", 90, [panel] {
    // The slot and both methods must belong to the same service; the fuel methods have the same
    // signatures and would compile here too.
    OfferFree<&AdsController::ShowDamageRewardedAd, &BuyGasUI::FreeDamage, &BuyGasUI::ArabaTamirEt>(
        panel);
  });

  const Row fuel = BuildRow(scene, panelRect, "Fuel", -60, kFuelColor);
  service.fuelFillImage = fuel.gauge;
  service.fuelCoinsText = fuel.price;
  service.fuelButton = AddPaidButton(scene, panelRect, "Buy Fuel", -60, [panel] {
    if (panel) panel->FullFuel();
  });
  service.freeFuelButton = AddFreeButton(scene, panelRect, "Fuel", -60, [panel] {
    OfferFree<&AdsController::ShowFuelRewardedAd, &BuyGasUI::FreeFuel, &BuyGasUI::BenziniDoldur>(
        panel);
  });

  const engine::Ref<UIController> hubRef = hub;
  AddButton(scene, panelRect, "Close", {1.0f, 0.0f}, {-40, 40}, [hubRef] {
    if (!hubRef) return;
    hubRef->ShowBuyGas(false);
    hubRef->ShowPauseOverlay(false);
  });
  AddButton(scene, panelRect, "Garage", {0.0f, 0.0f}, {40, 40}, [panel] {
    if (panel) panel->GoToGarage();
  });
  BuildOffer(scene, hud, hub);
  return service;
}

}  // namespace busdrive::scenes
