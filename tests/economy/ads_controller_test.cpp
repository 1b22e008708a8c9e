/*
 * Drives the rewarded adverts against the simulated network and checks who gets paid. Time moves
 * only when a test ticks the engine: a slot needs one second to load, an advert five to run out. A
 * typical test loads everything, asks for an advert through a button or the controller, lets it
 * finish or closes it, then compares balances, slots and log lines. Two separate balances are
 * involved: the coin button pays the enciphered wallet, while the garage offer pays the plain
 * "Coins" preference, and several tests check that one leaves the other alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "economy/ads_controller.hpp"
#include "economy/garage_rewarded_manager.hpp"
#include "economy/odullucoin.hpp"
#include "garage/t_money.hpp"
#include "platform/text/number_format.hpp"
#include "tests/economy/economy_fixture.hpp"

namespace economy_tests {
namespace {

using Korvane::Controllers::AdsController;
using Korvane::Utils::PlayerPrefsUtil;

/// The controller started with its slots loaded, a wallet and the coin button.
class AdsControllerTest : public EconomyTest {
 protected:
  // The ids are filled in inside the Build call, before any frame runs, because the first frame
  // already initialises the network and requests the adverts with them. Nothing is ticked here, so
  // the caller chooses when the controller starts.
  AdsController& AddController(const std::string& name = "Ads") {
    AdsController* added = nullptr;
    engine.Build([&] {
      added = &scene().CreateGameObject(name).AddComponent<AdsController>();
      added->appId = "app";
      added->rewardedAdUnitId = "rewarded";
    });
    return *added;
  }
  /// Everything started, every slot loaded.
  void StartAll(int coins = 500) {
    wallet = &StartWallet(coins);
    controller = &AddController();
    engine.Build(
        [&] { coinButton = &scene().CreateGameObject("Coin Button").AddComponent<odullucoin>(); });
    // One second is 50 frames of 0.02 s, exactly the fixed load time.
    StepSeconds(1.0f);
    // A fatal assertion leaves only this helper, not the test that called it. That is why callers
    // wrap StartAll in ASSERT_NO_FATAL_FAILURE: without it a test would go on with an unloaded
    // slot.
    ASSERT_TRUE(controller->IsCarRewardedAdLoaded());
  }
  /// Lets the advert on screen run to its end.
  void Watch() { StepSeconds(network().settings().advertSeconds + 0.1f); }

  // These three stay null until StartAll sets them; a test that builds its own objects must not
  // use the others.
  Korvane::Controllers::CoinController* wallet = nullptr;
  AdsController* controller = nullptr;
  odullucoin* coinButton = nullptr;
};

TEST_F(AdsControllerTest, StartInitialisesTheNetworkAndLoadsTheFourSlotsInOrder) {
  AdsController& ads = AddController();
  Step();
  EXPECT_TRUE(network().initialized());
  EXPECT_EQ(network().appId(), "app");
  EXPECT_EQ(network().loadCount(), 4);
  for (const auto* slot :
       {&ads.carRewardedAd, &ads.damageRewardedAd, &ads.fuelRewardedAd, &ads.levelcontiuneAd}) {
    ASSERT_TRUE(*slot);
    EXPECT_EQ((*slot)->adUnitId(), "rewarded");
    EXPECT_EQ((*slot)->request(), engine::AdRequestBuilder().Build()) << "an empty request";
  }
  // One frame is 0.02 s of a one-second load, so the slots already hold advert objects that cannot
  // be shown yet.
  EXPECT_FALSE(ads.IsCarRewardedAdLoaded());
  StepSeconds(1.0f);
  EXPECT_TRUE(ads.IsCarRewardedAdLoaded());
  EXPECT_TRUE(ads.IsDamageRewardedAdLoaded());
  EXPECT_TRUE(ads.IsFuelRewardedAdLoaded());
  // The whole list is compared, so one message per slot is expected and no other information line
  // may appear during the start.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            std::vector<std::string>(4, "OnRewardedAdLoaded event received"));
}

TEST_F(AdsControllerTest, TheCoinButtonWithNoLoadedAdvertDoesNothing) {
  auto& coins = StartWallet(500);
  AddController();
  engine.Build(
      [&] { coinButton = &scene().CreateGameObject("Button").AddComponent<odullucoin>(); });
  // A single frame requests the adverts but leaves them loading when the button is pressed.
  Step();
  coinButton->reklamacs();
  // Seven seconds cover a load of one second and an advert of five. A request that was queued
  // instead of dropped would have been shown and paid by then.
  StepSeconds(7.0f);
  EXPECT_EQ(network().onScreen(), nullptr);
  EXPECT_EQ(coins.Coins(), 500);
}

TEST_F(AdsControllerTest, AWatchedAdvertPaysThreeHundredOnceAndReloadsOnlyItsSlot) {
  ASSERT_NO_FATAL_FAILURE(StartAll());
  // Copies of the four slots, taken before the advert runs, show afterwards which slot was given a
  // new object.
  const auto car = controller->carRewardedAd;
  const auto damage = controller->damageRewardedAd;
  const auto fuel = controller->fuelRewardedAd;
  const auto level = controller->levelcontiuneAd;
  // Drops the four load messages, so that the exact comparison below sees only the reward and the
  // close.
  log.Clear();
  coinButton->reklamacs();
  ASSERT_EQ(network().onScreen(), car.get());
  Watch();
  // 500 + 300 = 800. The network's own reward is 10 coins, as the log line shows, but the amount
  // paid is the one fixed by the coin button.
  EXPECT_EQ(wallet->Coins(), 800);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 800);
  EXPECT_EQ(wallet->coinsText->text(), "800 $");
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"OnRewardedAdRewarded event received for 10 coins",
                                      "OnRewardedAdClosed event received"}));
  EXPECT_NE(controller->carRewardedAd, car) << "a fresh advert object";
  // Watch runs 5.1 s, about 0.1 s past the end of the advert, which is too short for the
  // one-second reload.
  EXPECT_FALSE(controller->IsCarRewardedAdLoaded()) << "loading again";
  EXPECT_EQ(controller->damageRewardedAd, damage);
  EXPECT_EQ(controller->fuelRewardedAd, fuel);
  EXPECT_EQ(controller->levelcontiuneAd, level);
  // The callback is cleared once it has paid; the extra event below relies on this to find nothing
  // to call.
  EXPECT_FALSE(controller->rewardedAdCallback);

  // A second earned-reward event without a new request pays nothing.
  controller->carRewardedAd->OnUserEarnedReward.Invoke({"coins", 10.0});
  EXPECT_EQ(wallet->Coins(), 800);
  StepSeconds(1.0f);
  EXPECT_TRUE(controller->IsCarRewardedAdLoaded());
}

TEST_F(AdsControllerTest, AnAdvertClosedEarlyPaysNothingAndStillReloads) {
  ASSERT_NO_FATAL_FAILURE(StartAll());
  const auto car = controller->carRewardedAd;
  coinButton->reklamacs();
  Step();
  network().PressClose();
  Step();
  EXPECT_EQ(wallet->Coins(), 500);
  EXPECT_NE(controller->carRewardedAd, car);
  // Closing early does not clear the callback, so the old request is still stored when the button
  // is pressed again.
  EXPECT_TRUE(controller->rewardedAdCallback) << "the request waits until the next one";
  StepSeconds(1.0f);
  coinButton->reklamacs();
  Watch();
  // 500 + 300 = 800. If the waiting request were paid along with the new one, the balance would be
  // 1100.
  EXPECT_EQ(wallet->Coins(), 800) << "the next request pays once";
}

TEST_F(AdsControllerTest, TheFreeServiceSlotsPayTheirOwnCallback) {
  ASSERT_NO_FATAL_FAILURE(StartAll());
  int repairs = 0;
  int refuels = 0;
  controller->ShowDamageRewardedAd([&](const engine::AdReward&) { ++repairs; });
  // Refused while the damage advert is on screen: its callback must not take over.
  controller->ShowFuelRewardedAd([&](const engine::AdReward&) { ++refuels; });
  // The refused call must not use up the fuel advert, which is shown a few lines further on.
  EXPECT_TRUE(controller->IsFuelRewardedAdLoaded());
  Watch();
  EXPECT_EQ(repairs, 1);
  EXPECT_EQ(refuels, 0);
  controller->ShowFuelRewardedAd([&](const engine::AdReward&) { ++refuels; });
  Watch();
  EXPECT_EQ(refuels, 1);
  EXPECT_EQ(wallet->Coins(), 500) << "the coin reward is the coin button's only";
}

TEST_F(AdsControllerTest, TheFirstControllerWinsAndSurvivesSceneLoads) {
  AdsController& first = AddController("First");
  Step();
  // The scene is empty, so a controller found after the load can only be the one carried over.
  engine.RegisterScene("Next", [](engine::Scene&) {});
  engine.LoadScene("Next");
  Step();
  ASSERT_EQ(AdsController::Instance(), &first);
  const int loads = network().loadCount();
  // A Ref turns false once its object is destroyed, so it can be tested after the newcomer has
  // gone, where a plain reference would dangle.
  engine::Ref<engine::GameObject> second = AddController("Second").gameObject();
  Step();
  EXPECT_FALSE(second) << "the newcomer destroyed itself";
  EXPECT_EQ(AdsController::Instance(), &first);
  EXPECT_EQ(network().loadCount(), loads) << "and loaded nothing";
  engine::DestroyImmediate(first.gameObject());
  // The instance is cleared with its object, so a later controller can take the place.
  EXPECT_EQ(AdsController::Instance(), nullptr);
}

TEST_F(AdsControllerTest, TheRewardIsLoggedInTheDefaultNumberForm) {
  struct Case {
    double amount;
    bool turkish;
    const char* line;
  };
  for (const Case& c : {Case{2.5, false, "OnRewardedAdRewarded event received for 2.5 gems"},
                        Case{2.5, true, "OnRewardedAdRewarded event received for 2,5 gems"},
                        Case{0.1, false, "OnRewardedAdRewarded event received for 0.1 gems"}}) {
    SCOPED_TRACE(c.line);
    // The first case creates the controller and the later ones find it through Instance; adding
    // another would only make the newcomer destroy itself.
    AdsController* ads = AdsController::Instance();
    if (!ads) {
      ads = &AddController();
      Step();
    }
    if (c.turkish) engine::NumberFormat::SetCurrentCulture(engine::Culture::Turkish());
    log.Clear();
    // Raising the event directly lets any amount and currency be tried without loading or showing
    // an advert.
    ads->carRewardedAd->OnUserEarnedReward.Invoke({"gems", c.amount});
    // The culture is set through a static call and outlives the case, so it goes back to English
    // before the check.
    engine::NumberFormat::SetCurrentCulture(engine::Culture::English());
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{c.line});
  }
}

TEST_F(AdsControllerTest, OdulverPaysWithoutAnAdvert) {
  // All slots are loaded here, so an empty screen means that no advert was asked for, not that
  // none was available.
  ASSERT_NO_FATAL_FAILURE(StartAll());
  coinButton->odulver();
  EXPECT_EQ(wallet->Coins(), 800);
  EXPECT_EQ(network().onScreen(), nullptr);
}

// Adds the garage offer to the advert fixture. StartManager creates no controller, so a test that
// shows adverts calls StartAll first.
class GarageRewardedManagerTest : public AdsControllerTest {
 protected:
  GarageRewardedManager& StartManager() {
    engine.Build([&] {
      manager = &scene().CreateGameObject("Offer").AddComponent<GarageRewardedManager>();
      manager->videoPanel = scene().CreateGameObject("Video Panel");
    });
    Step();
    return *manager;
  }
  GarageRewardedManager* manager = nullptr;
};

TEST_F(GarageRewardedManagerTest, ThePanelStartsHiddenAndOpensAndCloses) {
  StartManager();
  EXPECT_FALSE(manager->videoPanel->activeSelf());
  manager->openPanel();
  EXPECT_TRUE(manager->videoPanel->activeSelf());
  manager->closePanel();
  EXPECT_FALSE(manager->videoPanel->activeSelf());
}

TEST_F(GarageRewardedManagerTest, TheGrantAddsTwoHundredToTheStoredTotalAndHidesThePanel) {
  engine::PlayerPrefs::SetInt("Coins", 1000);
  StartManager();
  manager->openPanel();
  manager->GiveCoin();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 1200);
  EXPECT_FALSE(manager->videoPanel->activeSelf());
  // -1 is the answer when no enciphered balance was ever stored, so the grant has not touched that
  // wallet.
  EXPECT_EQ(PlayerPrefsUtil::Coins(), -1) << "the enciphered wallet is another one";
}

// The grant goes to the garage wallet's balance as well as to the store:
// otherwise the wallet's next payment stores its old balance over the grant.
TEST_F(GarageRewardedManagerTest, TheGrantIsNotLostAtTheGarageWalletsNextPayment) {
  // Stored before the garage wallet is built, so that it starts from 1000.
  engine::PlayerPrefs::SetInt("Coins", 1000);
  T_Money* garageWallet = nullptr;
  engine.Build([&] { garageWallet = &scene().CreateGameObject("Money").AddComponent<T_Money>(); });
  StartManager();
  manager->GiveCoin();
  EXPECT_EQ(garageWallet->GetMoney(), 1200);
  // 1200 - 100 = 1100. A wallet that had kept its old 1000 would store 900 here and wipe out the
  // grant.
  garageWallet->ChangeMoney(-100);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 1100);
}

TEST_F(GarageRewardedManagerTest, TheGrantStopsAtTheTopOfTheStoredTotal) {
  // Only 100 below the limit, so adding 200 would overflow; the total has to stop at the maximum.
  engine::PlayerPrefs::SetInt("Coins", std::numeric_limits<int>::max() - 100);
  StartManager();
  manager->GiveCoin();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), std::numeric_limits<int>::max());
}

TEST_F(GarageRewardedManagerTest, AWatchedAdvertGrantsOnceAndAnUnwatchedOneNothing) {
  ASSERT_NO_FATAL_FAILURE(StartAll());
  StartManager();
  manager->ShowRewardedAd();
  Step();
  network().PressClose();
  // Covers the close and the one-second reload, so the second request finds a loaded advert.
  StepSeconds(1.1f);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 0);
  manager->ShowRewardedAd();
  Watch();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 200);
  EXPECT_EQ(wallet->Coins(), 500);
}

}  // namespace
}  // namespace economy_tests
