/*
 * Lends rewarded adverts to callers and pays each reward through one shared callback. A load fills
 * a slot and binds the advert's close event to the handler that refills the same slot, so the
 * cycle runs without the callers. ShowSlot stores the callback once the advert is on screen, and
 * OnUserEarnedReward takes it out and calls it. One callback for several slots relies on the
 * network showing one advert at a time.
 */
#include "economy/ads_controller.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "platform/ads/ad_network.hpp"
#include "platform/ads/ad_request.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/text/number_format.hpp"

namespace Korvane::Controllers {
namespace {

// An empty slot counts as not loaded, so a query before Start gives false.
bool Loaded(const std::shared_ptr<engine::RewardedAd>& slot) { return slot && slot->IsLoaded(); }

/// The default text form of a double: up to 15 significant digits, no
/// trailing zeros, the culture's decimal separator (10 -> "10", 2.5 -> "2.5").
std::string AmountText(double amount) {
  std::string text = fmt::format("{:.15g}", amount);
  // fmt writes a point here whatever the culture; with a decimal comma, 2.5 becomes 2,5.
  std::replace(text.begin(), text.end(), '.',
               engine::NumberFormat::CurrentCulture().decimalSeparator);
  return text;
}

}  // namespace

void AdsController::Awake() {
  if (AdsController* first = instance_.get(); first && first != this) {
    // The duplicate leaves before touching instance_, so Instance keeps returning the first
    // controller.
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
}

void AdsController::OnDestroy() {
  // Runs for a destroyed duplicate too, which must not unregister the live controller.
  if (instance_.get() == this) instance_.Reset();
  connections_.clear();
}

void AdsController::Start() {
  // The network is set up before the first load request goes out.
  engine::AdNetwork::Current().Initialize(appId);
  LoadCarRewardVideoAd();
  LoadDamageRewardVideoAd();
  LoadFuelRewardVideoAd();
  levelcontiunevideoad();
}

bool AdsController::IsCarRewardedAdLoaded() const { return Loaded(carRewardedAd); }
bool AdsController::IsDamageRewardedAdLoaded() const { return Loaded(damageRewardedAd); }
bool AdsController::IsFuelRewardedAdLoaded() const { return Loaded(fuelRewardedAd); }

void AdsController::ShowCarRewardedAd(RewardCallback callback) {
  ShowSlot(carRewardedAd, std::move(callback));
}
void AdsController::ShowDamageRewardedAd(RewardCallback callback) {
  ShowSlot(damageRewardedAd, std::move(callback));
}
void AdsController::ShowFuelRewardedAd(RewardCallback callback) {
  ShowSlot(fuelRewardedAd, std::move(callback));
}

void AdsController::ShowSlot(const std::shared_ptr<engine::RewardedAd>& slot,
                             RewardCallback callback) {
  // An unloaded slot drops the new callback and keeps a pending one.
  if (!Loaded(slot)) return;
  slot->Show();
  // Only an advert that went on screen may pay: one the network refused
  // (another advert showing) must not leave its callback for another's reward.
  if (slot->state() == engine::FullScreenAd::State::Showing) {
    rewardedAdCallback = std::move(callback);
  }
}

void AdsController::LoadCarRewardVideoAd() {
  LoadSlot(carRewardedAd, &AdsController::OnCarRewardedAdClosed);
}
void AdsController::LoadDamageRewardVideoAd() {
  LoadSlot(damageRewardedAd, &AdsController::OnDamageRewardedAdClosed);
}
void AdsController::LoadFuelRewardVideoAd() {
  LoadSlot(fuelRewardedAd, &AdsController::OnFuelRewardedAdClosed);
}
void AdsController::levelcontiunevideoad() {
  LoadSlot(levelcontiuneAd, &AdsController::OnLevelContiuneClosed);
}

// Takes the slot by reference, so the new advert lands in the member itself, together with the
// handler that reloads it: carRewardedAd goes with OnCarRewardedAdClosed, which calls
// LoadCarRewardVideoAd. A mismatched pair would refill another slot and leave this one holding its
// spent advert.
void AdsController::LoadSlot(std::shared_ptr<engine::RewardedAd>& slot, ClosedHandler closed) {
  // Subscriptions of dropped adverts have expired: forget them.
  std::erase_if(connections_, [](const engine::Connection& c) { return !c.connected(); });
  slot = std::make_shared<engine::RewardedAd>(rewardedAdUnitId);
  connections_.push_back(slot->OnAdLoaded.Subscribe([this] { OnRewardedAdLoaded(); }));
  // closed is captured by value because the parameter is gone by the time the advert closes.
  connections_.push_back(slot->OnAdClosed.Subscribe([this, closed] { (this->*closed)(); }));
  connections_.push_back(slot->OnUserEarnedReward.Subscribe(
      [this](const engine::AdReward& reward) { OnUserEarnedReward(reward); }));
  slot->LoadAd(engine::AdRequestBuilder().Build());
}

void AdsController::OnRewardedAdLoaded() {
  engine::Debug::Log("OnRewardedAdLoaded event received");
}

void AdsController::OnCarRewardedAdClosed() {
  // Reloading leaves rewardedAdCallback alone, so a close by itself neither pays nor cancels a
  // request.
  LoadCarRewardVideoAd();
  engine::Debug::Log("OnRewardedAdClosed event received");
}

void AdsController::OnDamageRewardedAdClosed() {
  LoadDamageRewardVideoAd();
  engine::Debug::Log("OnRewardedAdClosed event received");
}

void AdsController::OnFuelRewardedAdClosed() {
  LoadFuelRewardVideoAd();
  engine::Debug::Log("OnRewardedAdClosed event received");
}

void AdsController::OnLevelContiuneClosed() {
  levelcontiunevideoad();
  engine::Debug::Log("OnRewardedAdClosed event received");
}

void AdsController::OnUserEarnedReward(const engine::AdReward& reward) {
  // Taken out before the call: the request is over whatever the callback does,
  // so one request pays once even if the callback starts another.
  if (RewardCallback callback = std::exchange(rewardedAdCallback, nullptr)) callback(reward);
  // Logged for a reward with no callback waiting as well.
  engine::Debug::Log("OnRewardedAdRewarded event received for " + AmountText(reward.amount) + " " +
                     reward.type);
}

}  // namespace Korvane::Controllers
