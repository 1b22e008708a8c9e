#include "economy/garage_rewarded_manager.hpp"

#include "economy/ads_controller.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/saturating_add.hpp"

void GarageRewardedManager::Start() { closePanel(); }

void GarageRewardedManager::openPanel() {
  if (videoPanel) videoPanel->SetActive(true);
}

void GarageRewardedManager::closePanel() {
  if (videoPanel) videoPanel->SetActive(false);
}

void GarageRewardedManager::ShowRewardedAd() {
  auto* ads = Korvane::Controllers::AdsController::Instance();
  if (!ads) return;
  // The advert outlives a scene load: a watched advert pays even when the
  // panel is gone by then.
  engine::Ref<GarageRewardedManager> self = *this;
  ads->ShowCarRewardedAd([self, key = totalMoneyKey](const engine::AdReward& /*reward*/) {
    if (GarageRewardedManager* manager = self.get()) {
      manager->GiveCoin();
    } else {
      Grant(key);
    }
  });
}

void GarageRewardedManager::GiveCoin() {
  Grant(totalMoneyKey);
  closePanel();
}

void GarageRewardedManager::Grant(const std::string& key) {
  engine::PlayerPrefs::SetInt(
      key, Korvane::Utils::SaturatingAdd(engine::PlayerPrefs::GetInt(key), kGrant));
}
