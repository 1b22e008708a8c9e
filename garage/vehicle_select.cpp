/*
 * Runs the garage stand on two pieces of state that move together: the displayed index and the
 * truck index in the preference store. Start and Browse write the stored index before they show a
 * truck, so the paint and upgrade screens work on the one in view. Trucks are made on their first
 * showing, then hidden and reused. Every change of ownership goes to the store and is followed by
 * ApplyRow, which brings the controls into line. SelectCar ends the visit by starting the scene
 * load as a coroutine.
 */
#include "garage/vehicle_select.hpp"

#include <cmath>
#include <string>

#include "economy/coin_controller.hpp"
#include "game/game_state.hpp"
#include "garage/first_run.hpp"
#include "garage/item_type.hpp"
#include "garage/part_selections.hpp"
#include "garage/t_money.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"

namespace Keys = Korvane::Utils::PrefKeys;
using Korvane::Controllers::CoinController;
using Korvane::Utils::PlayerPrefsUtil;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void StoreTruckID(int id) { engine::PlayerPrefs::SetInt(std::string(Keys::TruckID), id); }

}  // namespace

bool VehicleSelect::Owned(int index) {
  return engine::PlayerPrefs::GetInt(Keys::Truck(index)) == kOwned;
}

engine::GameObject* VehicleSelect::Displayed() const {
  const auto found = vehiclesDict.find(ID);
  return found == vehiclesDict.end() ? nullptr : found->second.get();
}

void VehicleSelect::Start() {
  tMoney = engine::Engine::Current().FindObjectOfType<T_Money>();
  // The same value that marks an owned truck serves here as the mark of a finished first run.
  if (engine::PlayerPrefs::GetInt(std::string(Keys::FirstRun2)) != kOwned) {
    garage::WriteFirstRunDefaults(startingScore);
    PlayerPrefsUtil::SetActiveLevel(0);
    PlayerPrefsUtil::SetGameMode(Korvane::Game::GameMode::Levels);
  }
  ID = 0;
  // The paint and upgrade screens act on the stored truck: it is the one on
  // display from the start, not one left stored by an earlier visit.
  StoreTruckID(ID);
  Show(ID);
  if (T_Money* wallet = tMoney.get()) wallet->UpdateDisplay();
  ShowPrice();
  if (Owned(ID)) {
    ApplyRow(false, false, false, true);
  } else {
    ApplyRow(true, true, std::nullopt, false);
  }
}

void VehicleSelect::NextCar() { Browse(+1, true); }

void VehicleSelect::PrevCar() { Browse(-1, false); }

void VehicleSelect::Browse(int step, bool freeWhenOwned) {
  const int next = ID + step;
  // The ends do not wrap: with three trucks, a step on from index 2 changes nothing, neither the
  // display nor the stored truck.
  if (next < 0 || next >= static_cast<int>(vehicles.size())) return;
  ID = next;
  StoreTruckID(ID);
  // Hides every truck made so far, which leaves Show to activate just the one wanted.
  for (const auto& [index, truck] : vehiclesDict) SetShown(truck, false);
  Show(ID);
  if (Owned(ID)) {
    ApplyRow(false, false, freeWhenOwned, true);
  } else {
    ApplyRow(true, true, std::nullopt, false);
  }
  ShowPrice();
}

// Reuses the truck made earlier for this index, or makes it from its template. An entry whose
// object is gone counts as not made and is replaced. Without a stand the truck is placed at the
// origin.
void VehicleSelect::Show(int index) {
  const engine::Vector3 position = point ? point->transform().position() : engine::Vector3{0.0f};
  const engine::Quaternion rotation = point ? point->transform().rotation() : engine::Quaternion{};
  if (const auto found = vehiclesDict.find(index); found != vehiclesDict.end() && found->second) {
    found->second->transform().SetPositionAndRotation(position, rotation);
    found->second->SetActive(true);
    return;
  }
  if (index < 0 || static_cast<std::size_t>(index) >= vehicles.size()) return;
  engine::GameObject* made =
      engine::Instantiate(vehicles[static_cast<std::size_t>(index)], position, rotation);
  if (made) vehiclesDict[index] = *made;
}

void VehicleSelect::ApplyRow(bool lock, bool buy, std::optional<bool> free, bool customize) {
  SetShown(Lock, lock);
  SetShown(Buy, buy);
  if (free) SetShown(Free, *free);
  SetShown(customizeMenu, customize);
}

void VehicleSelect::ShowPrice() {
  // A truck with no listed price leaves the label's former text in place.
  if (!vehiclePriceText || ID < 0 || static_cast<std::size_t>(ID) >= Values.size()) return;
  vehiclePriceText->SetText(std::to_string(Values[static_cast<std::size_t>(ID)]) + " $");
}

void VehicleSelect::BuyCar() {
  if (ID < 0 || static_cast<std::size_t>(ID) >= Values.size()) return;
  const int price = Values[static_cast<std::size_t>(ID)];
  CoinController* wallet = CoinController::Instance();
  // A balance equal to the price is enough here, unlike for upgrades: at a price of 500, 500 coins
  // buy the truck and 499 open the shop.
  if (!wallet || wallet->Coins() < price) {
    SetShown(Shop, true);
    return;
  }
  engine::PlayerPrefs::SetInt(Keys::Truck(ID), kOwned);
  wallet->GiveCoins(-price);
  ApplyRow(false, false, true, true);
}

void VehicleSelect::FreeCar() { engine::PlayerPrefs::SetInt(std::string(Keys::freecar), 1); }

void VehicleSelect::FreeCarOpen() {
  engine::PlayerPrefs::SetInt(Keys::Truck(ID), kOwned);
  ApplyRow(false, false, false, true);
}

void VehicleSelect::SelectCar() {
  if (!Owned(ID)) return;
  // Stored before the load begins, since the driving scene learns from this key which truck's
  // upgrades to apply.
  StoreTruckID(ID);
  SetShown(Loading, true);
  StartCoroutine(LoadLevelAsyncScene());
}

engine::Routine VehicleSelect::LoadLevelAsyncScene() {
  loading_ = engine::SceneManager::LoadSceneAsync(levelName);
  // This local copy shares ownership of the operation, so it stays valid across the suspensions
  // below whatever happens to the member. A null operation ends the routine at once.
  const std::shared_ptr<engine::AsyncOperation> operation = loading_;
  while (operation && !operation->isDone()) {
    const float progress = operation->progress();
    if (LoadingImage) LoadingImage->SetFillAmount(progress);
    if (LoadingText) {
      // Rounded up to a whole number: a progress of 0.421 reads "43 %".
      LoadingText->SetText(std::to_string(static_cast<int>(std::ceil(progress * 100.0f))) + " %");
    }
    // Hands control back once per frame; without it the loop would block the frame that the load
    // needs to advance.
    co_await engine::WaitForEndOfFrame();
  }
}

void VehicleSelect::OpenCustomizeMenu() {
  if (!Owned(ID)) return;
  SetShown(mainMenu, false);
  SetShown(customizeMenu, true);
  SetShown(selectButtons, false);
  // The rows' lock badges and ownership follow the truck now on display.
  for (PartSelection* row : engine::Engine::Current().FindObjectsOfType<PartSelection>(true)) {
    row->UpdateLocks();
  }
}

void VehicleSelect::GoToCustomize(engine::GameObject& object) {
  if (Owned(ID)) object.SetActive(false);
}
