/*
 * Checks full-screen adverts on a simulated network, from loading to closing, and the builder for
 * advert requests. An advert is loaded, frames are stepped until its delay has passed, and Show
 * puts it on screen, where the network holds game time at zero until it ends. Events go into a
 * journal in the order they are raised, and tests compare that with the order they expect. The
 * network allows one advert on screen at a time, keeps that one alive, and draws delays, failures
 * and skips from a seed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.hpp"
#include "platform/ads/ad_request.hpp"
#include "platform/ads/full_screen_ad.hpp"
#include "platform/ui/graphic.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::AdNetwork;
using engine::AdNetworkSettings;
using engine::FullScreenAd;
using engine::InterstitialAd;
using engine::RewardedAd;

/// Loads take exactly one second unless a test changes the settings.
AdNetworkSettings FixedSettings() {
  AdNetworkSettings settings;
  settings.minLoadSeconds = 1.0f;
  settings.maxLoadSeconds = 1.0f;
  // Tests step slightly past these five seconds to see an advert end.
  settings.advertSeconds = 5.0f;
  return settings;
}

/// Writes every event of an advert into the journal, in order.
template <class Ad>
std::vector<engine::Connection> Record(Ad& ad, testing_support::Journal& journal) {
  std::vector<engine::Connection> connections;
  connections.push_back(ad.OnAdLoaded.Subscribe([&journal] { journal.Write("loaded"); }));
  connections.push_back(ad.OnAdFailedToLoad.Subscribe(
      [&journal](const std::string& message) { journal.Write("failed: " + message); }));
  connections.push_back(ad.OnAdOpening.Subscribe([&journal] { journal.Write("opening"); }));
  connections.push_back(ad.OnAdClosed.Subscribe([&journal] { journal.Write("closed"); }));
  // The two kinds of advert differ in one event. The branch not taken is discarded when the
  // template is instantiated, so neither kind needs the other's event to compile.
  if constexpr (std::is_same_v<Ad, RewardedAd>) {
    connections.push_back(ad.OnUserEarnedReward.Subscribe([&journal](const engine::AdReward& r) {
      // The cast drops the fraction, so an amount of 10 reads "10" with no decimals.
      journal.Write("earned " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    }));
  } else {
    connections.push_back(
        ad.OnAdLeavingApplication.Subscribe([&journal] { journal.Write("leaving"); }));
  }
  return connections;
}

class AdNetworkTest : public testing_support::TestWorld {
 protected:
  // Configured before a test makes its first advert, so that loads use the fixed delay.
  AdNetworkTest() { network().Configure(FixedSettings()); }
  AdNetwork& network() { return engine.System<AdNetwork>(); }

  std::shared_ptr<RewardedAd> LoadedRewarded() {
    auto ad = std::make_shared<RewardedAd>("unit");
    ad->LoadAd(engine::AdRequestBuilder().Build());
    StepSeconds(1.0f);
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }

  /// Whether some text on screen reads `text`.
  [[nodiscard]] bool Shows(const std::string& text) const {
    for (const engine::Text* label : engine::FindObjectsOfType<engine::Text>()) {
      if (label->text() == text) return true;
    }
    return false;
  }
};

TEST_F(AdNetworkTest, ALoadReportsFromTheFrameLoopAfterItsDelay) {
  auto ad = std::make_shared<RewardedAd>("unit");
  auto connections = Record(*ad, journal);
  ad->LoadAd(engine::AdRequestBuilder().Build());
  EXPECT_EQ(ad->state(), FullScreenAd::State::Loading);
  EXPECT_TRUE(journal.lines().empty()) << "nothing is raised inside the call";
  // A frame lasts 0.02 s, so the one-second delay ends on frame 50: still loading after 49, loaded
  // after one more.
  Step(49);
  EXPECT_FALSE(ad->IsLoaded());
  Step();
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(journal.Take(), std::vector<std::string>{"loaded"});
}

// Loads must not wait for game time, since a game may ask for an advert while it is paused with a
// scale of zero.
TEST_F(AdNetworkTest, LoadsRunOnRealTimeWhileGameTimeIsStopped) {
  engine::Time::SetTimeScale(0.0f);
  auto ad = std::make_shared<RewardedAd>("unit");
  ad->LoadAd(engine::AdRequestBuilder().Build());
  StepSeconds(1.0f);
  EXPECT_TRUE(ad->IsLoaded());
  // The time scale is set through a static call, so it is put back to 1 at the end.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdNetworkTest, FailedLoadsReportTheReasonAndCannotBeShown) {
  struct Case {
    const char* name;
    const char* unit;
    float failureChance;
    const char* reason;
  };
  const Case cases[] = {
      {"no fill", "unit", 1.0f, "failed: No fill: the simulated network had no advert to serve"},
      {"empty unit id", "", 0.0f, "failed: Invalid request: the advert unit id is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdNetworkSettings settings = FixedSettings();
    settings.failureChance = c.failureChance;
    network().Configure(settings);
    auto ad = std::make_shared<RewardedAd>(c.unit);
    // Subscribed before LoadAd, so that the failure reaches the journal.
    auto connections = Record(*ad, journal);
    ad->LoadAd(engine::AdRequestBuilder().Build());
    StepSeconds(1.0f);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{c.reason});
    EXPECT_EQ(ad->state(), FullScreenAd::State::FailedToLoad);
    // Showing a failed advert has no effect: nothing comes on screen and ten frames raise no
    // event.
    ad->Show();
    Step(10);
    EXPECT_EQ(network().onScreen(), nullptr);
    EXPECT_TRUE(journal.Take().empty());
  }
}

/// Runs a fixed sequence of loads and shows; returns what happened, frame by frame.
std::vector<std::string> Replay(std::uint64_t seed) {
  // Each run has its own engine and network, so nothing carries over from the run before. The
  // engine and the journal are declared before the adverts and connections, and so outlive them.
  engine::Engine world;
  AdNetworkSettings settings;
  settings.seed = seed;
  // Even chances over twelve loads give a mix of failures, rewards and skips.
  settings.failureChance = 0.5f;
  settings.skipChance = 0.5f;
  world.System<AdNetwork>().Configure(settings);
  testing_support::Journal journal;
  std::vector<std::shared_ptr<RewardedAd>> ads;
  std::vector<engine::Connection> connections;
  for (int i = 0; i < 12; ++i) {
    ads.push_back(std::make_shared<RewardedAd>("unit"));
    for (auto& c : Record(*ads.back(), journal)) connections.push_back(std::move(c));
    ads.back()->LoadAd(engine::AdRequestBuilder().Build());
  }
  std::vector<std::string> timeline;
  // 1500 frames of 0.02 s make 30 s, in which the loaded adverts take turns on screen.
  for (int frame = 0; frame < 1500; ++frame) {
    world.Tick(0.02f);
    // Show each loaded advert in turn, one on screen at a time.
    for (auto& ad : ads) {
      if (ad->IsLoaded() && !world.System<AdNetwork>().onScreen()) ad->Show();
    }
    for (std::string& line : journal.Take()) {
      // The frame number is part of the line, so a delay that differs by a single frame makes two
      // timelines unequal.
      timeline.push_back(std::to_string(frame) + " " + line);
    }
  }
  return timeline;
}

// The same seed has to repeat the timeline exactly, while a neighbouring seed has to give another
// one. Without the second check, a network that ignored its seed would pass.
TEST(AdNetworkSeedTest, TheSameSeedGivesTheSameDelaysFailuresAndSkips) {
  const std::vector<std::string> first = Replay(42);
  EXPECT_EQ(Replay(42), first);
  EXPECT_NE(Replay(43), first);
  // The mix covers every path, so the comparison means something.
  const auto has = [&](const std::string& word) {
    return std::any_of(first.begin(), first.end(), [&](const std::string& line) {
      return line.find(word) != std::string::npos;
    });
  };
  EXPECT_TRUE(has("failed"));
  EXPECT_TRUE(has("earned"));
  EXPECT_TRUE(has("closed"));
}

TEST_F(AdNetworkTest, AWatchedRewardedAdvertPaysThenClosesAndIsUsedUp) {
  auto ad = LoadedRewarded();
  // Recorded after the load, so the journal starts with "opening" and has no "loaded".
  auto connections = Record(*ad, journal);
  // A scale other than 1 shows that the advert restores what it found and not a fixed value.
  engine::Time::SetTimeScale(0.5f);
  ad->Show();
  EXPECT_EQ(network().onScreen(), ad.get());
  EXPECT_TRUE(Shows("Simulated advert")) << "the player sees it is simulated";
  EXPECT_TRUE(Shows("Ends in 5 s"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "game time is held while it shows";
  Step();
  EXPECT_EQ(journal.Take(), std::vector<std::string>{"opening"});
  // One frame and 4.9 s make 4.92 s, just short of the end. The five frames after that reach 5.02
  // s, when the reward comes first and the closing second.
  StepSeconds(4.9f);
  EXPECT_TRUE(journal.Take().empty());
  Step(5);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"earned coins 10", "closed"}));
  EXPECT_EQ(network().onScreen(), nullptr);
  EXPECT_FALSE(Shows("Simulated advert"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f) << "the time scale it found";
  EXPECT_FALSE(ad->IsLoaded());
  ad->Show();
  EXPECT_EQ(network().onScreen(), nullptr) << "a shown advert cannot be shown again";
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdNetworkTest, AnAdvertClosedEarlyOrSkippedPaysNothing) {
  struct Case {
    const char* name;
    float skipChance;
    bool pressClose;
  };
  for (const Case& c : {Case{"closed by the player", 0.0f, true},
                        Case{"skipped by the simulated viewer", 1.0f, false}}) {
    SCOPED_TRACE(c.name);
    AdNetworkSettings settings = FixedSettings();
    settings.skipChance = c.skipChance;
    // Set before the advert is loaded, so that it applies to the load as well as to the showing.
    network().Configure(settings);
    auto ad = LoadedRewarded();
    auto connections = Record(*ad, journal);
    ad->Show();
    Step();
    if (c.pressClose) network().PressClose();
    // Long enough for a full showing, so a reward that was still to come would be in the journal.
    StepSeconds(5.1f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"opening", "closed"}));
    EXPECT_EQ(network().onScreen(), nullptr);
  }
}

TEST_F(AdNetworkTest, OneAdvertIsOnScreenAtATime) {
  auto first = LoadedRewarded();
  auto second = LoadedRewarded();
  first->Show();
  // Refused with a message in the log. The second advert stays loaded and can be shown later.
  second->Show();
  EXPECT_EQ(network().onScreen(), first.get());
  EXPECT_TRUE(second->IsLoaded()) << "the refused one keeps its advert";
  EXPECT_TRUE(log.Contains("An advert is already on screen"));
}

TEST_F(AdNetworkTest, ADroppedAdvertGetsNoEventsButOneOnScreenLivesToClose) {
  auto pending = std::make_shared<RewardedAd>("unit");
  auto pendingConnections = Record(*pending, journal);
  pending->LoadAd(engine::AdRequestBuilder().Build());
  // The connections are still held, so the silence comes from the advert being gone and not from a
  // lost subscription. A load in progress does not keep its advert alive.
  pending.reset();
  StepSeconds(1.5f);
  EXPECT_TRUE(journal.Take().empty());

  auto shown = LoadedRewarded();
  std::weak_ptr<RewardedAd> watch = shown;
  bool closed = false;
  engine::Connection onClosed = shown->OnAdClosed.Subscribe([&] { closed = true; });
  shown->Show();
  // The test gives up its only owning pointer. The network's own one keeps the advert until it has
  // closed, after which the weak pointer expires.
  shown.reset();
  EXPECT_FALSE(watch.expired()) << "the network keeps the advert on screen";
  StepSeconds(5.1f);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(watch.expired());
}

TEST_F(AdNetworkTest, TheGamesTimeScaleChangeDuringAnAdvertWaitsForItsEnd) {
  auto ad = LoadedRewarded();
  ad->Show();
  Step();
  engine::Time::SetTimeScale(1.0f);  // a panel closing underneath
  Step();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  // The hold puts the scale back to 0 on the next frame but remembers what was asked for. The last
  // request wins: 0.25 replaces the 1 set before it and applies when the advert ends.
  engine::Time::SetTimeScale(0.25f);
  StepSeconds(5.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdNetworkTest, ClickingAnInterstitialLeavesForTheAdvertiserAndItClosesByItself) {
  auto ad = std::make_shared<InterstitialAd>("unit");
  // Recorded before the load, so "loaded" comes first in the journal here.
  auto connections = Record(*ad, journal);
  ad->LoadAd(engine::AdRequestBuilder().Build());
  StepSeconds(1.0f);
  ad->Show();
  EXPECT_TRUE(Shows("Between screens"));
  Step();
  network().ClickAdvert();
  // With the frame before the click this makes 5.02 s, enough for the advert to close without a
  // press.
  StepSeconds(5.0f);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"loaded", "opening", "leaving", "closed"}));
}

// The second LoadAd is refused with a message and leaves the advert that is already loaded in
// place.
TEST_F(AdNetworkTest, AnAdvertLoadsOnce) {
  auto ad = LoadedRewarded();
  ad->LoadAd(engine::AdRequestBuilder().Build());
  EXPECT_TRUE(log.Contains("An advert loads only once"));
  EXPECT_TRUE(ad->IsLoaded());
}

// Keywords and test devices are lists that keep the order in which they were added. Extras are
// looked up by key, so the second "colour" replaces the first and "blue" remains.
TEST(AdRequestTest, TheBuilderKeepsTheSettingsInOrder) {
  const engine::AdRequest request = engine::AdRequestBuilder()
                                        .AddKeyword("game")
                                        .AddKeyword("bus")
                                        .SetGender(engine::AdGender::Female)
                                        .SetBirthday({2000, 2, 29})
                                        .TagForChildDirectedTreatment(true)
                                        .AddExtra("colour", "red")
                                        .AddExtra("colour", "blue")
                                        .AddTestDevice("a")
                                        .AddTestDevice("b")
                                        .Build();
  EXPECT_EQ(request.keywords, (std::vector<std::string>{"game", "bus"}));
  EXPECT_EQ(request.gender, engine::AdGender::Female);
  EXPECT_EQ(request.birthday, (engine::AdDate{2000, 2, 29}));
  EXPECT_EQ(request.childDirected, true);
  EXPECT_EQ(request.extras.at("colour"), "blue");
  EXPECT_EQ(request.testDevices, (std::vector<std::string>{"a", "b"}));
  const engine::AdRequest empty = engine::AdRequestBuilder().Build();
  EXPECT_TRUE(empty.keywords.empty() && empty.extras.empty() && empty.testDevices.empty());
  // Settings that were never given stay unset and test as false.
  EXPECT_FALSE(empty.birthday || empty.childDirected);
}

}  // namespace
