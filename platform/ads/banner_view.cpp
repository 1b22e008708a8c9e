/*
 * Runs a banner from load request to removal. LoadAd schedules the result with the network, the
 * first success builds the strip, and later ones reuse it. Callbacks hold weak pointers, so the
 * banner must be owned by a shared_ptr for loads and clicks to reach it.
 */
#include "platform/ads/banner_view.hpp"

#include "platform/ads/ad_network.hpp"
#include "platform/ads/ad_overlay.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/selectable.hpp"

namespace engine {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  request_ = request;
  AdNetwork& network = AdNetwork::Current();
  const AdNetwork::LoadOutcome outcome = network.DrawLoad(adUnitId_);
  std::weak_ptr<BannerView> self = weak_from_this();
  network.Schedule(outcome.delaySeconds, [self, failure = outcome.failure] {
    const std::shared_ptr<BannerView> banner = self.lock();
    // The banner may have been dropped or destroyed while the load was pending.
    if (!banner || banner->destroyed_) return;
    if (failure) {
      // A failed load leaves an earlier strip and the loaded flag as they were.
      banner->OnAdFailedToLoad.Invoke(*failure);
    } else {
      banner->Loaded();
    }
  });
}

void BannerView::Loaded() {
  loaded_ = true;
  if (!strip_) {
    detail::BannerStrip strip = detail::BuildBannerStrip(size_, position_);
    strip_ = strip.root;
    std::weak_ptr<BannerView> self = weak_from_this();
    clicked_ = strip.button->onClick.Subscribe([self] {
      // The locked pointer keeps the banner alive while its click handlers run, even if one drops
      // the last owner.
      if (const std::shared_ptr<BannerView> banner = self.lock()) banner->Click();
    });
  }
  // Applies a Hide that came before the load finished, ahead of the event, so handlers see the
  // final visibility.
  strip_->SetActive(!hidden_);
  OnAdLoaded.Invoke();
}

void BannerView::Show() {
  hidden_ = false;
  if (GameObject* strip = strip_.get()) strip->SetActive(true);
}

void BannerView::Hide() {
  hidden_ = true;
  if (GameObject* strip = strip_.get()) strip->SetActive(false);
}

void BannerView::Destroy() {
  if (destroyed_) return;
  // Makes the destructor's call harmless after an explicit Destroy and silences loads still
  // pending.
  destroyed_ = true;
  clicked_.Disconnect();
  // At engine teardown the strip is gone already and its handle reads null.
  if (GameObject* strip = strip_.get(); strip && Engine::TryCurrent()) {
    Engine::Current().Destroy(*strip);
  }
  strip_.Reset();
}

bool BannerView::isVisible() const { return loaded_ && !hidden_ && !destroyed_ && strip_; }

void BannerView::Click() {
  if (destroyed_ || !loaded_) return;
  OnAdOpening.Invoke();
  OnAdLeavingApplication.Invoke();
  OnAdClosed.Invoke();
}

}  // namespace engine
