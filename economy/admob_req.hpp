#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_request.hpp"
#include "platform/ads/banner_view.hpp"
#include "platform/ads/full_screen_ad.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

/// The interstitial controller: keeps one interstitial loaded, shows it on
/// request and loads the next one at once; it can also place a banner at the
/// bottom of the screen. Callers find it with a search of the loaded scenes.
///
/// The first controller survives scene loads; a later one (the next load of
/// a scene that carries one) destroys its own object at once, so loads do not
/// pile up controllers that each keep an advert loading.
///
/// Log levels: a failed load is an error; showing with nothing loaded is a
/// warning (the next advert is requested at once); a load, a show and a close
/// are ordinary lines.
class AdmobReq : public engine::Component {
 public:
  /// Build configuration.
  std::string interstitialAdUnitId;
  std::string testDeviceId;
  /// The counter that reklamkontrol tests; nothing in the game changes it.
  int reklamsayi = 0;
  /// The current interstitial, replaced on every request.
  std::shared_ptr<engine::InterstitialAd> interstitial;
  /// The bottom banner, once requested.
  std::shared_ptr<engine::BannerView> bannerView;

  /// Raised by hidePanel, 3 seconds after an interstitial closed or failed
  /// to load: the hook for a scene's panel that waits on the advert.
  engine::Event<> panelHidden;

  /// Creates and loads a new interstitial.
  void RequestInterstitial();
  /// Shows the current interstitial if it is loaded, then requests the next.
  void ShowInterstitial();
  /// ShowInterstitial when `reklamsayi` is a multiple of 4.
  void reklamkontrol();
  /// Creates a bottom banner (removing an earlier one) and loads it.
  void RequestBanner();
  /// The request of both the interstitial and the bottom banner.
  [[nodiscard]] engine::AdRequest createAdRequest() const;
  void hidePanel();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosing();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosing();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  engine::Routine HidePanelLater();
  void Keep(engine::Connection connection);

  // Subscriptions of every advert still alive: a shown interstitial's events
  // still reach the handlers after `interstitial` was replaced.
  std::vector<engine::Connection> connections_;
  static inline engine::Ref<AdmobReq> first_;
};

/// Shows an interstitial when it starts, through the controller in the loaded scenes.
class AdmobGoster : public engine::Component {
 public:
  void Start() override;
};

/// Marks an object of the interstitial scene content; it has no behaviour.
class ReklamInterstitial : public engine::Component {};
