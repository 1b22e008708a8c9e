#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_types.hpp"
#include "platform/ads/full_screen_ad.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"

namespace Korvane::Controllers {

/// The rewarded adverts of the game, one controller for the whole app: the
/// first one created wins and survives scene loads; a later one destroys its
/// own object at once. It initialises the advertising network, keeps four
/// rewarded-advert slots loaded (car, damage, fuel, level-continue; all for
/// the one rewarded unit id), reloads a slot each time its advert closes,
/// and hands an earned reward to the requester's callback once.
class AdsController : public engine::Component {
 public:
  /// Takes the reward the network reports; the grant itself is the callback's.
  using RewardCallback = std::function<void(const engine::AdReward&)>;

  /// The live controller, or nullptr.
  [[nodiscard]] static AdsController* Instance() { return instance_.get(); }

  /// Build configuration; the unit ids are empty unless set.
  std::string appId;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  [[nodiscard]] const std::string& AppId() const { return appId; }
  [[nodiscard]] const std::string& BannderAdUnitId() const { return bannerAdUnitId; }
  [[nodiscard]] const std::string& InterstitialAdUnitId() const { return interstitialAdUnitId; }
  [[nodiscard]] const std::string& RewardedAdUnitId() const { return rewardedAdUnitId; }

  /// The slots; each load puts a new advert object in its slot.
  std::shared_ptr<engine::RewardedAd> carRewardedAd;
  std::shared_ptr<engine::RewardedAd> damageRewardedAd;
  std::shared_ptr<engine::RewardedAd> fuelRewardedAd;
  std::shared_ptr<engine::RewardedAd> levelcontiuneAd;
  /// The callback of the request whose advert is on screen; empty when idle.
  RewardCallback rewardedAdCallback;

  /// The slot exists and its advert is loaded.
  [[nodiscard]] bool IsCarRewardedAdLoaded() const;
  [[nodiscard]] bool IsDamageRewardedAdLoaded() const;
  [[nodiscard]] bool IsFuelRewardedAdLoaded() const;

  /// Shows the slot's advert when it is loaded and remembers `callback` for
  /// its reward (replacing an earlier one); otherwise does nothing and the
  /// callback is never called. The damage and fuel slots serve the free
  /// services of the service panel.
  void ShowCarRewardedAd(RewardCallback callback);
  void ShowDamageRewardedAd(RewardCallback callback);
  void ShowFuelRewardedAd(RewardCallback callback);

  /// (Re)load one slot with a fresh advert object.
  void LoadCarRewardVideoAd();
  void LoadDamageRewardVideoAd();
  void LoadFuelRewardVideoAd();
  void levelcontiunevideoad();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  using ClosedHandler = void (AdsController::*)();
  void LoadSlot(std::shared_ptr<engine::RewardedAd>& slot, ClosedHandler closed);
  void ShowSlot(const std::shared_ptr<engine::RewardedAd>& slot, RewardCallback callback);

  void OnRewardedAdLoaded();
  void OnCarRewardedAdClosed();
  void OnDamageRewardedAdClosed();
  void OnFuelRewardedAdClosed();
  void OnLevelContiuneClosed();
  void OnUserEarnedReward(const engine::AdReward& reward);

  std::vector<engine::Connection> connections_;
  static inline engine::Ref<AdsController> instance_;
};

}  // namespace Korvane::Controllers
