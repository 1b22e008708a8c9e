/*
 * Checks a banner advert's life on a simulated network: loading after a fixed delay, showing a
 * strip at an edge of the screen, hiding, clicking, failing and being removed. A test makes a
 * view, asks it to load and steps the frames until the delay has passed; the strip is then looked
 * up through the view. Removal is checked through references that turn false when the strip's
 * object is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.hpp"
#include "platform/ads/ad_request.hpp"
#include "platform/ads/banner_view.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::AdPosition;
using engine::AdSize;
using engine::BannerView;

class BannerViewTest : public testing_support::TestWorld {
 protected:
  BannerViewTest() {
    engine::AdNetworkSettings settings;
    // Equal bounds fix the delay at half a second, the time that Loaded steps through.
    settings.minLoadSeconds = 0.5f;
    settings.maxLoadSeconds = 0.5f;
    engine.System<engine::AdNetwork>().Configure(settings);
  }
  std::shared_ptr<BannerView> Loaded(AdSize size, AdPosition position,
                                     const std::string& unit = "banner") {
    auto view = std::make_shared<BannerView>(unit, size, position);
    view->LoadAd(engine::AdRequestBuilder().Build());
    StepSeconds(0.5f);
    return view;
  }
  /// The banner's bar: the strip's child.
  static engine::RectTransform& Bar(const BannerView& view) {
    // Needs a banner that has loaded: a failed one has a null strip. `at` throws if the strip has
    // no child.
    return *view.strip()
                ->transform()
                .children()
                .at(0)
                ->gameObject()
                .GetComponent<engine::RectTransform>();
  }
};

TEST_F(BannerViewTest, ALoadedBannerShowsItsLabelledStripAtItsEdge) {
  struct Case {
    const char* name;
    AdSize size;
    AdPosition position;
    float anchorY;
  };
  for (const Case& c :
       {Case{"standard at the top", AdSize::Banner(), AdPosition::Top, 1.0f},
        Case{"full width at the bottom", AdSize::SmartBanner(), AdPosition::Bottom, 0.0f}}) {
    SCOPED_TRACE(c.name);
    // The view of the case before is gone by now, and these frames remove its strip, so the label
    // found below belongs to this banner.
    auto view = Loaded(c.size, c.position);
    ASSERT_TRUE(view->isVisible());
    engine::RectTransform& bar = Bar(*view);
    EXPECT_FLOAT_EQ(bar.anchorMin().y, c.anchorY);
    // A full-width bar is anchored from 0 to 1 across, a span of 1. A fixed-width bar has both
    // anchors at the same x, a span of 0.
    EXPECT_EQ(bar.anchorMax().x - bar.anchorMin().x,
              c.size.width == AdSize::kFullWidth ? 1.0f : 0.0f);
    bool labelled = false;
    for (const engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
      labelled |= text->text() == "Simulated advert banner";
    }
    EXPECT_TRUE(labelled);
  }
}

TEST_F(BannerViewTest, HideShowAndDestroy) {
  auto view = Loaded(AdSize::Banner(), AdPosition::Top);
  view->Hide();
  EXPECT_FALSE(view->isVisible());
  EXPECT_FALSE(view->strip()->activeSelf());
  view->Show();
  EXPECT_TRUE(view->strip()->activeSelf());
  // Taken before Destroy, to watch the object itself; the removal shows after a frame.
  engine::Ref<engine::GameObject> strip = view->strip();
  view->Destroy();
  Step();
  EXPECT_FALSE(strip) << "the strip leaves the screen";
  EXPECT_FALSE(view->isVisible());
}

TEST_F(BannerViewTest, ABannerHiddenBeforeItLoadsStaysHidden) {
  auto view = std::make_shared<BannerView>("banner", AdSize::Banner(), AdPosition::Top);
  view->LoadAd(engine::AdRequestBuilder().Build());
  // Hidden while the load is still running: the load completes, but it must not undo the Hide.
  view->Hide();
  StepSeconds(0.5f);
  EXPECT_TRUE(view->isLoaded());
  EXPECT_FALSE(view->isVisible());
}

TEST_F(BannerViewTest, DroppingTheLastOwnerRemovesTheStrip) {
  auto view = Loaded(AdSize::Banner(), AdPosition::Top);
  engine::Ref<engine::GameObject> strip = view->strip();
  // Without this, the check at the end would also pass for a strip that never existed.
  ASSERT_TRUE(strip);
  view.reset();
  Step();
  EXPECT_FALSE(strip);
}

TEST_F(BannerViewTest, AFailedLoadShowsNothing) {
  std::vector<std::string> failures;
  // The empty unit id makes the request invalid, so the load fails and no strip is made.
  auto view = std::make_shared<BannerView>("", AdSize::SmartBanner(), AdPosition::Bottom);
  engine::Connection failed =
      view->OnAdFailedToLoad.Subscribe([&](const std::string& m) { failures.push_back(m); });
  view->LoadAd(engine::AdRequestBuilder().Build());
  StepSeconds(0.5f);
  EXPECT_EQ(failures, std::vector<std::string>{"Invalid request: the advert unit id is empty"});
  EXPECT_EQ(view->strip(), nullptr);
}

TEST_F(BannerViewTest, AClickOpensLeavesAndClosesInOrder) {
  auto view = Loaded(AdSize::Banner(), AdPosition::Top);
  std::vector<engine::Connection> connections;
  connections.push_back(view->OnAdOpening.Subscribe([&] { journal.Write("opening"); }));
  connections.push_back(view->OnAdLeavingApplication.Subscribe([&] { journal.Write("leaving"); }));
  connections.push_back(view->OnAdClosed.Subscribe([&] { journal.Write("closed"); }));
  view->Click();
  // No frame is stepped after Click, so all three events are raised inside the call.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"opening", "leaving", "closed"}));
}

}  // namespace
