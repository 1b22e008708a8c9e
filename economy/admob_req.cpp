/*
 * Cycles interstitial adverts: each show attempt is followed by a request for a new one, and a
 * closed advert or a failed load leads after a delay to panelHidden. A request builds a new advert
 * object, subscribes the handlers through Keep and then starts the load. The handlers log what
 * happened; those for a failed and a closed interstitial also start HidePanelLater. AdmobGoster
 * triggers a show from a scene.
 */
#include "economy/admob_req.hpp"

#include <algorithm>

#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

using engine::Debug;

// hidePanel runs this long after an interstitial closed or failed to load.
constexpr float kHidePanelDelay = 3.0f;

}  // namespace

void AdmobReq::Awake() {
  if (AdmobReq* first = first_.get(); first && first != this) {
    // The duplicate leaves before first_ is written, so the surviving controller stays registered.
    engine::DestroyImmediate(gameObject());
    return;
  }
  first_ = this;
}

void AdmobReq::Start() {
  engine::DontDestroyOnLoad(gameObject());
  RequestInterstitial();
}

void AdmobReq::OnDestroy() {
  // A destroyed duplicate must not clear the entry of the controller that survived.
  if (first_.get() == this) first_.Reset();
  // The subscribed handlers capture this, so their connections are given up with the controller.
  connections_.clear();
}

void AdmobReq::Keep(engine::Connection connection) {
  connections_.push_back(std::move(connection));
}

engine::AdRequest AdmobReq::createAdRequest() const {
  return engine::AdRequestBuilder()
      .AddKeyword("game")
      .SetGender(engine::AdGender::Male)
      .SetBirthday({1985, 1, 1})
      .TagForChildDirectedTreatment(false)
      .AddExtra("color_bg", "9B30FF")
      .AddTestDevice(engine::AdRequest::kTestDeviceSimulator)
      .AddTestDevice(testDeviceId)
      .Build();
}

void AdmobReq::RequestInterstitial() {
  // Dead entries are dropped first; otherwise the list would grow by six with each request.
  std::erase_if(connections_, [](const engine::Connection& c) { return !c.connected(); });
  interstitial = std::make_shared<engine::InterstitialAd>(interstitialAdUnitId);
  engine::InterstitialAd& ad = *interstitial;
  Keep(ad.OnAdLoaded.Subscribe([this] { HandleInterstitialLoaded(); }));
  Keep(ad.OnAdFailedToLoad.Subscribe(
      [this](const std::string& message) { HandleInterstitialFailedToLoad(message); }));
  Keep(ad.OnAdOpening.Subscribe([this] { HandleInterstitialOpened(); }));
  // One close event feeds two handlers; only HandleInterstitialClosed starts the panel delay, so a
  // close raises panelHidden once.
  Keep(ad.OnAdClosed.Subscribe([this] { HandleInterstitialClosing(); }));
  Keep(ad.OnAdClosed.Subscribe([this] { HandleInterstitialClosed(); }));
  Keep(ad.OnAdLeavingApplication.Subscribe([this] { HandleInterstitialLeftApplication(); }));
  // Loading starts after the subscriptions, so no result can arrive unheard.
  ad.LoadAd(createAdRequest());
}

void AdmobReq::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    // The network refuses while another advert is on screen (and says so):
    // the success line is only for an advert that went on screen.
    if (interstitial->state() == engine::FullScreenAd::State::Showing) {
      Debug::Log("yüklenmiş gösteriliyor demmekki sorun yok ");
    }
  } else {
    // Not an error: the next advert is requested at once.
    Debug::LogWarning("yüklenmemiş");
  }
  // Comes last because it replaces interstitial: requested any earlier, Show would meet an advert
  // whose load had just begun.
  RequestInterstitial();
}

void AdmobReq::reklamkontrol() {
  // A count of 0 passes too, as do 4 and 8, while 1 to 3 show nothing.
  if (reklamsayi % 4 == 0) ShowInterstitial();
}

void AdmobReq::RequestBanner() {
  // Replaced, not piled up: the earlier strip leaves the screen.
  if (bannerView) bannerView->Destroy();
  std::erase_if(connections_, [](const engine::Connection& c) { return !c.connected(); });
  bannerView = std::make_shared<engine::BannerView>("", engine::AdSize::SmartBanner(),
                                                    engine::AdPosition::Bottom);
  engine::BannerView& view = *bannerView;
  Keep(view.OnAdLoaded.Subscribe([this] { HandleAdLoaded(); }));
  Keep(view.OnAdFailedToLoad.Subscribe(
      [this](const std::string& message) { HandleAdFailedToLoad(message); }));
  Keep(view.OnAdOpening.Subscribe([this] { HandleAdOpened(); }));
  Keep(view.OnAdClosed.Subscribe([this] { HandleAdClosing(); }));
  Keep(view.OnAdClosed.Subscribe([this] { HandleAdClosed(); }));
  Keep(view.OnAdLeavingApplication.Subscribe([this] { HandleAdLeftApplication(); }));
  view.LoadAd(createAdRequest());
}

void AdmobReq::hidePanel() { panelHidden.Invoke(); }

// Being a routine, it lets the handler return at once; each close or failure starts a wait of its
// own.
engine::Routine AdmobReq::HidePanelLater() {
  co_await engine::WaitForSeconds(kHidePanelDelay);
  hidePanel();
}

void AdmobReq::HandleAdLoaded() { Debug::Log("HandleAdLoaded event received."); }

void AdmobReq::HandleAdFailedToLoad(const std::string& message) {
  Debug::Log("HandleFailedToReceiveAd event received with message: " + message);
}

void AdmobReq::HandleAdOpened() { Debug::Log("HandleAdOpened event received"); }
void AdmobReq::HandleAdClosing() { Debug::Log("HandleAdClosing event received"); }
void AdmobReq::HandleAdClosed() { Debug::Log("HandleAdClosed event received"); }
void AdmobReq::HandleAdLeftApplication() { Debug::Log("HandleAdLeftApplication event received"); }

// Successes and a normal close go to the ordinary log; only a failure is an error.
void AdmobReq::HandleInterstitialLoaded() { Debug::Log("Rekalm gösterimi  loading işlemitamam"); }

void AdmobReq::HandleInterstitialFailedToLoad(const std::string& message) {
  Debug::Log("HandleInterstitialFailedToLoad event received with message: " + message);
  Debug::LogError("Rekalm gösterimi hatası");
  // There is no retry here: the next load comes with the next RequestInterstitial or
  // ShowInterstitial. The panel is released as after a close, so a scene waiting on it is not held
  // up by a missing advert.
  StartCoroutine(HidePanelLater());
}

void AdmobReq::HandleInterstitialOpened() { Debug::Log("HandleInterstitialOpened event received"); }

void AdmobReq::HandleInterstitialClosing() {
  Debug::Log("HandleInterstitialClosing event received");
}

void AdmobReq::HandleInterstitialClosed() {
  Debug::Log("HandleInterstitialClosed event received");
  Debug::Log("Rekalm gösteriminden çıkıldı");
  StartCoroutine(HidePanelLater());
}

void AdmobReq::HandleInterstitialLeftApplication() {
  Debug::Log("HandleInterstitialLeftApplication event received");
}

void AdmobGoster::Start() {
  // Without a controller nothing happens; with one whose advert is still loading, the call logs a
  // warning and starts a fresh request.
  if (AdmobReq* controller = engine::FindObjectOfType<AdmobReq>()) controller->ShowInterstitial();
}
