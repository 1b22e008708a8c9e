#include "scenes/hud_builder.hpp"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "game/game_controller.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/game_sounds.hpp"
#include "scenes/hud_pictures.hpp"
#include "scenes/hud_readouts.hpp"
#include "scenes/settings_builder.hpp"
#include "scenes/ui_parts.hpp"
#include "ui/finish_level.hpp"
#include "ui/info_box.hpp"

namespace busdrive::scenes {
namespace {

using engine::Vector2;

constexpr Vector2 kReferenceResolution{1920.0f, 1080.0f};
// Result and service screens draw on layers of their own, above the HUD.
constexpr int kScreenLayerOrder = 1;

engine::RectTransform& Screen(engine::Scene& scene, std::string name, engine::RectTransform& hud,
                              Vector2 size) {
  return ModalScreen(scene, std::move(name), hud, size, kScreenLayerOrder);
}

void CallController(void (Korvane::Game::GameController::*operation)()) {
  if (auto* controller = Korvane::Game::GameController::Instance()) (controller->*operation)();
}

struct StarPictures {
  std::shared_ptr<engine::Sprite> filled = FilledStarSprite();
  std::shared_ptr<engine::Sprite> empty = EmptyStarSprite();
};

/// The star panel of `earned` stars: that many gold stars, the rest grey outlines.
engine::RectTransform& StarPanel(engine::Scene& scene, engine::RectTransform& screen,
                                 const char* name, int earned, const StarPictures& pictures) {
  engine::RectTransform& panel = Box(scene, name, screen, {0.5f, 0.5f}, {0, 80}, {600, 180});
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform& star = Box(scene, fmt::format("Star {}", i + 1), panel, {0.5f, 0.5f},
                                      {190.0f * static_cast<float>(i - 1), 0.0f}, {170, 170});
    engine::Image& picture = Paint(star, engine::Color::white());
    picture.SetSprite(i < earned ? pictures.filled : pictures.empty);
    picture.SetPreserveAspect(true);
    picture.SetRaycastTarget(false);
  }
  return panel;
}

/// The line under a result screen's title that tells the coins and the time.
void Summary(engine::Scene& scene, engine::RectTransform& screen, float y) {
  engine::RectTransform& rect = Box(scene, "Summary", screen, {0.5f, 0.5f}, {0, y}, {800, 110});
  screen.gameObject().AddComponent<ResultSummary>().summaryText = Write(rect, "", 40);
}

void BuildResultScreens(engine::Scene& scene, engine::RectTransform& hud,
                        Korvane::UI::UIController& hub) {
  engine::RectTransform& success = Screen(scene, "Success Screen", hud, {900, 660});
  auto& successWords = success.gameObject().AddComponent<Korvane::UI::FinishLevel>();
  successWords.levelNumText =
      Write(Box(scene, "Title", success, {0.5f, 1.0f}, {0, -30}, {800, 90}), "", 56);
  const char* stars[] = {"1 Star", "2 Stars", "3 Stars"};
  engine::Ref<engine::GameObject>* panels[] = {&hub.finishSuccess1Star, &hub.finishSuccess2Star,
                                               &hub.finishSuccess3Star};
  const StarPictures pictures;
  for (int i = 0; i < 3; ++i) {
    *panels[i] = Hidden(StarPanel(scene, success, stars[i], i + 1, pictures));
  }
  Summary(scene, success, -75);
  // The next-level and endless buttons share a place: one of them leads on.
  successWords.nextLevelButton = AddButton(scene, success, "Next Level", {0.5f, 0.0f}, {0, 40}, [] {
    CallController(&Korvane::Game::GameController::NextLevel);
  });
  successWords.goInifinityButton = AddButton(scene, success, "Endless", {0.5f, 0.0f}, {0, 40}, [] {
    if (auto* hub = Korvane::UI::UIController::Instance()) hub->ShowFinishSuccess(false);
    CallController(&Korvane::Game::GameController::PlayInfiniteMode);
  });
  AddShowSound(success.gameObject(), GetGameSounds().success);
  hub.finishSuccess = success.gameObject();

  engine::RectTransform& failure = Screen(scene, "Failure Screen", hud, {900, 560});
  auto& failureWords = failure.gameObject().AddComponent<Korvane::UI::FinishLevel>();
  failureWords.levelNumText =
      Write(Box(scene, "Title", failure, {0.5f, 1.0f}, {0, -30}, {800, 90}), "", 56);
  Summary(scene, failure, 95);  // above the advert offer in the middle
  engine::Button& retry = AddButton(scene, failure, "Restart", {0.5f, 0.0f}, {0, 40}, [] {
    CallController(&Korvane::Game::GameController::RestartGame);
  });
  failureWords.retryButtonText = retry.gameObject().GetComponentInChildren<engine::Text>();
  AddShowSound(failure.gameObject(), GetGameSounds().failure);
  hub.finishFailed = failure.gameObject();

  engine::RectTransform& service = Screen(scene, "Service Panel", hud, {1000, 560});
  Write(Box(scene, "Title", service, {0.5f, 1.0f}, {-110, -30}, {520, 90}), "Fuel and repair", 56);
  hub.buyGas = service.gameObject();
}

void BuildClocks(engine::Scene& scene, engine::RectTransform& hud, Korvane::UI::UIController& hub) {
  engine::RectTransform& clock = Box(scene, "Clock", hud, {0.5f, 1.0f}, {0, -32}, {260, 90});
  Paint(clock, kPanelColor);
  hub.timerText = Write(Cover(scene, "Timer Text", clock), "", 56);
  hub.timeDown = Hidden(clock);

  engine::RectTransform& boarding =
      Box(scene, "Boarding Count-down", hud, {0.5f, 0.5f}, {0, 160}, {180, 180});
  Paint(boarding, kPanelColor);
  hub.countDownText = Write(Cover(scene, "Count-down Text", boarding), "3", 110);
  hub.timerCount = Hidden(boarding);
}

void BuildMessages(engine::Scene& scene, engine::RectTransform& hud,
                   Korvane::UI::UIController& hub) {
  // The box's own object carries the message; its text and its Close button
  // take separate parts of it, so the one never runs under the other.
  engine::RectTransform& box = Box(scene, "Info Box", hud, {0.5f, 0.0f}, {0, 40}, {1100, 250});
  Paint(box, kPanelColor);
  auto& info = box.gameObject().AddComponent<Korvane::UI::InfoBox>();
  engine::RectTransform& message = Cover(scene, "Message", box);
  message.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  message.SetPivot({0.0f, 0.5f});
  message.SetAnchoredPosition({30, 0});
  message.SetSizeDelta({-290, -30});
  info.infoText = Write(message, "", 34);
  info.infoText->SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::Ref<engine::GameObject> boxObject = box.gameObject();
  AddButton(scene, box, "Close", {1.0f, 0.0f}, {-25, 25},
            [boxObject] {
              if (boxObject) boxObject->SetActive(false);
            },
            {210, 90});
  hub.infoBox = info;
  Hidden(box);
}

engine::Image& Gauge(engine::Scene& scene, engine::RectTransform& hud, const std::string& name,
                     Vector2 position, const engine::Color& color, float fill) {
  engine::RectTransform& frame =
      Box(scene, name + " Gauge", hud, {0.0f, 1.0f}, position, {470, 52});
  Paint(frame, kPanelColor);
  Write(Box(scene, "Label", frame, {0.0f, 0.5f}, {14, 0}, {140, 44}), name, 30)
      .SetAlignment(engine::TextAnchor::MiddleLeft);
  engine::RectTransform& track =
      Box(scene, name + " Track", frame, {1.0f, 0.5f}, {-10, 0}, {300, 32});
  Paint(track, {0.0f, 0.0f, 0.0f, 0.5f});
  engine::Image& bar = Paint(Cover(scene, name + " Fill", track), color);
  bar.SetType(engine::Image::Type::Filled);
  bar.SetFillMethod(engine::Image::FillMethod::Horizontal);
  bar.SetFillAmount(fill);
  return bar;
}

void BuildGauges(engine::Scene& scene, engine::RectTransform& hud, Korvane::UI::UIController& hub) {
  hub.fuelFilledImage = Gauge(scene, hud, "Fuel", {40, -32}, {0.2f, 0.75f, 0.3f, 1.0f}, 1.0f);
  hub.damageFilledImage = Gauge(scene, hud, "Damage", {40, -96}, {0.85f, 0.2f, 0.2f, 1.0f}, 0.0f);
  engine::RectTransform& lowFuel =
      Box(scene, "Fuel Indicator", hud, {0.0f, 1.0f}, {524, -32}, {200, 52});
  Paint(lowFuel, {0.95f, 0.2f, 0.1f, 1.0f});
  Write(Cover(scene, "Label", lowFuel), "Low fuel", 30);
  hub.fuelIndicatior = Hidden(lowFuel);
}

/// The speed (bottom right) and the arrow to the next route point.
void BuildReadouts(engine::Scene& scene, engine::RectTransform& hud) {
  engine::RectTransform& panel =
      Box(scene, "Speedometer", hud, {1.0f, 0.0f}, {-40, 40}, {240, 150});
  Paint(panel, kPanelColor).SetRaycastTarget(false);
  auto& speedometer = panel.gameObject().AddComponent<Speedometer>();
  speedometer.speedText =
      Write(Box(scene, "Speed", panel, {0.5f, 1.0f}, {0, -8}, {220, 90}), "0", 80);
  Write(Box(scene, "Unit", panel, {0.5f, 0.0f}, {0, 8}, {220, 44}), "km/h", 30);

  engine::RectTransform& arrow = Box(scene, "Route Arrow", hud, {0.5f, 0.5f}, {0, 0}, {90, 90});
  engine::Image& picture = Paint(arrow, {1.0f, 0.85f, 0.1f, 1.0f});
  picture.SetSprite(ArrowSprite());
  picture.SetRaycastTarget(false);
  hud.gameObject().AddComponent<RouteArrow>().arrow = arrow;
  Hidden(arrow);
}

}  // namespace

