/*
 * Checks the interstitial controller, the small component that shows an advert when it starts, and
 * the top banner, all against a simulated advert network. A controller requests its interstitial
 * when it starts, and the load takes about a second of stepped time. Showing an advert or failing
 * to do so replaces the held object with a new request. The log is the main witness: whole lists
 * of entries are compared, so an extra, missing or reordered line fails a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/admob_req.hpp"
#include "economy/banner.hpp"
#include "tests/economy/economy_fixture.hpp"

namespace economy_tests {
namespace {

using engine::LogEntry;
using engine::LogLevel;

class AdmobReqTest : public EconomyTest {
 protected:
  AdmobReq& AddController(const std::string& name = "Interstitials") {
    AdmobReq* added = nullptr;
    // The fields are filled inside the build, before the controller starts and uses the unit id
    // for its first request.
    engine.Build([&] {
      added = &scene().CreateGameObject(name).AddComponent<AdmobReq>();
      added->interstitialAdUnitId = "interstitial";
      added->testDeviceId = "device";
    });
    return *added;
  }
  /// Started, its first interstitial loaded, the log cleared.
  AdmobReq& Loaded() {
    AdmobReq& controller = AddController();
    // Slightly more than the second a load takes, plus the frame in which the controller starts.
    StepSeconds(1.02f);
    // EXPECT rather than ASSERT, because a fatal GoogleTest assertion can be used only in
    // functions that return void.
    EXPECT_TRUE(controller.interstitial && controller.interstitial->IsLoaded());
    log.Clear();
    return controller;
  }
  static LogEntry Info(std::string text) { return {LogLevel::Info, std::move(text)}; }
  static LogEntry Warning(std::string text) { return {LogLevel::Warning, std::move(text)}; }
  static LogEntry Error(std::string text) { return {LogLevel::Error, std::move(text)}; }
};

TEST_F(AdmobReqTest, TheRequestCarriesTheDesignedSettingsInOrder) {
  AdmobReq& controller = AddController();
  const engine::AdRequest request = controller.createAdRequest();
  EXPECT_EQ(request.keywords, std::vector<std::string>{"game"});
  EXPECT_EQ(request.gender, engine::AdGender::Male);
  EXPECT_EQ(request.birthday, (engine::AdDate{1985, 1, 1}));
  EXPECT_EQ(request.childDirected, false);
  EXPECT_EQ(request.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
  // A vector compares in order, so the simulator has to come before the device's own id.
  EXPECT_EQ(request.testDevices,
            (std::vector<std::string>{engine::AdRequest::kTestDeviceSimulator, "device"}));
}

TEST_F(AdmobReqTest, StartKeepsTheControllerAcrossLoadsAndLoadsAnInterstitial) {
  AdmobReq& controller = AddController();
  Step();
  ASSERT_TRUE(controller.interstitial);
  EXPECT_EQ(controller.interstitial->adUnitId(), "interstitial");
  EXPECT_EQ(controller.interstitial->request(), controller.createAdRequest());
  StepSeconds(1.0f);
  // Texts are matched exactly, so the doubled space and the spelling are part of what the
  // controller must log.
  EXPECT_EQ(log.entries(), std::vector<LogEntry>{Info("Rekalm gösterimi  loading işlemitamam")});
  engine.RegisterScene("Next", [](engine::Scene&) {});
  engine.LoadScene("Next");
  // The new scene is empty, so a controller found after this step can only be the one carried
  // over.
  Step();
  EXPECT_EQ(engine::FindObjectOfType<AdmobReq>(), &controller);
}

TEST_F(AdmobReqTest, ShowingALoadedAdvertReplacesItAtOnceAndItsEventsStillArrive) {
  AdmobReq& controller = Loaded();
  // Holds on to the old advert. The controller drops its own reference when it shows it, and the
  // comparisons below need the object to stay alive.
  const std::shared_ptr<engine::InterstitialAd> shown = controller.interstitial;
  int hidden = 0;
  engine::Connection hiddenHook = controller.panelHidden.Subscribe([&] { ++hidden; });
  controller.ShowInterstitial();
  EXPECT_EQ(network().onScreen(), shown.get());
  EXPECT_NE(controller.interstitial, shown);
  EXPECT_EQ(controller.interstitial->state(), engine::FullScreenAd::State::Loading);
  EXPECT_EQ(log.entries(),
            std::vector<LogEntry>{Info("yüklenmiş gösteriliyor demmekki sorun yok ")});
  log.Clear();
  Step();
  // Accounts for the LeftApplication line in the list below; an advert that is not clicked is not
  // expected to log it.
  network().ClickAdvert();
  // Long enough for two things that overlap: the replacement finishes loading after about a
  // second, which puts its line in the middle, and the shown advert closes by itself.
  StepSeconds(5.0f);
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{
                               Info("HandleInterstitialOpened event received"),
                               Info("HandleInterstitialLeftApplication event received"),
                               Info("Rekalm gösterimi  loading işlemitamam"),
                               Info("HandleInterstitialClosing event received"),
                               Info("HandleInterstitialClosed event received"),
                               Info("Rekalm gösteriminden çıkıldı"),
                           }));
  // The panel hides 3 s after the close. It is still showing 2.9 s from here and hidden at 3.1 s,
  // so the close fell within the last tenth of a second of the wait above.
  StepSeconds(2.9f);
  EXPECT_EQ(hidden, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(hidden, 1) << "hidePanel 3 seconds after the close";
}

TEST_F(AdmobReqTest, ShowingWithNothingLoadedLogsAndRequestsAgain) {
  AdmobReq& controller = AddController();
  Step();
  // One step is too short for the load, so this advert is still on its way. The copy also keeps it
  // alive, so a new object cannot take its address and pass for the old one.
  const auto loading = controller.interstitial;
  const int loads = network().loadCount();
  controller.ShowInterstitial();
  EXPECT_EQ(network().onScreen(), nullptr);
  EXPECT_EQ(log.entries(), std::vector<LogEntry>{Warning("yüklenmemiş")});
  EXPECT_NE(controller.interstitial, loading);
  EXPECT_EQ(network().loadCount(), loads + 1);
}

TEST_F(AdmobReqTest, AShowRefusedByTheNetworkIsNotReportedAsShown) {
  AdmobReq& controller = Loaded();
  // A rewarded advert takes up the screen first. The controller's own interstitial is loaded, so
  // the refusal comes from the network and not from a missing advert.
  auto other = std::make_shared<engine::RewardedAd>("rewarded");
  other->LoadAd({});
  StepSeconds(1.0f);
  other->Show();
  log.Clear();
  controller.ShowInterstitial();
  EXPECT_FALSE(log.Contains("sorun yok"));
  EXPECT_TRUE(log.Contains("An advert is already on screen"));
}

TEST_F(AdmobReqTest, ReklamkontrolShowsOnlyOnMultiplesOfFour) {
  // Zero counts as a multiple of four, so a counter that has not moved yet shows an advert as
  // well.
  for (const int count : {0, 1, 2, 3, 4, 5, 8}) {
    SCOPED_TRACE(count);
    AdmobReq& controller = Loaded();
    controller.reklamsayi = count;
    controller.reklamkontrol();
    EXPECT_EQ(network().onScreen() != nullptr, count % 4 == 0);
    // Frees the screen for the next pass, which would otherwise find this advert still showing.
    if (network().onScreen()) network().PressClose();
    // A controller that starts while another lives destroys itself, so this one has to go before
    // Loaded() adds the next.
    engine::DestroyImmediate(controller.gameObject());
    Step();
  }
}

TEST_F(AdmobReqTest, AFailedLoadIsLoggedNotRetriedAndHidesThePanelLater) {
  // Works on a copy of the current settings, so that only the failure chance differs when it is
  // handed back.
  engine::AdNetworkSettings settings = network().settings();
  settings.failureChance = 1.0f;
  // Must come before the controller is added, since its first load begins at the start.
  network().Configure(settings);
  AdmobReq& controller = AddController();
  int hidden = 0;
  engine::Connection hiddenHook = controller.panelHidden.Subscribe([&] { ++hidden; });
  StepSeconds(1.02f);
  EXPECT_EQ(log.entries(),
            (std::vector<LogEntry>{
                Info("HandleInterstitialFailedToLoad event received with message: No fill: the "
                     "simulated network had no advert to serve"),
                Error("Rekalm gösterimi hatası"),
            }));
  // Counted after the failure and compared three seconds later, when a retry would have had time
  // to show up.
  const int loads = network().loadCount();
  StepSeconds(3.0f);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(network().loadCount(), loads) << "not retried";
}

TEST_F(AdmobReqTest, ALaterControllerDestroysItselfSoLoadsDoNotPileUp) {
  AdmobReq& first = AddController("First");
  Step();
  // A checked reference, because the object destroys itself in the next step and a plain pointer
  // would be left dangling.
  engine::Ref<engine::GameObject> second = AddController("Second").gameObject();
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(engine::FindObjectsOfType<AdmobReq>(), std::vector<AdmobReq*>{&first});
  // The second controller gives way before it requests anything, so the network has seen one load.
  EXPECT_EQ(network().loadCount(), 1);
}

TEST_F(AdmobReqTest, TheBottomBannerIsReplacedNotPiledUpAndItsEmptyUnitFails) {
  AdmobReq& controller = Loaded();
  controller.RequestBanner();
  // A copy, so that the replaced view can still be asked whether it was destroyed.
  const auto first = controller.bannerView;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->position(), engine::AdPosition::Bottom);
  EXPECT_EQ(first->size(), engine::AdSize::SmartBanner());
  EXPECT_EQ(first->adUnitId(), "");
  EXPECT_EQ(first->request(), controller.createAdRequest());
  controller.RequestBanner();
  EXPECT_TRUE(first->destroyed());
  StepSeconds(1.02f);
  // Two banners were requested but one failure is logged: the destroyed view no longer reports.
  EXPECT_EQ(log.entries(), std::vector<LogEntry>{
                               Info("HandleFailedToReceiveAd event received with message: Invalid "
                                    "request: the advert unit id is empty")});
}

TEST_F(AdmobReqTest, BannerHandlersLogTheirLines) {
  AdmobReq& controller = Loaded();
  controller.RequestBanner();
  // A loaded strip, clicked: the same handlers as the bottom banner's.
  auto view = controller.bannerView;
  // The events are raised by hand, as this banner does not load. Four events give five lines,
  // because closing logs both "Closing" and "Closed".
  view->OnAdLoaded.Invoke();
  view->OnAdOpening.Invoke();
  view->OnAdLeavingApplication.Invoke();
  view->OnAdClosed.Invoke();
  EXPECT_EQ(log.entries(), (std::vector<LogEntry>{
                               Info("HandleAdLoaded event received."),
                               Info("HandleAdOpened event received"),
                               Info("HandleAdLeftApplication event received"),
                               Info("HandleAdClosing event received"),
                               Info("HandleAdClosed event received"),
                           }));
}

TEST_F(AdmobReqTest, AdmobGosterShowsAnInterstitialWhenItStarts) {
  // The component has no advert of its own; it relies on a controller that is already there with a
  // loaded interstitial.
  Loaded();
  engine.Build([&] { scene().CreateGameObject("Menu").AddComponent<AdmobGoster>(); });
  Step();
  EXPECT_NE(network().onScreen(), nullptr);
  EXPECT_TRUE(log.Contains("sorun yok"));
}

TEST_F(AdmobReqTest, AdmobGosterWithoutAControllerDoesNothing) {
  // A menu may start where no controller exists, and the component then has to do without one.
  engine.Build([&] { scene().CreateGameObject("Menu").AddComponent<AdmobGoster>(); });
  Step();
  EXPECT_EQ(network().onScreen(), nullptr);
}

class BannerTest : public EconomyTest {
 protected:
  banner& StartBanner() {
    engine.Build([&] {
      screen = &scene().CreateGameObject("Screen");
      added = &screen->AddComponent<banner>();
      added->bannerAdUnitId = "top";
      added->testDeviceId = "device";
    });
    StepSeconds(1.02f);
    return *added;
  }
  engine::GameObject* screen = nullptr;
  banner* added = nullptr;
};

TEST_F(BannerTest, ATopBannerLoadsWithOnlyTheTestDevicesAndFollowsItsScreen) {
  banner& top = StartBanner();
  const auto& view = top.view();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->adUnitId(), "top");
  EXPECT_EQ(view->size(), engine::AdSize::Banner());
  EXPECT_EQ(view->position(), engine::AdPosition::Top);
  // Starts from a default request and adds nothing but the test devices, so keywords, birthday or
  // extras, which the interstitial controller sends, would make the comparison fail.
  engine::AdRequest expected;
  expected.testDevices = {engine::AdRequest::kTestDeviceSimulator, "device"};
  EXPECT_EQ(view->request(), expected);
  EXPECT_TRUE(view->isVisible());
  screen->SetActive(false);
  EXPECT_FALSE(view->isVisible()) << "hidden with its screen";
  screen->SetActive(true);
  EXPECT_TRUE(view->isVisible());
  engine::Ref<engine::GameObject> strip = view->strip();
  // Both references are taken before the screen is destroyed. The copy keeps the view alive once
  // its component is gone, and the strip's reference turns false when the object is removed.
  const std::shared_ptr<engine::BannerView> kept = view;
  engine::DestroyImmediate(*screen);
  Step();
  EXPECT_TRUE(kept->destroyed());
  EXPECT_FALSE(strip) << "removed with its screen";
}

}  // namespace
}  // namespace economy_tests
