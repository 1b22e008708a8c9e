/*
 * Plays through the service and advert features of Day_Scene by tapping its real buttons. Most
 * tests first call Board, which loads the scene, waits for the level to start and remembers the
 * player's bus; from there they empty the tank, damage the bus, finish the level or tap an advert
 * button. Results are read from several places at once, such as the wallet, the stored
 * preferences, the labels and the time scale. Much of this happens while the time scale is 0, so
 * stepping frames must still move gauges and adverts along.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/admob_req.hpp"
#include "economy/ads_controller.hpp"
#include "economy/banner.hpp"
#include "economy/buy_gas_ui.hpp"
#include "economy/coin_controller.hpp"
#include "game/game_controller.hpp"
#include "platform/ads/ad_network.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "save/player_prefs_util.hpp"
#include "scenes/day_scene.hpp"
#include "tests/scenes/day_scene_fixture.hpp"
#include "ui/ui_controller.hpp"

namespace scene_tests {
namespace {

using GameState = Korvane::Game::GameController::GameState;
using Korvane::Controllers::CoinController;
using Korvane::UI::BuyGasUI;
using Korvane::UI::UIController;

/// Day_Scene with level 1 under way: the passenger has boarded.
class DaySceneServiceTest : public DaySceneTest {
 protected:
  // A fatal assertion leaves only the function it stands in, so this helper and the ones like it
  // return void and their callers wrap them in ASSERT_NO_FATAL_FAILURE. Without the wrapper a test
  // would carry on with a null bus.
  void Board() {
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_TRUE(
        session->RunUntil([] { return Controller().State() == GameState::Started; }, 10.0f));
    bus = engine::CarController::currentPlayerVehicle();
    ASSERT_NE(bus, nullptr);
    StepSeconds(1.5f);  // the engine has started
  }
  void StepSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame. Were a frame 0.02 s, 0.1 s could come out as
    // 4.9999 frames, which plain truncation would cut to 4 instead of 5.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine().Tick(kFrame);
  }
  // These three look their object up at each call and dereference it directly, so the scene must
  // be loaded first.
  static UIController& Hub() { return *UIController::Instance(); }
  static engine::GameObject& Panel() { return *Hub().buyGas; }
  static BuyGasUI& Service() { return *Panel().GetComponent<BuyGasUI>(); }
  /// The object called `name` under `root`, active or not.
  static engine::GameObject* Under(engine::GameObject& root, const std::string& name) {
    // Depth first: a child is compared, then everything below it, before its next sibling. The
    // root itself is never compared, and of several objects with the same name the first in this
    // order wins.
    for (engine::Transform* child : root.transform().children()) {
      if (child->gameObject().name() == name) return &child->gameObject();
      if (engine::GameObject* found = Under(child->gameObject(), name)) return found;
    }
    return nullptr;
  }
  /// Taps the button called `name` under `root`.
  void Press(engine::GameObject& root, const std::string& name) {
    engine::GameObject* button = Under(root, name);
    ASSERT_NE(button, nullptr) << name;
    // The search also finds hidden buttons, so a tap on something the player could not see has to
    // be ruled out here.
    ASSERT_TRUE(button->activeInHierarchy()) << name;
    Tap(*button->GetComponent<engine::RectTransform>());
  }
  /// Metres the bus moves in `seconds` at full throttle.
  float DriveFor(float seconds) {
    // The result is the straight line between start and end positions, not the path driven. The
    // throttle is released at the end, but the bus is not braked.
    const engine::Vector3 from = bus->transform().position();
    bus->SetThrottle(1.0f);
    StepSeconds(seconds);
    bus->SetThrottle(0.0f);
    return glm::length(bus->transform().position() - from);
  }
  /// Drives on the last drops until the tank is empty.
  void RunDry() {
    // Nearly nothing is left in the tank, so that it empties by driving, as in play, and not by
    // being set to zero. The wait ends at the first frame with no fuel, or fails after 30 s.
    bus->SetFuelTank(0.02f);
    bus->SetThrottle(1.0f);
    ASSERT_TRUE(session->RunUntil([this] { return bus->fuelTank() <= 0.0f; }, 30.0f));
    bus->SetThrottle(0.0f);
    // A few more frames let the scene react to the empty tank before the caller looks for the
    // panel.
    StepSeconds(0.1f);
  }
  [[nodiscard]] static bool AdvertOnScreen() {
    return engine::AdNetwork::Current().onScreen() != nullptr;
  }

  // Set by Board and owned by the scene; null until then.
  engine::CarController* bus = nullptr;
};

TEST_F(DaySceneServiceTest, ABusThatRunsDryBuysFuelWithCoinsAndDrivesOn) {
  ASSERT_NO_FATAL_FAILURE(Board());
  ASSERT_NO_FATAL_FAILURE(RunDry());
  ASSERT_TRUE(Panel().activeSelf()) << "an empty tank opens the service panel";
  EXPECT_TRUE(Hub().pauseOverlay->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the panel stops the game";
  EXPECT_FALSE(bus->engineRunning());
  EXPECT_LT(DriveFor(1.0f), 0.5f) << "dry, it does not drive";
  EXPECT_FLOAT_EQ(Service().fuelFillImage->fillAmount(), 0.0f);
  EXPECT_EQ(Service().coinsText->text(), "500 $");
  EXPECT_EQ(Service().fuelCoinsText->text(), "50 $");

  ASSERT_NO_FATAL_FAILURE(Press(Panel(), "Buy Fuel Button"));
  // One purchase costs 50 of the 500 coins. The new balance of 450 must show in the wallet, in the
  // stored preferences and on the label alike.
  EXPECT_EQ(CoinController::Instance()->Coins(), 450);
  EXPECT_EQ(Korvane::Utils::PlayerPrefsUtil::Coins(), 450);
  EXPECT_EQ(CoinController::Instance()->coinsText->text(), "450 $");
  // The tank is full at once; only the gauge on the panel takes its time, as the checks below
  // show.
  EXPECT_FLOAT_EQ(bus->fuelTank(), bus->fuelTankCapacity());
  EXPECT_FALSE(Service().fuelButton->interactable());
  EXPECT_FALSE(Service().freeFuelButton->interactable());
  // At 0.9 s the gauge must be visibly under way, and after 1.9 s in total it must be full.
  StepSeconds(0.9f);
  const float gauge = Service().fuelFillImage->fillAmount();
  EXPECT_GT(gauge, 0.2f);
  EXPECT_LT(gauge, 0.8f) << "the gauge animates on real time while the game is stopped";
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(Service().fuelFillImage->fillAmount(), 1.0f);

  ASSERT_NO_FATAL_FAILURE(Press(Panel(), "Close Button"));
  EXPECT_FALSE(Panel().activeSelf());
  EXPECT_FALSE(Hub().pauseOverlay->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // Closing the panel let game time run again, and the bus needs some of it to start its engine
  // before it can drive.
  StepSeconds(1.2f);  // the engine turns over
  EXPECT_TRUE(bus->engineRunning());
  EXPECT_GT(DriveFor(3.0f), 2.0f) << "it drives on";
  EXPECT_FALSE(Panel().activeSelf());
  EXPECT_EQ(Controller().State(), GameState::Started);
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneServiceTest, AFreeRefuelPlaysARewardedAdvertFirst) {
  ASSERT_NO_FATAL_FAILURE(Board());
  ASSERT_NO_FATAL_FAILURE(RunDry());
  ASSERT_TRUE(Panel().activeSelf());
  ASSERT_NO_FATAL_FAILURE(Press(Panel(), "Free Fuel Button"));
  ASSERT_TRUE(AdvertOnScreen());
  EXPECT_FLOAT_EQ(bus->fuelTank(), 0.0f) << "nothing before the advert was watched";
  EXPECT_NE(engine().Find("Simulated Advert"), nullptr);
  // Slightly longer than the advert runs. Until it ends the tank stays empty; afterwards it is
  // full.
  StepSeconds(5.2f);
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_FLOAT_EQ(bus->fuelTank(), bus->fuelTankCapacity());
  // The free refuel leaves the 500 coins alone and is counted as 1 in the preferences instead.
  EXPECT_EQ(CoinController::Instance()->Coins(), 500);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("benzin"), 1);
  EXPECT_FALSE(Service().freeFuelButton->interactable());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "back to the panel, game still stopped";
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneServiceTest, ADamagedBusGetsTheServiceButtonAndBuysARepair) {
  ASSERT_NO_FATAL_FAILURE(Board());
  // The button is hidden at first, so it is looked up with Under, which does not skip inactive
  // objects.
  engine::GameObject* offer = Under(*engine().Find("HUD"), "Service Button");
  ASSERT_NE(offer, nullptr);
  EXPECT_FALSE(offer->activeSelf()) << "not while the bus is sound";
  // A heavy block runs into the side of the bus.
  engine::GameObject& block = engine().activeScene().CreateGameObject("Block");
  // The block starts 6 m to the right of the bus, raised by 1.9 m, and flies left at 20 m/s. It
  // would cover those 6 m in 0.3 s, and it meets the side of the bus sooner than that.
  block.transform().SetPosition(bus->transform().position() + bus->transform().right() * 6.0f +
                                engine::Vector3{0.0f, 1.9f, 0.0f});
  block.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{1.0f});
  auto& body = block.AddComponent<engine::Rigidbody>();
  body.SetMass(8000.0f);
  body.SetVelocity(-bus->transform().right() * 20.0f);
  // Stops at the first frame in which the bus counts as damaged, and gives up after 100 frames.
  for (int i = 0; i < 100 && bus->repaired(); ++i) engine().Tick(kFrame);
  // The block is removed at once so that it cannot push or hit the bus again during the repair.
  engine::DestroyImmediate(block);
  ASSERT_FALSE(bus->repaired());
  StepSeconds(0.1f);
  ASSERT_TRUE(offer->activeSelf());
  ASSERT_NO_FATAL_FAILURE(Press(*engine().Find("HUD"), "Service Button"));
  ASSERT_TRUE(Panel().activeSelf());
  // A damaged bus is shown as a half-filled gauge, whereas the empty tank above gave a gauge of
  // zero.
  EXPECT_FLOAT_EQ(Service().damageFillImage->fillAmount(), 0.5f);
  ASSERT_NO_FATAL_FAILURE(Press(Panel(), "Buy Repair Button"));
  EXPECT_EQ(CoinController::Instance()->Coins(), 450);
  EXPECT_TRUE(bus->repaired());
  ASSERT_NO_FATAL_FAILURE(Press(Panel(), "Close Button"));
  StepSeconds(0.1f);
  EXPECT_FALSE(offer->activeSelf());
}

TEST_F(DaySceneServiceTest, TheCoinAdvertButtonPaysThreeHundredForAWatchedAdvert) {
  ASSERT_NO_FATAL_FAILURE(Board());
  ASSERT_NO_FATAL_FAILURE(Press(*engine().Find("HUD"), "+300 $ (advert) Button"));
  ASSERT_TRUE(AdvertOnScreen());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the drive waits for the advert";
  StepSeconds(5.2f);
  // 500 coins at the start plus the 300 for the advert.
  EXPECT_EQ(CoinController::Instance()->Coins(), 800);
  EXPECT_EQ(CoinController::Instance()->coinsText->text(), "800 $");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // Keeps the game running for a while to catch a reward that is paid out a second time.
  StepSeconds(2.0f);
  EXPECT_EQ(CoinController::Instance()->Coins(), 800) << "paid once";
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneServiceTest, TheResultScreensCarryABannerAndNavigationShowsAnInterstitial) {
  ASSERT_NO_FATAL_FAILURE(Board());
  // The level is ended directly instead of being driven to its last stop; the wait gives the
  // success screen time to appear.
  Controller().FinishGame();
  StepSeconds(1.6f);
  engine::GameObject& success = *Hub().finishSuccess;
  ASSERT_TRUE(success.activeSelf());
  const banner* top = success.GetComponent<banner>();
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->view());
  EXPECT_TRUE(top->view()->isVisible());
  EXPECT_EQ(top->view()->position(), engine::AdPosition::Top);

  // The order matters here: by the time the advert is up, the success screen and its banner are
  // already gone, so nothing of the old screen is left when the advert closes.
  ASSERT_NO_FATAL_FAILURE(Press(success, "Next Level Button"));
  EXPECT_FALSE(success.activeSelf()) << "the navigation is done first";
  EXPECT_FALSE(top->view()->isVisible()) << "the banner leaves with its screen";
  ASSERT_TRUE(AdvertOnScreen());
  EXPECT_EQ(engine().FindObjectsOfType<AdmobReq>().size(), 1u);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the next level waits for the advert";
  StepSeconds(5.2f);
  EXPECT_FALSE(AdvertOnScreen());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Problems(), "");
}

TEST_F(DaySceneServiceTest, TheAdvertControllersArriveOnceAndSurviveTheNextLoad) {
  ASSERT_NO_FATAL_FAILURE(Load());
  // Both pointers are kept across the second load to compare identity, not just presence.
  auto* rewarded = Korvane::Controllers::AdsController::Instance();
  ASSERT_NE(rewarded, nullptr);
  AdmobReq* interstitials = engine().FindObjectOfType<AdmobReq>();
  ASSERT_NE(interstitials, nullptr);
  engine().LoadScene(busdrive::scenes::kDaySceneName);
  engine().Tick(kFrame);
  EXPECT_EQ(Korvane::Controllers::AdsController::Instance(), rewarded);
  // Comparing with a list of exactly one pointer proves two things: the first object survived, and
  // the newly loaded scene did not leave a second one beside it.
  EXPECT_EQ(engine().FindObjectsOfType<AdmobReq>(), std::vector<AdmobReq*>{interstitials});
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace scene_tests