engine::RectTransform& BuildHudCanvas(engine::Scene& scene) {
  engine::Canvas& canvas = engine::Canvas::Create(scene, "HUD");
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(kReferenceResolution);
  scaler.SetMatchWidthOrHeight(0.5f);
  return *canvas.rectTransform();
}

Korvane::Controllers::CoinController& BuildWallet(engine::Scene& scene, engine::RectTransform& hud,
                                                  int coinsToStart) {
  engine::RectTransform& coins = Box(scene, "Coins", hud, {1.0f, 1.0f}, {-40, -32}, {360, 70});
  engine::Text& text = Write(coins, "", 48);
  text.SetAlignment(engine::TextAnchor::MiddleRight);
  auto& wallet =
      scene.CreateGameObject("Coin Wallet").AddComponent<Korvane::Controllers::CoinController>();
  wallet.coinsToStart = coinsToStart;
  wallet.coinsText = text;
  return wallet;
}

Korvane::UI::UIController& BuildHud(engine::Scene& scene, engine::RectTransform& hud,
                                    float infoBoxCoolDownTime) {
  auto& hub = scene.CreateGameObject("UI Controller").AddComponent<Korvane::UI::UIController>();
  hub.infoBoxCoolDownTime = infoBoxCoolDownTime;
  engine::RectTransform& overlay = Cover(scene, "Pause Overlay", hud);
  // Light: the screens it goes with bring their own backdrops.
  Paint(overlay, {0.0f, 0.0f, 0.0f, 0.3f});
  hub.pauseOverlay = Hidden(overlay);
  BuildReadouts(scene, hud);
  BuildGauges(scene, hud, hub);
  BuildClocks(scene, hud, hub);
  BuildMessages(scene, hud, hub);
  BuildResultScreens(scene, hud, hub);
  BuildPauseMenu(scene, hud, kScreenLayerOrder);
  return hub;
}

}  // namespace busdrive::scenes
