/*
 * Builds the in-game HUD and stores handles to its parts in one UIController, the hub, through
 * which they can be reached later. BuildHudCanvas makes the root that the rest hangs from, so it
 * has to run first; BuildWallet and BuildHud both take that root. BuildHud creates the hub and
 * then passes it to one helper per group of panels, each filling its own fields. The result
 * screens' buttons look up their controllers when clicked instead of keeping references from the
 * build.
 */
#include "scenes/hud_builder.hpp"

#include <string>

#include "game/game_controller.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/game_sounds.hpp"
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

// With no controller at the time of the click, nothing happens, so the buttons can be built before
// the controller exists.
void CallController(void (Korvane::Game::GameController::*operation)()) {
  if (auto* controller = Korvane::Game::GameController::Instance()) (controller->*operation)();
}

void BuildResultScreens(engine::Scene& scene, engine::RectTransform& hud,
                        Korvane::UI::UIController& hub) {
  engine::RectTransform& success = Screen(scene, "Success Screen", hud, {900, 560});
  auto& successWords = success.gameObject().AddComponent<Korvane::UI::FinishLevel>();
  successWords.levelNumText =
      Write(Box(scene, "Title", success, {0.5f, 1.0f}, {0, -30}, {800, 90}), "", 56);
  const char* stars[] = {"1 Star", "2 Stars", "3 Stars"};
  // Parallel to `stars`: pointers to the hub's own fields, so that the loop stores each panel's
  // handle straight in the hub. Index 2, for instance, makes "3 Stars" with three asterisks and
  // fills finishSuccess3Star.
  engine::Ref<engine::GameObject>* panels[] = {&hub.finishSuccess1Star, &hub.finishSuccess2Star,
                                               &hub.finishSuccess3Star};
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform& panel = Box(scene, stars[i], success, {0.5f, 0.5f}, {0, 20}, {600, 160});
    Write(panel, std::string(static_cast<std::size_t>(i + 1), '*'), 120);
    *panels[i] = Hidden(panel);
  }
  // The next-level and endless buttons share a place: one of them leads on.
  successWords.nextLevelButton = AddButton(scene, success, "Next Level", {0.5f, 0.0f}, {0, 40}, [] {
    CallController(&Korvane::Game::GameController::NextLevel);
  });
  successWords.goInifinityButton = AddButton(scene, success, "Endless", {0.5f, 0.0f}, {0, 40}, [] {
    // The lambda captures nothing, so this `hub` is the instance current at the click, not the
    // parameter of the same name. The success screen is dealt with before endless play starts.
    if (auto* hub = Korvane::UI::UIController::Instance()) hub->ShowFinishSuccess(false);
    CallController(&Korvane::Game::GameController::PlayInfiniteMode);
  });
  AddShowSound(success.gameObject(), GetGameSounds().success);
  hub.finishSuccess = success.gameObject();

  engine::RectTransform& failure = Screen(scene, "Failure Screen", hud, {900, 460});
  auto& failureWords = failure.gameObject().AddComponent<Korvane::UI::FinishLevel>();
  failureWords.levelNumText =
      Write(Box(scene, "Title", failure, {0.5f, 1.0f}, {0, -30}, {800, 90}), "", 56);
  engine::Button& retry = AddButton(scene, failure, "Restart", {0.5f, 0.0f}, {0, 40}, [] {
    CallController(&Korvane::Game::GameController::RestartGame);
  });
  // AddButton returns the button, so its label is looked up among the children to give FinishLevel
  // the text itself.
  failureWords.retryButtonText = retry.gameObject().GetComponentInChildren<engine::Text>();
  AddShowSound(failure.gameObject(), GetGameSounds().failure);
  hub.finishFailed = failure.gameObject();

  engine::RectTransform& service = Screen(scene, "Service Panel", hud, {900, 560});
  Write(Box(scene, "Title", service, {0.5f, 1.0f}, {0, -30}, {800, 90}), "Fuel and repair", 56);
  hub.buyGas = service.gameObject();
}

void BuildClocks(engine::Scene& scene, engine::RectTransform& hud, Korvane::UI::UIController& hub) {
  engine::RectTransform& clock = Box(scene, "Clock", hud, {0.5f, 1.0f}, {0, -24}, {260, 90});
  Paint(clock, kPanelColor);
  hub.timerText = Write(Cover(scene, "Timer Text", clock), "", 56);
  // Hidden returns the handle kept here; the text inside has a handle of its own, so the hub can
  // reach panel and text separately.
  hub.timeDown = Hidden(clock);

  engine::RectTransform& boarding =
      Box(scene, "Boarding Count-down", hud, {0.5f, 0.5f}, {0, 160}, {180, 180});
  Paint(boarding, kPanelColor);
  hub.countDownText = Write(Cover(scene, "Count-down Text", boarding), "3", 110);
  hub.timerCount = Hidden(boarding);
}

