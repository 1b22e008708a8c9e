#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_request.hpp"
#include "platform/ads/ad_types.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"

namespace engine {

class GameObject;

/// A strip advert at the top or bottom of the screen, from the simulated
/// advertising network. It shows once loaded (unless hidden) and stays until
/// it is destroyed: by Destroy, or when its last owner drops it. Events are
/// raised from the frame loop.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  /// Asks the network for an advert; a later load replaces the shown one.
  void LoadAd(const AdRequest& request);
  /// Shows or hides the strip; a hidden banner that loads stays hidden.
  void Show();
  void Hide();
  /// Removes the strip; the banner raises no more events.
  void Destroy();

  [[nodiscard]] bool isLoaded() const { return loaded_; }
  /// Loaded, not hidden and not destroyed: the strip is on screen.
  [[nodiscard]] bool isVisible() const;
  [[nodiscard]] bool destroyed() const { return destroyed_; }
  [[nodiscard]] const std::string& adUnitId() const { return adUnitId_; }
  [[nodiscard]] AdSize size() const { return size_; }
  [[nodiscard]] AdPosition position() const { return position_; }
  [[nodiscard]] const std::optional<AdRequest>& request() const { return request_; }
  /// The strip's object while it is on screen or hidden, else null.
  [[nodiscard]] GameObject* strip() const { return strip_.get(); }

  Event<> OnAdLoaded;
  Event<const std::string&> OnAdFailedToLoad;
  /// A click opens the advertiser's page (the simulation opens nothing)
  /// and returns: opening, leaving-application and closed, in that order.
  Event<> OnAdOpening;
  Event<> OnAdClosed;
  Event<> OnAdLeavingApplication;

  /// The viewer clicks the strip (its button does this).
  void Click();

 private:
  void Loaded();

  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  std::optional<AdRequest> request_;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  Ref<GameObject> strip_;
  Connection clicked_;
};

}  // namespace engine
