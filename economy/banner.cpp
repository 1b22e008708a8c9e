/*
 * Loads one banner when the component starts and ties its visibility to enabling and disabling.
 * Until showBannerAd has run there is no view, so the callbacks test for one first.
 */
#include "economy/banner.hpp"

#include "platform/ads/ad_request.hpp"

void banner::Start() { showBannerAd(); }

void banner::showBannerAd() {
  const engine::AdRequest request = engine::AdRequestBuilder()
                                        .AddTestDevice(engine::AdRequest::kTestDeviceSimulator)
                                        .AddTestDevice(testDeviceId)
                                        .Build();
  // Holders of view() may keep the old object alive, so it is destroyed explicitly.
  if (view_) view_->Destroy();
  view_ = std::make_shared<engine::BannerView>(bannerAdUnitId, engine::AdSize::Banner(),
                                               engine::AdPosition::Top);
  view_->LoadAd(request);
}

void banner::OnEnable() {
  if (view_) view_->Show();
}

void banner::OnDisable() {
  if (view_) view_->Hide();
}

void banner::OnDestroy() {
  if (view_) view_->Destroy();
}
