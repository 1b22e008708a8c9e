/*
 * Sells truck upgrades in the garage and applies them to the driven truck. The two halves meet in
 * the preference store: the screen saves a level under a kind's word plus the truck index, and the
 * loader reads the same key in a driving scene to pick a value from its lists. The three public
 * upgrade methods differ only in what they hand to Upgrade. LoadUpgrade has to run after the
 * stored truck changes, because Upgrade raises the level fields it filled and saves them under the
 * truck stored at that moment.
 */
#include "garage/upgrades.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "driving/vehicle_controller_2017.hpp"
#include "garage/item_type.hpp"
#include "garage/t_money.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "save/pref_keys.hpp"

namespace Keys = Korvane::Utils::PrefKeys;

namespace {

int StoredTruck() { return engine::PlayerPrefs::GetInt(std::string(Keys::TruckID)); }

// Shared by the screen and the loader, so both must keep using it: a change of format here would
// orphan the levels already saved.
std::string LevelKey(std::string_view word, int truck) {
  return std::string(word) + std::to_string(truck);
}

void Flip(engine::GameObject& object) { object.SetActive(!object.activeSelf()); }

void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
  if (label) label->SetText(std::move(text));
}

}  // namespace

// The level is the index of the next price. With prices {100, 250}, level 1 gives "250 $" and
// level 2 gives "Completed", as does level 10 however long the list is.
std::string UpgradeSystem::PriceLabel(int level, const std::vector<std::int32_t>& prices) {
  if (level >= kCompletedLevel || level < 0 || static_cast<std::size_t>(level) >= prices.size()) {
    return "Completed";
  }
  return std::to_string(prices[static_cast<std::size_t>(level)]) + " $";
}

void UpgradeSystem::Start() {
  // The wallet is looked up first because LoadUpgrade refreshes its display.
  tMoney = engine::Engine::Current().FindObjectOfType<T_Money>();
  LoadUpgrade();
}

void UpgradeSystem::ShowLevel(int level, const engine::Ref<engine::Text>& levelText) const {
  SetLabel(levelText, fmt::format("{} /{}", level, maxUpgradeLevel));
}

void UpgradeSystem::LoadUpgrade() {
  const int truck = StoredTruck();
  tEngine = engine::PlayerPrefs::GetInt(LevelKey(Keys::Words::Engine, truck));
  tSpeed = engine::PlayerPrefs::GetInt(LevelKey(Keys::Words::Speed, truck));
  tBrake = engine::PlayerPrefs::GetInt(LevelKey(Keys::Words::Brake, truck));
  ShowLevel(tEngine, EngineTXT);
  ShowLevel(tSpeed, SpeedTXT);
  ShowLevel(tBrake, BrakeTXT);
  if (T_Money* wallet = tMoney.get()) wallet->UpdateDisplay();
  SetLabel(enginePriceText, PriceLabel(tEngine, enginePrice));
  SetLabel(speedPriceText, PriceLabel(tSpeed, speedPrice));
  SetLabel(brakePriceText, PriceLabel(tBrake, brakePrice));
}

void UpgradeSystem::EngineUpgrade() {
  Upgrade(tEngine, Keys::Words::Engine, enginePrice, EngineTXT, enginePriceText);
}

void UpgradeSystem::SpeedUpgrade() {
  Upgrade(tSpeed, Keys::Words::Speed, speedPrice, SpeedTXT, speedPriceText);
}

void UpgradeSystem::BrakeUpgrade() {
  Upgrade(tBrake, Keys::Words::Brake, brakePrice, BrakeTXT, brakePriceText);
}

// `level` refers to one of the three level fields, so raising it here also changes what the next
// purchase starts from.
void UpgradeSystem::Upgrade(std::int32_t& level, std::string_view word,
                            const std::vector<std::int32_t>& prices,
                            const engine::Ref<engine::Text>& levelText,
                            const engine::Ref<engine::Text>& priceText) {
  // Leaves before the price lookup: with ten prices and a maximum of 10, a full level 10 has no
  // entry and would otherwise be logged as an error.
  if (level >= maxUpgradeLevel) return;
  T_Money* wallet = tMoney.get();
  if (level < 0 || static_cast<std::size_t>(level) >= prices.size() || !wallet) {
    engine::Debug::LogError(fmt::format("No {} upgrade price or wallet for level {}", word, level));
    return;
  }
  const int price = prices[static_cast<std::size_t>(level)];
  // The check is against the balance the payment comes from.
  if (wallet->GetMoney() > price) {
    wallet->SetMoney(-price);
    level += 1;
    engine::PlayerPrefs::SetInt(LevelKey(word, StoredTruck()), level);
    wallet->UpdateDisplay();
    ShowLevel(level, levelText);
    // The level is already raised, so this shows the price of the following step.
    SetLabel(priceText, PriceLabel(level, prices));
    if (boxSound) boxSound->Play();
  } else if (Shop) {
    Shop->SetActive(true);
  }
}

void UpgradeSystem::ToggleUpgradeMenu(engine::GameObject& object) {
  if (VehicleSelect::Owned(StoredTruck())) Flip(object);
}

void UpgradeSystem::OpenUpgrade() {
  const VehicleSelect* garage = engine::Engine::Current().FindObjectOfType<VehicleSelect>();
  if (!garage || !VehicleSelect::Owned(garage->ID)) return;
  if (upgradeMenu) Flip(*upgradeMenu);
  if (controlls) Flip(*controlls);
  // The levels are read again because the truck may have been changed since Start or the last
  // opening.
  LoadUpgrade();
}

namespace {

float AtLevel(const std::vector<float>& values, std::string_view word, int truck, float current) {
  const int stored = engine::PlayerPrefs::GetInt(LevelKey(word, truck));
  // Has to come before the clamp: an empty list makes `last` -1, and std::clamp with its upper
  // bound below its lower one is undefined. The caller's value is then kept.
  if (values.empty()) return current;
  const int last = static_cast<int>(values.size()) - 1;
  // With 11 values, a stored 12 becomes 10 and a stored -1 becomes 0, both with the warning below.
  const int level = std::clamp(stored, 0, last);
  if (level != stored) {
    engine::Debug::LogWarning(
        fmt::format("Stored {} upgrade level {} of truck {} is outside 0 to {}; using {}", word,
                    stored, truck, last, level));
  }
  return values[static_cast<std::size_t>(level)];
}

}  // namespace

void UpgradeLoader::Start() {
  const std::string& scene = engine::SceneManager::ActiveSceneName();
  // A substring match, so any scene whose name contains one of these words, in this exact case, is
  // skipped.
  if (scene.find("Garage") != std::string::npos || scene.find("Menu") != std::string::npos) return;
  truck = GetComponent<VehicleController2017>();
  VehicleController2017* controller = truck.get();
  if (!controller) return;
  const int t = StoredTruck();
  controller->enginePower = AtLevel(enginePower, Keys::Words::Engine, t, controller->enginePower);
  controller->maxSpeed = AtLevel(maxSpeed, Keys::Words::Speed, t, controller->maxSpeed);
  controller->brakePower = AtLevel(brakeUpgrade, Keys::Words::Brake, t, controller->brakePower);
}