void BuildMessages(engine::Scene& scene, engine::RectTransform& hud,
                   Korvane::UI::UIController& hub) {
  // The box's own object carries the message text.
  engine::RectTransform& box = Box(scene, "Info Box", hud, {0.5f, 0.0f}, {0, 40}, {1000, 220});
  auto& info = box.gameObject().AddComponent<Korvane::UI::InfoBox>();
  info.infoText = Write(box, "", 34);
  engine::Ref<engine::GameObject> boxObject = box.gameObject();
  // The close button is a child of the box, so it disappears together with the message.
  AddButton(scene, box, "Close", {1.0f, 1.0f}, {0, 0}, [boxObject] {
    if (boxObject) boxObject->SetActive(false);
  });
  hub.infoBox = info;
  // The returned handle is not needed, as the hub reaches the box through its InfoBox component.
  Hidden(box);
}

// Returns the inner bar, not the frame, because the bar carries the fill amount: 0 is empty, 1 is
// full. `name` prefixes both objects, as in "Fuel Gauge" and "Fuel Fill".
engine::Image& Gauge(engine::Scene& scene, engine::RectTransform& hud, const std::string& name,
                     Vector2 position, const engine::Color& color, float fill) {
  engine::RectTransform& frame =
      Box(scene, name + " Gauge", hud, {0.0f, 1.0f}, position, {360, 36});
  Paint(frame, kPanelColor);
  engine::Image& bar = Paint(Cover(scene, name + " Fill", frame), color);
  bar.SetType(engine::Image::Type::Filled);
  bar.SetFillMethod(engine::Image::FillMethod::Horizontal);
  bar.SetFillAmount(fill);
  return bar;
}

void BuildGauges(engine::Scene& scene, engine::RectTransform& hud, Korvane::UI::UIController& hub) {
  // Fuel starts full and damage empty. The second gauge sits 52 lower: 36 for the frame's height
  // and a gap of 16.
  hub.fuelFilledImage = Gauge(scene, hud, "Fuel", {40, -40}, {0.2f, 0.75f, 0.3f, 1.0f}, 1.0f);
  hub.damageFilledImage = Gauge(scene, hud, "Damage", {40, -92}, {0.85f, 0.2f, 0.2f, 1.0f}, 0.0f);
  engine::RectTransform& lowFuel =
      Box(scene, "Fuel Indicator", hud, {0.0f, 1.0f}, {410, -40}, {80, 80});
  Paint(lowFuel, {0.95f, 0.2f, 0.1f, 1.0f});
  hub.fuelIndicatior = Hidden(lowFuel);
}

}  // namespace

engine::RectTransform& BuildHudCanvas(engine::Scene& scene) {
  engine::Canvas& canvas = engine::Canvas::Create(scene, "HUD");
  auto& scaler = canvas.gameObject().AddComponent<engine::CanvasScaler>();
  scaler.SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution(kReferenceResolution);
  // Halfway between matching the width and matching the height, so a screen of another shape is
  // scaled by a blend of both.
  scaler.SetMatchWidthOrHeight(0.5f);
  return *canvas.rectTransform();
}

Korvane::Controllers::CoinController& BuildWallet(engine::Scene& scene, engine::RectTransform& hud,
                                                  int coinsToStart) {
  engine::RectTransform& coins = Box(scene, "Coins", hud, {1.0f, 1.0f}, {-40, -30}, {360, 70});
  engine::Text& text = Write(coins, "", 48);
  text.SetAlignment(engine::TextAnchor::MiddleRight);
  // The wallet lives on an object of its own, not on the text, and is given the text to write to.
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
  Paint(overlay, {0.0f, 0.0f, 0.0f, 0.55f});
  hub.pauseOverlay = Hidden(overlay);
  BuildGauges(scene, hud, hub);
  BuildClocks(scene, hud, hub);
  BuildMessages(scene, hud, hub);
  BuildResultScreens(scene, hud, hub);
  // The pause menu shares its layer order with the result and service screens.
  BuildPauseMenu(scene, hud, kScreenLayerOrder);
  return hub;
}

}  // namespace busdrive::scenes
