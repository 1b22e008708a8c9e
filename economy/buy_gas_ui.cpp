#include "economy/buy_gas_ui.hpp"

#include "economy/coin_controller.hpp"
#include "economy/money_text.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/text/number_format.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"

namespace Korvane::UI {
namespace {

using Korvane::Controllers::CoinController;

constexpr float kGaugeSeconds = 1.8f;
constexpr float kDamagedFill = 0.5f;

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
  if (button) button->SetInteractable(interactable);
}

/// The balance of the scene's wallet, 0 without one.
int Balance() {
  const CoinController* wallet = CoinController::Instance();
  return wallet ? wallet->Coins() : 0;
}

/// Gauges fill on real time: the panel stops game time while it is shown.
void TweenToFull(const engine::Ref<engine::Image>& gauge) {
  if (!gauge) return;
  engine::TweenFillAmount(*gauge, 1.0f, kGaugeSeconds)
      .SetEase(engine::Ease::InOutBounce)
      .SetIgnoreTimeScale(true);
}

}  // namespace

void BuyGasUI::OnEnable() { Check(); }

void BuyGasUI::Start() { Check(); }

void BuyGasUI::Check() {
  repairDone_ = false;
  refuelDone_ = false;
  RefreshPaidButtons();
  // Back for the new opening, as the paid ones are: a service done once does
  // not take the free offer away for the rest of the drive.
  SetInteractable(freeDamageButton, true);
  SetInteractable(freeFuelButton, true);
  if (const engine::CarController* vehicle = engine::CarController::currentPlayerVehicle()) {
    if (damageFillImage) damageFillImage->SetFillAmount(vehicle->repaired() ? 1.0f : kDamagedFill);
    if (fuelFillImage) {
      const float capacity = vehicle->fuelTankCapacity();
      fuelFillImage->SetFillAmount(capacity > 0.0f ? vehicle->fuelTank() / capacity : 0.0f);
    }
  }
  SetTexts();
}

void BuyGasUI::RefreshPaidButtons() {
  // A balance equal to the price is not enough.
  const int balance = Balance();
  SetInteractable(damageButton, !repairDone_ && balance > damageCoins);
  SetInteractable(fuelButton, !refuelDone_ && balance > fuelCoins);
}

void BuyGasUI::SetTexts() {
  if (coinsText) coinsText->SetText(Korvane::Controllers::MoneyText(Balance()));
  if (damageCoinsText) damageCoinsText->SetText(engine::NumberFormat::Int(damageCoins) + " $");
  if (fuelCoinsText) fuelCoinsText->SetText(engine::NumberFormat::Int(fuelCoins) + " $");
}

bool BuyGasUI::Charge(int price) {
  CoinController* wallet = CoinController::Instance();
  if (!wallet || wallet->Coins() <= price) {
    RefreshPaidButtons();
    return false;
  }
  const int balance = wallet->Coins() - price;
  wallet->SetCoins(balance);
  Korvane::Utils::PlayerPrefsUtil::SetCoins(balance);
  wallet->SetCoinsText(balance);
  if (coinsText) coinsText->SetText(Korvane::Controllers::MoneyText(balance));
  return true;
}

// Without a player vehicle there is nothing to serve: nothing is charged.
void BuyGasUI::FullDamage() {
  if (!engine::CarController::currentPlayerVehicle() || !Charge(damageCoins)) return;
  Repair();
  RefreshPaidButtons();
}

void BuyGasUI::FullFuel() {
  if (!engine::CarController::currentPlayerVehicle() || !Charge(fuelCoins)) return;
  Refuel();
  RefreshPaidButtons();
}

void BuyGasUI::ArabaTamirEt() { Repair(); }

void BuyGasUI::BenziniDoldur() { Refuel(); }

void BuyGasUI::Repair() {
  TweenToFull(damageFillImage);
  if (engine::CarController* vehicle = engine::CarController::currentPlayerVehicle()) {
    vehicle->SetRepairNow(true);
  }
  repairDone_ = true;
  SetInteractable(damageButton, false);
  SetInteractable(freeDamageButton, false);
  if (damageFillImage) damageFillImage->SetFillAmount(1.0f);
}

void BuyGasUI::Refuel() {
  TweenToFull(fuelFillImage);
  if (engine::CarController* vehicle = engine::CarController::currentPlayerVehicle()) {
    vehicle->SetCanControl(true);
    vehicle->SetFuelTank(vehicle->fuelTankCapacity());
    vehicle->StartEngine();
  }
  refuelDone_ = true;
  SetInteractable(fuelButton, false);
  SetInteractable(freeFuelButton, false);
  if (fuelFillImage) fuelFillImage->SetFillAmount(1.0f);
}

void BuyGasUI::FreeDamage() {
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::damage), 1);
}

void BuyGasUI::FreeFuel() {
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::benzin), 1);
}

void BuyGasUI::GoToGarage() {
  // A copy: outside a frame the load happens at once and destroys this panel.
  const std::string scene = garageScene;
  engine::SceneManager::LoadScene(scene);
}

}  // namespace Korvane::UI
