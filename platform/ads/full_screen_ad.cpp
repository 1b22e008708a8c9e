/*
 * Takes a full-screen advert through a one-way life: idle, loading, loaded or failed, showing,
 * closed. Load results and the opening event arrive through the network's schedule, while the
 * network calls Close directly. The advert must be owned by a shared_ptr, since Show hands a share
 * of it to the network.
 */
#include "platform/ads/full_screen_ad.hpp"

#include "platform/ads/ad_network.hpp"
#include "platform/core/debug_log.hpp"

namespace engine {

void FullScreenAd::LoadAd(const AdRequest& request) {
  if (state_ != State::Idle) {
    Debug::LogWarning("An advert loads only once; make a new one for advert unit '" + adUnitId_ +
                      "'");
    return;
  }
  state_ = State::Loading;
  request_ = request;
  AdNetwork& network = AdNetwork::Current();
  const AdNetwork::LoadOutcome outcome = network.DrawLoad(adUnitId_);
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  network.Schedule(outcome.delaySeconds, [self, failure = outcome.failure] {
    const std::shared_ptr<FullScreenAd> ad = self.lock();
    // A pending load does not keep the advert alive; once dropped, it raises nothing.
    if (!ad) return;
    if (failure) {
      ad->state_ = State::FailedToLoad;
      ad->OnAdFailedToLoad.Invoke(*failure);
    } else {
      ad->state_ = State::Loaded;
      ad->OnAdLoaded.Invoke();
    }
  });
}

void FullScreenAd::Show() {
  if (state_ != State::Loaded) {
    Debug::LogWarning("The advert of unit '" + adUnitId_ + "' is not loaded and is not shown");
    return;
  }
  AdNetwork& network = AdNetwork::Current();
  // When the network refuses, the state stays Loaded and Show can be tried again later.
  if (!network.Open(shared_from_this())) return;
  state_ = State::Showing;
  std::weak_ptr<FullScreenAd> self = weak_from_this();
  // The zero delay raises the opening event from a network step, after Show has returned.
  network.Schedule(0.0f, [self] {
    if (const std::shared_ptr<FullScreenAd> ad = self.lock()) ad->OnAdOpening.Invoke();
  });
}

void FullScreenAd::Close(bool /*earned*/, const AdReward& /*reward*/) {
  state_ = State::Closed;
  OnAdClosed.Invoke();
}

void RewardedAd::Close(bool earned, const AdReward& reward) {
  // The reward is reported before the closed event, so a closed handler can already rely on it.
  if (earned) OnUserEarnedReward.Invoke(reward);
  FullScreenAd::Close(earned, reward);
}

}  // namespace engine
