/*
 * Creates the advert controllers, then hangs buttons and banners that use them on the HUD and the
 * result screens. The click handlers for interstitials and garage money look their controller up
 * when pressed instead of holding the one built here, since that copy may have given way to an
 * earlier one. The result screens must already have their navigation buttons when BuildAdverts
 * runs.
 */
#include "scenes/advert_builder.hpp"

#include <string>

#include "economy/ad_identifiers.hpp"
#include "economy/admob_req.hpp"
#include "economy/ads_controller.hpp"
#include "economy/banner.hpp"
#include "economy/legacy_advert_manager.hpp"
#include "economy/odullucoin.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "scenes/button_binding.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive::scenes {
namespace {

namespace Ids = Korvane::Controllers::AdIdentifiers;

const engine::Color kAdvertButtonColor{0.2f, 0.4f, 0.8f, 1.0f};

// Sets up three independent root objects. They share one interstitial id, while the app, banner
// and rewarded ids go to the first and the last.
void BuildControllers(engine::Scene& scene) {
  auto& rewarded =
      scene.CreateGameObject("Ads Controller").AddComponent<Korvane::Controllers::AdsController>();
  rewarded.appId = Ids::kAppId;
  rewarded.bannerAdUnitId = Ids::kTopBannerAdUnitId;
  rewarded.interstitialAdUnitId = Ids::kInterstitialAdUnitId;
  rewarded.rewardedAdUnitId = Ids::kRewardedAdUnitId;
  auto& interstitials = scene.CreateGameObject("Interstitials").AddComponent<AdmobReq>();
  interstitials.interstitialAdUnitId = Ids::kInterstitialAdUnitId;
  interstitials.testDeviceId = Ids::kTestDeviceId;
  auto& legacy =
      scene.CreateGameObject("Legacy Advert Manager").AddComponent<LegacyAdvertManager>();
  legacy.appId = Ids::kAppId;
  legacy.bannerAdUnitId = Ids::kTopBannerAdUnitId;
  legacy.interstitialAdUnitId = Ids::kInterstitialAdUnitId;
  legacy.rewardedAdUnitId = Ids::kRewardedAdUnitId;
}

/// The failure screen's offer of garage money: the legacy manager's rewarded
/// video, found when pressed (the first manager of the app serves it).
void BuildGarageMoneyButton(engine::Scene& scene, engine::GameObject& failure) {
  auto* rect = failure.GetComponent<engine::RectTransform>();
  // The button needs a RectTransform as its parent, so a failure screen without one gets no offer.
  if (!rect) return;
  engine::Button& button =
      AddLabelledButton(scene, *rect, "+500 $ garage (advert)", {0.5f, 0.5f}, {0, 0}, {460, 90});
  button.GetComponent<engine::Image>()->SetColor(kAdvertButtonColor);
  button.gameObject().AddComponent<ButtonBinding>([] {
    // With no manager alive the press does nothing.
    if (LegacyAdvertManager* manager = LegacyAdvertManager::Instance()) {
      manager->ShowRewardedVideo();
    }
  });
}

void BuildCoinAdvertButton(engine::Scene& scene, engine::RectTransform& hud) {
  engine::Button& button =
      AddLabelledButton(scene, hud, "+300 $ (advert)", {1.0f, 1.0f}, {-40, -110}, {360, 80});
  // Relies on AddLabelledButton having put an Image on the button's object; the result is used
  // without a null check.
  button.GetComponent<engine::Image>()->SetColor(kAdvertButtonColor);
  auto& handler = button.gameObject().AddComponent<odullucoin>();
  // The handler is captured as a Ref and tested on each press, so a click after the component is
  // gone does nothing.
  const engine::Ref<odullucoin> handlerRef = handler;
  button.gameObject().AddComponent<ButtonBinding>([handlerRef] {
    if (handlerRef) handlerRef->reklamacs();
  });
}

/// The child of `screen` called `name`, or nullptr.
engine::GameObject* Child(engine::GameObject& screen, const std::string& name) {
  // Searches direct children, not deeper levels, and takes the first match.
  for (engine::Transform* child : screen.transform().children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
  }
  return nullptr;
}

/// A top banner on the screen and an interstitial after its navigation
/// button's own action (its binding was added first, so it runs first).
void DecorateResultScreen(engine::GameObject& screen, const std::string& navigation) {
  // Added before the button is looked for, so a screen that lacks the button still gets its
  // banner.
  auto& top = screen.AddComponent<banner>();
  top.bannerAdUnitId = Ids::kTopBannerAdUnitId;
  top.testDeviceId = Ids::kTestDeviceId;
  // "Next Level" looks for the child "Next Level Button", so renaming that object cuts off the
  // interstitial.
  engine::GameObject* button = Child(screen, navigation + " Button");
  if (!button) {
    engine::Debug::LogError("The screen '" + screen.name() + "' has no '" + navigation +
                            " Button'; it shows no interstitial");
    return;
  }
  button->AddComponent<ButtonBinding>([] {
    // Searched for at the click; when none is found, the navigation goes ahead without an advert.
    if (AdmobReq* controller = engine::FindObjectOfType<AdmobReq>()) controller->ShowInterstitial();
  });
}

}  // namespace

void BuildAdverts(engine::Scene& scene, engine::RectTransform& hud,
                  Korvane::UI::UIController& hub) {
  BuildControllers(scene);
  BuildCoinAdvertButton(scene, hud);
  // Either screen may be absent and is then skipped without a log entry.
  if (engine::GameObject* success = hub.finishSuccess.get()) {
    DecorateResultScreen(*success, "Next Level");
  }
  if (engine::GameObject* failure = hub.finishFailed.get()) {
    DecorateResultScreen(*failure, "Restart");
    BuildGarageMoneyButton(scene, *failure);
  }
}

}  // namespace busdrive::scenes
