#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_request.hpp"
#include "platform/ads/ad_types.hpp"
#include "platform/core/event.hpp"

namespace engine {

class AdNetwork;

/// An advert that covers the screen while it is shown, from the simulated
/// advertising network (AdNetwork). Held by the game through a shared
/// pointer; an advert the game drops gets no more events, except one on
/// screen, which the network keeps until it closes. Every event is raised
/// from the frame loop, never inside the call that caused it.
///
/// States: Idle → (LoadAd) Loading → Loaded or FailedToLoad; Loaded →
/// (Show) Showing → Closed. A shown advert is used up: it is not loaded
/// again, so it cannot be shown twice; load a new one.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  enum class State { Idle, Loading, Loaded, FailedToLoad, Showing, Closed };

  explicit FullScreenAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  /// Asks the network for an advert; ignored (logged) unless Idle.
  void LoadAd(const AdRequest& request);
  [[nodiscard]] bool IsLoaded() const { return state_ == State::Loaded; }
  /// Puts a loaded advert on screen; logged and ignored when it is not
  /// loaded or another advert is on screen.
  void Show();

  [[nodiscard]] State state() const { return state_; }
  [[nodiscard]] const std::string& adUnitId() const { return adUnitId_; }
  /// The request of the last load, if any.
  [[nodiscard]] const std::optional<AdRequest>& request() const { return request_; }
  [[nodiscard]] virtual bool rewarded() const = 0;

  Event<> OnAdLoaded;
  /// The network's reason.
  Event<const std::string&> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<> OnAdClosed;

 protected:
  friend class AdNetwork;
  /// The advert left the screen; `earned` only for a rewarded one watched to the end.
  virtual void Close(bool earned, const AdReward& reward);
  /// The viewer clicked the advert itself.
  virtual void Click() {}

 private:
  std::string adUnitId_;
  State state_ = State::Idle;
  std::optional<AdRequest> request_;
};

/// A full-screen advert that pays its viewer for watching it to the end.
/// Closing, the reward (when earned) is raised before OnAdClosed.
class RewardedAd final : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  [[nodiscard]] bool rewarded() const override { return true; }

  Event<const AdReward&> OnUserEarnedReward;

 protected:
  void Close(bool earned, const AdReward& reward) override;
};

/// A full-screen advert shown between screens.
class InterstitialAd final : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  [[nodiscard]] bool rewarded() const override { return false; }

  /// The viewer clicked the advert, which would leave the game for the
  /// advertiser (the simulation opens nothing).
  Event<> OnAdLeavingApplication;

 protected:
  void Click() override { OnAdLeavingApplication.Invoke(); }
};

}  // namespace engine
