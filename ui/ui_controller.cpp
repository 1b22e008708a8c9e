/*
 * Switches the driving scene's panels and feeds its gauges. Game state events decide whether a
 * vehicle is held, and the per-frame update works only while one is, so the state handler in
 * effect turns the gauges and the empty-tank check on and off. Info messages pass through a flag
 * that a coroutine clears after the cool-down.
 */
#include "ui/ui_controller.hpp"

#include "game/game_controller.hpp"
#include "platform/core/routine.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "ui/info_box.hpp"

namespace Korvane::UI {
namespace {

using GameState = Korvane::Game::GameController::GameState;

void Show(const engine::Ref<engine::GameObject>& panel, bool enable) {
  if (panel) panel->SetActive(enable);
}

}  // namespace

void UIController::Awake() {
  Register(*this);
  stateChanged_ = Korvane::Game::GameController::OnGameStateChanged.Subscribe(
      [this](GameState state) { OnGameStateChanged(state); });
}

void UIController::OnDestroy() {
  if (Unregister(*this)) stateChanged_.Disconnect();
}

void UIController::Start() {
  // These four start hidden however the scene was saved; the other panels keep their saved state.
  ShowFinishFailed(false);
  ShowFinishSuccess(false);
  ShowTimer(false);
  ShowTimeDown(false);
}

void UIController::OnGameStateChanged(GameState state) {
  // Leaving Started empties the handle, which stops Update; the gauges then keep their last fill.
  activePlayerVehicle =
      state == GameState::Started ? engine::CarController::currentPlayerVehicle() : nullptr;
}

void UIController::Update() {
  engine::CarController* vehicle = activePlayerVehicle.get();
  if (!vehicle) return;
  // The gauge shows half whatever the damage until the vehicle is repaired,
  // then keeps its last value.
  if (damageFilledImage && !vehicle->repaired()) damageFilledImage->SetFillAmount(0.5f);
  if (fuelFilledImage) {
    const float capacity = vehicle->fuelTankCapacity();
    // 30 in a tank of 60 fills half; a capacity of 0 shows empty instead of dividing by zero. The
    // low-fuel limit below is an amount, not a share of the tank.
    fuelFilledImage->SetFillAmount(capacity > 0.0f ? vehicle->fuelTank() / capacity : 0.0f);
    ShowFuelIndicator(vehicle->fuelTank() < 10.0f);
  }
  // Repeats each frame while the tank is empty, so hiding either panel lasts only until the next
  // update.
  if (vehicle->fuelTank() <= 0.0f) {
    ShowPauseOverlay(true);
    ShowBuyGas(true);
  }
}

void UIController::ShowPauseOverlay(bool enable) { Show(pauseOverlay, enable); }
void UIController::ShowFinishSuccess(bool enable) { Show(finishSuccess, enable); }
void UIController::ShowFinishSuccess1Star(bool enable) { Show(finishSuccess1Star, enable); }
void UIController::ShowFinishSuccess2Star(bool enable) { Show(finishSuccess2Star, enable); }
void UIController::ShowFinishSuccess3Star(bool enable) { Show(finishSuccess3Star, enable); }
void UIController::ShowFinishFailed(bool enable) { Show(finishFailed, enable); }
void UIController::ShowPlayLevel(bool enable) { Show(playLevel, enable); }
void UIController::ShowTimeDown(bool enable) { Show(timeDown, enable); }
void UIController::ShowTimer(bool enable) { Show(timerCount, enable); }
void UIController::ShowBuyGas(bool enable) { Show(buyGas, enable); }
void UIController::ShowFuelIndicator(bool enable) { Show(fuelIndicatior, enable); }
void UIController::ShowMinimapIndicator(bool enable) { Show(minimapIndicatior, enable); }

void UIController::SetTimerText(const std::string& text) {
  if (timerText) timerText->SetText(text);
}

void UIController::SetCountDownText(const std::string& text) {
  if (countDownText) countDownText->SetText(text);
}

void UIController::ShowInfoBox(const std::string& message, bool indicator) {
  // A dropped message leaves the minimap indicator alone and does not extend the running
  // cool-down.
  if (infoBoxCoolDown || !infoBox) return;
  infoBox->ShowInfo(message);
  StartCoroutine(InfoBoxCoolDownCR());
  ShowMinimapIndicator(indicator);
}

engine::Routine UIController::InfoBoxCoolDownCR() {
  infoBoxCoolDown = true;
  co_await engine::WaitForSeconds(infoBoxCoolDownTime);
  // Hides the indicator even if another caller showed it during the wait.
  ShowMinimapIndicator(false);
  infoBoxCoolDown = false;
}

}  // namespace Korvane::UI
