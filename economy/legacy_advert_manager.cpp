/*
 * Runs three advert requests side by side, each a small state record paired with the advert object
 * it loads. A request method builds the object, subscribes to its events, marks the record Pending
 * and starts the load; an event or the time-out in Update then settles it as Ready or Failed. The
 * Show methods put a loaded advert up or start a new request, and closing a full-screen advert
 * requests its successor. A reward event adds coins to the stored total, saves it and then raises
 * rewardGranted.
 */
#include "economy/legacy_advert_manager.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "platform/ads/ad_network.hpp"
#include "platform/ads/ad_request.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/preference_store.hpp"

namespace {

constexpr const char* kName = "LegacyAdvertManager";

}  // namespace

void LegacyAdvertManager::Awake() {
  if (LegacyAdvertManager* first = instance_.get(); first && first != this) {
    engine::DestroyImmediate(gameObject());
    // This object has just been destroyed, so nothing may touch it after the call.
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
}

void LegacyAdvertManager::OnDestroy() {
  // A rejected duplicate also ends here; the test keeps it from clearing the first manager's
  // registration.
  if (instance_.get() == this) instance_.Reset();
  // The handlers capture this, so their connections are let go with the manager.
  connections_.clear();
  if (bannerView_) bannerView_->Destroy();
}

void LegacyAdvertManager::Start() {
  engine::AdNetwork& network = engine::AdNetwork::Current();
  // Another advert component may have initialised the shared network already. This has to come
  // before the requests below.
  if (!network.initialized()) network.Initialize(appId);
  RequestInterstitial();
  RequestRewardedVideo();
}

void LegacyAdvertManager::Update() {
  // Adverts load on real time, also while the game is paused.
  const float step = engine::Time::unscaledDeltaTime();
  for (Request* request : {&banner_, &interstitial_, &rewarded_}) {
    // Only Pending requests age. A load or failure event changes the state and so stops the clock.
    if (request->state != RequestState::Pending) continue;
    request->waited += step;
    if (request->waited >= requestTimeoutSeconds) TimeOut(*request);
  }
}

// Each new request brings several subscriptions, and closing an advert makes a new request, so
// without this pruning the list would grow for the whole run of the app.
void LegacyAdvertManager::Keep(engine::Connection connection) {
  // Subscriptions of dropped adverts have expired: forget them.
  std::erase_if(connections_, [](const engine::Connection& c) { return !c.connected(); });
  connections_.push_back(std::move(connection));
}

void LegacyAdvertManager::Begin(Request& request) {
  request.state = RequestState::Pending;
  request.waited = 0.0f;
}

void LegacyAdvertManager::Loaded(Request& request) {
  request.state = RequestState::Ready;
  engine::Debug::Log(fmt::format("{}: the {} is loaded", kName, request.what));
}

// Only the state changes here: the advert object stays, but since it is not loaded, the next Show
// call finds no pending request and makes a fresh one.
void LegacyAdvertManager::Failed(Request& request, const std::string& reason) {
  request.state = RequestState::Failed;
  engine::Debug::LogError(
      fmt::format("{}: the {} failed to load: {}", kName, request.what, reason));
}

// The record's address tells which advert belongs to it, so callers must pass one of the three
// members, not a copy.
void LegacyAdvertManager::TimeOut(Request& request) {
  request.state = RequestState::Failed;
  engine::Debug::LogWarning(
      fmt::format("{}: the {} request timed out after {} s and counts as failed", kName,
                  request.what, requestTimeoutSeconds));
  // Dropped adverts raise no more events: a late load cannot show or pay.
  if (&request == &banner_ && bannerView_) {
    // Code that called banner() may share the view, so releasing this pointer alone might not
    // remove it.
    bannerView_->Destroy();
    bannerView_.reset();
  } else if (&request == &interstitial_) {
    interstitialAd_.reset();
  } else if (&request == &rewarded_) {
    rewardedAd_.reset();
  }
}

void LegacyAdvertManager::RequestBanner() {
  if (bannerView_) bannerView_->Destroy();
  bannerView_ = std::make_shared<engine::BannerView>(bannerAdUnitId, engine::AdSize::SmartBanner(),
                                                     engine::AdPosition::Bottom);
  Keep(bannerView_->OnAdLoaded.Subscribe([this] { Loaded(banner_); }));
  Keep(bannerView_->OnAdFailedToLoad.Subscribe(
      [this](const std::string& reason) { Failed(banner_, reason); }));
  // The handlers are in place and the state is Pending before the load starts. If LoadAd reported
  // a result at once, a later Begin would overwrite Ready or Failed with Pending.
  Begin(banner_);
  bannerView_->LoadAd(engine::AdRequestBuilder().Build());
}

void LegacyAdvertManager::HideBanner() {
  if (bannerView_) bannerView_->Hide();
}

void LegacyAdvertManager::ShowBanner() {
  if (bannerView_) bannerView_->Show();
}

void LegacyAdvertManager::RequestInterstitial() {
  interstitialAd_ = std::make_shared<engine::InterstitialAd>(interstitialAdUnitId);
  Keep(interstitialAd_->OnAdLoaded.Subscribe([this] { Loaded(interstitial_); }));
  Keep(interstitialAd_->OnAdFailedToLoad.Subscribe(
      [this](const std::string& reason) { Failed(interstitial_, reason); }));
  // Closing an advert starts loading the next one, so the following Show call need not begin from
  // nothing.
  Keep(interstitialAd_->OnAdClosed.Subscribe([this] { RequestInterstitial(); }));
  Begin(interstitial_);
  interstitialAd_->LoadAd(engine::AdRequestBuilder().Build());
}

void LegacyAdvertManager::RequestRewardedVideo() {
  rewardedAd_ = std::make_shared<engine::RewardedAd>(rewardedAdUnitId);
  Keep(rewardedAd_->OnAdLoaded.Subscribe([this] { Loaded(rewarded_); }));
  Keep(rewardedAd_->OnAdFailedToLoad.Subscribe(
      [this](const std::string& reason) { Failed(rewarded_, reason); }));
  // Each advert object is shown once, so its one reward event pays once.
  Keep(rewardedAd_->OnUserEarnedReward.Subscribe(
      [this](const engine::AdReward& /*reward*/) { GrantReward(); }));
  Keep(rewardedAd_->OnAdClosed.Subscribe([this] { RequestRewardedVideo(); }));
  Begin(rewarded_);
  rewardedAd_->LoadAd(engine::AdRequestBuilder().Build());
}

bool LegacyAdvertManager::ShowInterstitial() {
  if (interstitialAd_ && interstitialAd_->IsLoaded()) {
    interstitialAd_->Show();
    // Show can be refused while another advert is on screen, so the advert's own state decides
    // whether it counts as shown.
    if (interstitialAd_->state() == engine::FullScreenAd::State::Showing) {
      interstitial_.state = RequestState::None;
      return true;
    }
    return false;  // another advert is on screen; this one stays loaded
  }
  // A pending request is left alone: replacing it would throw away its progress and restart its
  // time-out.
  if (interstitial_.state != RequestState::Pending) RequestInterstitial();
  return false;
}

bool LegacyAdvertManager::ShowRewardedVideo() {
  if (rewardedAd_ && rewardedAd_->IsLoaded()) {
    rewardedAd_->Show();
    if (rewardedAd_->state() == engine::FullScreenAd::State::Showing) {
      rewarded_.state = RequestState::None;
      return true;
    }
    return false;
  }
  if (rewarded_.state != RequestState::Pending) RequestRewardedVideo();
  return false;
}

void LegacyAdvertManager::GrantReward() {
  // A total near the int's top stays there rather than wrapping round.
  const int total = engine::PlayerPrefs::GetInt(walletKey);
  // The limit is tested by subtraction because total + kRewardCoins could itself overflow. With
  // 500 coins the last total that is added normally is 2147483147; from 2147483148 on, the result
  // is 2147483647.
  engine::PlayerPrefs::SetInt(walletKey, total > std::numeric_limits<int>::max() - kRewardCoins
                                             ? std::numeric_limits<int>::max()
                                             : total + kRewardCoins);
  if (const engine::SaveResult saved = engine::PlayerPrefs::Save(); saved) {
    engine::Debug::Log(fmt::format("{}: the rewarded video was watched; {} coins added to \"{}\"",
                                   kName, kRewardCoins, walletKey));
  } else {
    engine::Debug::LogError(
        fmt::format("{}: {} coins were added to \"{}\" but could not be saved: {}", kName,
                    kRewardCoins, walletKey, saved.message()));
  }
  // Raised last, so listeners that read the stored total already see the new coins.
  rewardGranted.Invoke();
}
