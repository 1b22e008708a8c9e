/*
 * Checks the older advert manager, which keeps a banner, an interstitial and a rewarded video and
 * pays 500 coins into the plain "Coins" preference. Each request moves from Pending to Ready or,
 * when it is slower than the manager's time-out, to Failed; the tests steer this by choosing a
 * time-out above or below the network's one-second load. Other tests follow the reward from the
 * screen to the store, including a full disk and an advert that belongs to another manager.
 */
#include "economy/legacy_advert_manager.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "economy/ads_controller.hpp"
#include "platform/core/time.hpp"
#include "tests/economy/economy_fixture.hpp"
#include "tests/support/disk_full.hpp"
#include "tests/support/temp_folder.hpp"

namespace economy_tests {
namespace {

using State = LegacyAdvertManager::RequestState;

// Supplies a manager that has not run a frame yet, plus shortcuts for watching an advert and
// reading the balance.
class LegacyAdvertManagerTest : public EconomyTest {
 protected:
  // The default time-out of 8 s is far above the one-second load, so requests succeed unless a
  // test passes a shorter one.
  LegacyAdvertManager& Add(const std::string& name = "Legacy Adverts", float timeout = 8.0f) {
    LegacyAdvertManager* added = nullptr;
    engine.Build([&] {
      added = &scene().CreateGameObject(name).AddComponent<LegacyAdvertManager>();
      added->appId = "app";
      added->bannerAdUnitId = "banner";
      added->interstitialAdUnitId = "interstitial";
      added->rewardedAdUnitId = "rewarded";
      added->requestTimeoutSeconds = timeout;
    });
    return *added;
  }
  /// Lets the advert on screen run to its end.
  void Watch() { StepSeconds(network().settings().advertSeconds + 0.1f); }
  static int Wallet() { return engine::PlayerPrefs::GetInt("Coins"); }
};

TEST_F(LegacyAdvertManagerTest, TheFirstManagerWinsAndSurvivesASceneLoad) {
  engine.RegisterScene("Elsewhere", [](engine::Scene&) {});
  LegacyAdvertManager& first = Add("First");
  Step();
  Add("Second");
  Step();
  EXPECT_EQ(LegacyAdvertManager::Instance(), &first);
  EXPECT_EQ(engine.Find("Second"), nullptr) << "a newcomer removes its own object";
  // Two loads are the interstitial and the rewarded video; a banner is loaded only after
  // RequestBanner.
  EXPECT_EQ(network().loadCount(), 2) << "only the first requests adverts";

  engine.LoadScene("Elsewhere");
  Step(2);
  EXPECT_EQ(LegacyAdvertManager::Instance(), &first);
  EXPECT_NE(engine.Find("First"), nullptr);
  engine.LoadScene("Elsewhere");
  Step();
  Add("Third");  // the scene that made the first one, loaded again
  Step();
  EXPECT_EQ(LegacyAdvertManager::Instance(), &first);
  EXPECT_EQ(engine.Find("Third"), nullptr);
}

// At 0.6 s a time-out of 0.5 s has passed but the load has not finished; at 1.2 s the load is over
// and a time-out of 1.5 s has still not passed. The paused case shows that the time-out runs on
// real time, as game time would never reach it.
TEST_F(LegacyAdvertManagerTest, ARequestSlowerThanItsTimeOutCountsAsFailedAndNeverShows) {
  struct Case {
    const char* name;
    float timeout;
    float timeScale;
    State after;
  };
  for (const Case& c :
       {Case{"in time", 1.5f, 1.0f, State::Ready}, Case{"too slow", 0.5f, 1.0f, State::Failed},
        Case{"too slow with the game paused", 0.5f, 0.0f, State::Failed}}) {
    SCOPED_TRACE(c.name);
    log.Clear();
    LegacyAdvertManager& manager = Add("Manager", c.timeout);
    engine::Time::SetTimeScale(c.timeScale);
    StepSeconds(0.6f);
    const bool timedOut = c.after == State::Failed;
    EXPECT_EQ(manager.rewardedState(), timedOut ? State::Failed : State::Pending);
    EXPECT_EQ(manager.interstitialState(), timedOut ? State::Failed : State::Pending);
    StepSeconds(0.6f);  // the network's load (1 s) is done by now
    // The network's late answer must not turn a request that already failed into a ready one.
    EXPECT_EQ(manager.rewardedState(), c.after);
    if (timedOut) {
      EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
                (std::vector<std::string>{
                    "LegacyAdvertManager: the interstitial request timed out after 0.5 s and "
                    "counts as failed",
                    "LegacyAdvertManager: the rewarded video request timed out after 0.5 s and "
                    "counts as failed"}));
    }
    // Showing a failed video returns false and puts nothing on screen, but it does start a new
    // request, so a later attempt can succeed.
    EXPECT_EQ(manager.ShowRewardedVideo(), !timedOut);
    EXPECT_EQ(network().onScreen() != nullptr, !timedOut);
    if (timedOut) {
      EXPECT_EQ(manager.rewardedState(), State::Pending) << "a failed one is asked again";
    }
    engine::Time::SetTimeScale(1.0f);
    // The in-time case leaves its advert on screen, which would block the one in the next case.
    if (network().onScreen()) network().PressClose();
    Step(2);
    // The first manager wins, so this one has to go before the next case adds its own with another
    // time-out.
    engine::DestroyImmediate(manager.gameObject());
  }
}

TEST_F(LegacyAdvertManagerTest, ABannerThatTimesOutIsRemoved) {
  LegacyAdvertManager& manager = Add("Manager", 0.5f);
  Step();
  manager.RequestBanner();
  // Holding a share of the banner keeps it readable after the manager has removed it.
  const std::shared_ptr<engine::BannerView> banner = manager.banner();
  ASSERT_NE(banner, nullptr);
  // Goes past both the time-out and the one-second load, so a banner that appears late would be
  // noticed.
  StepSeconds(2.0f);
  EXPECT_EQ(manager.bannerState(), State::Failed);
  EXPECT_TRUE(banner->destroyed());
  EXPECT_FALSE(banner->isVisible());
}

TEST_F(LegacyAdvertManagerTest, AWatchedRewardedVideoAddsFiveHundredOnceAndSavesAtOnce) {
  engine::PlayerPrefs::SetInt("Coins", 120);
  LegacyAdvertManager& manager = Add();
  int grants = 0;
  const engine::Connection counted = manager.rewardGranted.Subscribe([&] { ++grants; });
  // A tenth of a second more than the load, so that the video is ready.
  StepSeconds(1.1f);
  ASSERT_TRUE(manager.ShowRewardedVideo());
  EXPECT_FALSE(manager.ShowRewardedVideo()) << "an advert on screen cannot be shown again";
  Watch();
  // 120 + 500 = 620, and the event must fire once for that one payment.
  EXPECT_EQ(Wallet(), 620);
  EXPECT_EQ(grants, 1);
  EXPECT_FALSE(store.HasUnsavedChanges()) << "saved at once";
  EXPECT_TRUE(log.Contains("LegacyAdvertManager: the rewarded video was watched; 500 coins added"));
  // Long enough for a repeated payment to show up, and for the next video to load.
  StepSeconds(3.0f);
  EXPECT_EQ(Wallet(), 620) << "one advert pays once";

  // The next advert was requested when this one closed; closed early, it pays nothing.
  ASSERT_TRUE(manager.ShowRewardedVideo());
  network().PressClose();
  Step(2);
  EXPECT_EQ(Wallet(), 620);
  StepSeconds(1.1f);
  ASSERT_TRUE(manager.ShowRewardedVideo());
  Watch();
  // 620 + 500 = 1120: the video closed early left no claim that this one would pay as well.
  EXPECT_EQ(Wallet(), 1120);
  EXPECT_EQ(grants, 2);
}

TEST_F(LegacyAdvertManagerTest, AWalletAtTheTopOfItsRangeStaysThere) {
  // 100 below the limit, so a grant of 500 would overflow and must stop at the maximum.
  engine::PlayerPrefs::SetInt("Coins", std::numeric_limits<int>::max() - 100);
  LegacyAdvertManager& manager = Add();
  StepSeconds(1.1f);
  ASSERT_TRUE(manager.ShowRewardedVideo());
  Watch();
  EXPECT_EQ(Wallet(), std::numeric_limits<int>::max());
}

TEST_F(LegacyAdvertManagerTest, ACoinGrantThatCannotBeSavedSaysSo) {
  testing_support::TempFolder folder{"legacy-adverts"};
  testing_support::WriteFileBytes(folder / engine::kPrefsFileName, "");  // no room to grow
  const testing_support::DiskFull full;
  // A store backed by a file replaces the fixture's in-memory one for this test, so that saving
  // really reaches the full disk. Wallet() reads through this binding too.
  engine::PreferenceStore onDisk{folder / engine::kPrefsFileName};
  const engine::PlayerPrefsBinding bound{onDisk};
  LegacyAdvertManager& manager = Add();
  StepSeconds(1.1f);
  ASSERT_TRUE(manager.ShowRewardedVideo());
  Watch();
  // A failed save does not take the coins back: the balance in memory keeps them, and the log
  // reports the failure.
  EXPECT_EQ(Wallet(), 500) << "the coins are there for the next save";
  EXPECT_TRUE(
      log.Contains("LegacyAdvertManager: 500 coins were added to \"Coins\" but could not "
                   "be saved: "));
}

TEST_F(LegacyAdvertManagerTest, WhileAnotherManagersAdvertIsOnScreenItShowsAndPaysNothing) {
  engine::PlayerPrefs::SetInt("Coins", 0);
  LegacyAdvertManager& legacy = Add();
  Korvane::Controllers::AdsController* rewarded = nullptr;
  engine.Build([&] {
    rewarded = &scene().CreateGameObject("Ads").AddComponent<Korvane::Controllers::AdsController>();
    rewarded->appId = "app";
    rewarded->rewardedAdUnitId = "rewarded";
  });
  // Both managers have loaded adverts after this, so the refusals below come from the occupied
  // screen and not from a missing advert.
  StepSeconds(1.1f);
  int paidByOther = 0;
  rewarded->ShowCarRewardedAd([&](const engine::AdReward&) { ++paidByOther; });
  ASSERT_NE(network().onScreen(), nullptr);
  // Both kinds are refused, and neither call may register a reward for the advert already showing.
  EXPECT_FALSE(legacy.ShowRewardedVideo());
  EXPECT_FALSE(legacy.ShowInterstitial());
  Watch();
  EXPECT_EQ(paidByOther, 1);
  EXPECT_EQ(Wallet(), 0) << "the other advert's reward is not the legacy manager's";
  EXPECT_EQ(legacy.rewardedState(), State::Ready) << "its own advert is still there for later";
}

}  // namespace
}  // namespace economy_tests
