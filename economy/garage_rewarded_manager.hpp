#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "save/pref_keys.hpp"

/// The garage's advert offer panel: watching the rewarded advert grants 200
/// units of garage money. The grant goes to the garage wallet (T_Money) of
/// the running scene, which stores it; without one, to the plain total
/// stored under `totalMoneyKey`.
class GarageRewardedManager : public engine::Component {
 public:
  /// The grant of one watched advert.
  static constexpr int kGrant = 200;

  /// The offer panel; hidden when the component starts.
  engine::Ref<engine::GameObject> videoPanel;
  /// The garage wallet's key of its stored total.
  std::string totalMoneyKey{Korvane::Utils::PrefKeys::Coins};

  void openPanel();
  void closePanel();
  /// Plays the car slot's rewarded advert; watched to the end, it runs
  /// GiveCoin. Nothing happens when no advert is loaded.
  void ShowRewardedAd();
  /// Adds 200 to the garage wallet (or the stored total), then closes the panel.
  void GiveCoin();

  void Start() override;

 private:
  static void Grant(const std::string& key);
};
