#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/banner_view.hpp"
#include "platform/ads/full_screen_ad.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"
#include "save/pref_keys.hpp"

/// The older, self-contained advert component: banner, interstitial and
/// rewarded video on the simulated network, each request with a time-out.
/// One for the whole app: the first one created wins and survives scene
/// loads; a later one destroys its own object at once (as AdsController).
///
/// A request that has not loaded `requestTimeoutSeconds` of real time after
/// it was made counts as failed (logged): its advert is dropped, so a late
/// load shows nothing; the next Show requests again. A watched rewarded video
/// adds kRewardCoins to the garage wallet (the plain key "Coins") once and
/// saves the store at once. It shows a full-screen advert only when the
/// network has none on screen, so it never doubles up with another manager.
///
/// Beside the newer controllers (AdsController for rewarded adverts, AdmobReq
/// and banner for the others) it is a separate, older path: Day_Scene builds
/// it and wires only its rewarded video, to the failure screen's garage-money
/// button; its banner and interstitial are there for screens that carry none
/// of the newer controllers. Each button calls one manager.
class LegacyAdvertManager : public engine::Component {
 public:
  static constexpr int kRewardCoins = 500;

  /// Where each kind of advert stands.
  enum class RequestState { None, Pending, Ready, Failed };

  /// The live manager, or nullptr.
  [[nodiscard]] static LegacyAdvertManager* Instance() { return instance_.get(); }

  /// Build configuration; a unit id left empty makes its loads fail.
  std::string appId;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  /// Seconds of real time a request may take before it counts as failed.
  float requestTimeoutSeconds = 8.0f;
  /// The garage wallet's stored total.
  std::string walletKey{Korvane::Utils::PrefKeys::Coins};

  /// Requests a banner at the bottom of the screen (replacing an earlier one);
  /// it shows once loaded.
  void RequestBanner();
  void HideBanner();
  void ShowBanner();
  void RequestInterstitial();
  void RequestRewardedVideo();
  /// Puts the loaded advert on screen and returns true; otherwise (not
  /// loaded, or another advert on screen) requests one if none is pending
  /// and returns false.
  bool ShowInterstitial();
  bool ShowRewardedVideo();

  [[nodiscard]] RequestState bannerState() const { return banner_.state; }
  [[nodiscard]] RequestState interstitialState() const { return interstitial_.state; }
  [[nodiscard]] RequestState rewardedState() const { return rewarded_.state; }
  [[nodiscard]] const std::shared_ptr<engine::BannerView>& banner() const { return bannerView_; }

  /// Raised after a watched rewarded video's coins were added (and saved, or
  /// the save's failure logged).
  engine::Event<> rewardGranted;

  void Awake() override;
  /// Initialises the network and requests the interstitial and the rewarded video.
  void Start() override;
  /// Counts the pending requests' real time against the time-out.
  void Update() override;
  void OnDestroy() override;

 private:
  struct Request {
    const char* what;
    RequestState state = RequestState::None;
    float waited = 0.0f;
  };

  void Begin(Request& request);
  void Loaded(Request& request);
  void Failed(Request& request, const std::string& reason);
  void TimeOut(Request& request);
  void GrantReward();
  void Keep(engine::Connection connection);

  Request banner_{"banner"};
  Request interstitial_{"interstitial"};
  Request rewarded_{"rewarded video"};
  std::shared_ptr<engine::BannerView> bannerView_;
  std::shared_ptr<engine::InterstitialAd> interstitialAd_;
  std::shared_ptr<engine::RewardedAd> rewardedAd_;
  std::vector<engine::Connection> connections_;
  static inline engine::Ref<LegacyAdvertManager> instance_;
};
