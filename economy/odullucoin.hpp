#pragma once

#include "economy/ads_controller.hpp"
#include "platform/core/component.hpp"

/// The coin-advert button's handler: watching the car slot's rewarded
/// advert to the end pays 300 coins into the scene's wallet.
class odullucoin : public engine::Component {
 public:
  /// Plays the rewarded advert when one is loaded; otherwise nothing happens.
  void reklamacs();
  /// Pays the 300 coins directly, without an advert.
  void odulver();

 private:
  /// Made once and reused for every request. It reaches the wallet of the
  /// scene that is running when the reward comes, so it holds nothing of
  /// this component, which may be gone by then.
  Korvane::Controllers::AdsController::RewardCallback reward_ =
      [](const engine::AdReward& /*reward*/) { odullucoinGrant(); };
  static void odullucoinGrant();
};
