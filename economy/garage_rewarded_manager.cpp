#include "economy/garage_rewarded_manager.hpp"

#include "economy/ads_controller.hpp"
#include "garage/t_money.hpp"
#include "platform/core/engine.hpp"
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
  // The garage wallet pays from its balance in memory: the grant goes there
  // too, or the wallet's next payment would store its old balance over it.
  if (T_Money* wallet = engine::FindObjectOfType<T_Money>()) {
    wallet->ChangeMoney(kGrant);
    return;
  }
  engine::PlayerPrefs::SetInt(
      key, Korvane::Utils::SaturatingAdd(engine::PlayerPrefs::GetInt(key), kGrant));
}
