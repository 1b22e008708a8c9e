/*
 * Checks the service panel that sells repairs and refuelling for coins or gives them for free.
 * Most tests start a wallet and a bus, build the panel hidden and then open it, since opening is
 * what reads the balance, the tank and the repair state into texts, gauges and buttons. A service
 * method is then called directly, as a button would do, and its effect is checked on the wallet,
 * the store, the bus and the panel itself. The wallet and bus must be started before Open for the
 * panel to show them.
 */
#include <gtest/gtest.h>

#include "economy/buy_gas_ui.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/selectable.hpp"
#include "tests/economy/economy_fixture.hpp"

namespace economy_tests {
namespace {

using Korvane::UI::BuyGasUI;
using Korvane::Utils::PlayerPrefsUtil;

/// The service panel with all its texts, gauges and buttons, built hidden
/// (as the scene has it) and opened by Open.
class BuyGasUITest : public EconomyTest {
 protected:
  BuyGasUI& BuildPanel(int damageCoins = 50, int fuelCoins = 50) {
    engine.Build([&] {
      panelObject = &scene().CreateGameObject("Service Panel");
      panel = &panelObject->AddComponent<BuyGasUI>();
      panel->damageCoins = damageCoins;
      panel->fuelCoins = fuelCoins;
      // Every widget becomes a child of the panel, so switching the panel's object on or off takes
      // them all along.
      const auto child = [&](const char* name) -> engine::GameObject& {
        return scene().CreateGameObject(name, &panelObject->transform());
      };
      panel->coinsText = child("Coins").AddComponent<engine::Text>();
      panel->damageCoinsText = child("Damage Price").AddComponent<engine::Text>();
      panel->fuelCoinsText = child("Fuel Price").AddComponent<engine::Text>();
      panel->damageFillImage = child("Damage Gauge").AddComponent<engine::Image>();
      panel->fuelFillImage = child("Fuel Gauge").AddComponent<engine::Image>();
      panel->damageButton = child("Repair").AddComponent<engine::Button>();
      panel->fuelButton = child("Refuel").AddComponent<engine::Button>();
      panel->freeDamageButton = child("Free Repair").AddComponent<engine::Button>();
      panel->freeFuelButton = child("Free Refuel").AddComponent<engine::Button>();
      // Switched off while still inside Build, so the panel first becomes active in Open, after
      // the test has prepared the wallet and bus.
      panelObject->SetActive(false);
    });
    return *panel;
  }
  // The frame after activation lets the panel refresh before anything is checked. Closing and
  // opening again repeats that refresh.
  void Open() {
    panelObject->SetActive(true);
    Step();
  }
  void Close() { panelObject->SetActive(false); }

  engine::GameObject* panelObject = nullptr;
  BuyGasUI* panel = nullptr;
};

// The comparison is strict: 50 coins do not enable a button priced at 50, but 51 do. Each button
// follows its own price, so 50 coins enable a repair at 30 and not a refuel at 60. With no coins
// even a price of 0 stays disabled.
TEST_F(BuyGasUITest, PaidButtonsNeedMoreThanThePrice) {
  struct Case {
    int balance;
    int damagePrice;
    int fuelPrice;
    bool repairable;
    bool refuelable;
  };
  const Case cases[] = {
      {50, 50, 50, false, false},
      {51, 50, 50, true, true},
      {50, 30, 60, true, false},
      {0, 0, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    // Each case gets its own world and store, so no balance or wallet is left over from the one
    // before. The store has to be bound before SetCoins writes to it, and the balance written
    // before the wallet's first frame.
    engine::Engine world;
    engine::PreferenceStore fresh;
    engine::PlayerPrefsBinding bound{fresh};
    PlayerPrefsUtil::SetCoins(c.balance);
    engine::GameObject& walletObject = world.activeScene().CreateGameObject("Wallet");
    walletObject.AddComponent<Korvane::Controllers::CoinController>();
    // Only the two paid buttons are assigned. The panel has to cope with missing texts, gauges and
    // free buttons, and with no bus.
    auto& ui = world.activeScene().CreateGameObject("Panel").AddComponent<BuyGasUI>();
    ui.damageCoins = c.damagePrice;
    ui.fuelCoins = c.fuelPrice;
    ui.damageButton = ui.gameObject().AddComponent<engine::Button>();
    ui.fuelButton = world.activeScene().CreateGameObject("Fuel").AddComponent<engine::Button>();
    world.Tick(kFrame);
    EXPECT_EQ(ui.damageButton->interactable(), c.repairable);
    EXPECT_EQ(ui.fuelButton->interactable(), c.refuelable);
  }
}

TEST_F(BuyGasUITest, GaugesShowTheTankAndTheRepairState) {
  StartWallet(500);
  engine::CarController& bus = StartBus();
  bus.SetFuelTank(bus.fuelTankCapacity() / 2.0f);
  BuildPanel();
  Open();
  EXPECT_FLOAT_EQ(panel->fuelFillImage->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(panel->damageFillImage->fillAmount(), 1.0f) << "repaired";
  Close();
  // The damage gauge has two positions, 1 for repaired and 0.5 for damaged; it does not follow the
  // amount of damage.
  ASSERT_NO_FATAL_FAILURE(Damage(bus));
  Open();
  EXPECT_FLOAT_EQ(panel->damageFillImage->fillAmount(), 0.5f) << "damaged, whatever the damage";
}

TEST_F(BuyGasUITest, TextsShowTheBalanceGroupedAndThePricesPlain) {
  StartWallet(1500);
  StartBus();
  BuildPanel(1200, 75);
  Open();
  // The balance goes through the money format with its thousands separator, while a price of 1200
  // is shown without one.
  EXPECT_EQ(panel->coinsText->text(), "1,500 $");
  EXPECT_EQ(panel->damageCoinsText->text(), "1200 $");
  EXPECT_EQ(panel->fuelCoinsText->text(), "75 $");
}

TEST_F(BuyGasUITest, APaidRefuelChargesTheFuelPriceAndFillsTheTank) {
  auto& wallet = StartWallet(500);
  engine::CarController& bus = StartBus();
  // An empty tank, a stopped engine and blocked controls form the state of a bus that has run dry.
  // The refuel must undo all three, not just fill the tank.
  bus.SetFuelTank(0.0f);
  bus.KillEngine();
  bus.SetCanControl(false);
  BuildPanel(50, 70);
  Open();
  panel->FullFuel();
  // 500 - 70 = 430. The repair costs 50 here, so a mix-up of the two prices would leave 450.
  EXPECT_EQ(wallet.Coins(), 430);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 430);
  EXPECT_EQ(wallet.coinsText->text(), "430 $");
  EXPECT_EQ(panel->coinsText->text(), "430 $") << "the panel's balance follows the charge";
  EXPECT_FLOAT_EQ(bus.fuelTank(), bus.fuelTankCapacity());
  EXPECT_TRUE(bus.canControl());
  // A refuel disables both ways of getting fuel, paid and free, and leaves the repair button to
  // the balance.
  EXPECT_FALSE(panel->fuelButton->interactable());
  EXPECT_FALSE(panel->freeFuelButton->interactable());
  EXPECT_TRUE(panel->damageButton->interactable()) << "430 still buys a repair";
  // The engine starts only after its start time has passed, so the check waits a little longer
  // than that.
  StepSeconds(bus.tuning().engineStartTime + 0.1f);
  EXPECT_TRUE(bus.engineRunning());
}

TEST_F(BuyGasUITest, AFreeRepairKeepsTheBalanceAndRepairsTheBus) {
  auto& wallet = StartWallet(500);
  engine::CarController& bus = StartBus();
  ASSERT_NO_FATAL_FAILURE(Damage(bus));
  BuildPanel();
  Open();
  panel->ArabaTamirEt();
  EXPECT_EQ(wallet.Coins(), 500);
  EXPECT_FALSE(panel->damageButton->interactable());
  EXPECT_FALSE(panel->freeDamageButton->interactable());
  // The bus is looked at after a frame has run, whereas the buttons are disabled within the call
  // itself.
  Step();
  EXPECT_TRUE(bus.repaired());
  EXPECT_EQ(bus.damage(), 0.0f);
}

TEST_F(BuyGasUITest, ReopeningEnablesThePaidButtonWhileTheBalanceStillExceedsThePrice) {
  StartWallet(200);
  StartBus();
  BuildPanel();
  Open();
  panel->FullDamage();
  EXPECT_FALSE(panel->damageButton->interactable());
  Close();
  Open();
  // 200 - 50 = 150 is left. The button state after a purchase is not remembered: opening works it
  // out again from balance and price.
  EXPECT_TRUE(panel->damageButton->interactable()) << "150 > 50";
  EXPECT_TRUE(panel->freeDamageButton->interactable());
}

TEST_F(BuyGasUITest, AFreeServiceIsOfferedAgainAtTheNextOpening) {
  StartWallet(500);
  StartBus();
  BuildPanel();
  Open();
  panel->BenziniDoldur();
  EXPECT_FALSE(panel->freeFuelButton->interactable());
  EXPECT_FALSE(panel->fuelButton->interactable());
  Close();
  Open();
  EXPECT_TRUE(panel->freeFuelButton->interactable());
  EXPECT_TRUE(panel->fuelButton->interactable());
}

// Both buttons are enabled at opening with 80 coins; after one purchase of 50
// the other one no longer may overdraw the wallet, even if it is still called.
TEST_F(BuyGasUITest, ASecondPurchaseWithTooFewCoinsIsRefused) {
  auto& wallet = StartWallet(80);
  engine::CarController& bus = StartBus();
  // Without damage the last check would prove nothing, as an intact bus counts as repaired from
  // the start.
  ASSERT_NO_FATAL_FAILURE(Damage(bus));
  bus.SetFuelTank(1.0f);
  BuildPanel();
  Open();
  ASSERT_TRUE(panel->damageButton->interactable());
  panel->FullFuel();
  EXPECT_EQ(wallet.Coins(), 30);
  EXPECT_FALSE(panel->damageButton->interactable()) << "30 does not buy a repair";
  // Called although the button is disabled, so the refusal has to come from the method's own look
  // at the balance.
  panel->FullDamage();
  Step();
  EXPECT_EQ(wallet.Coins(), 30);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 30);
  EXPECT_FALSE(bus.repaired()) << "nothing bought, nothing repaired";
}

// The wallet could pay for both services, so it is the absence of a bus that stops the charge.
TEST_F(BuyGasUITest, WithoutAVehicleNothingIsCharged) {
  auto& wallet = StartWallet(500);
  BuildPanel();
  Open();
  panel->FullFuel();
  panel->FullDamage();
  EXPECT_EQ(wallet.Coins(), 500);
}

TEST_F(BuyGasUITest, TheGaugeBouncesUpToFullOnRealTimeWhileGameTimeIsStopped) {
  StartWallet(500);
  engine::CarController& bus = StartBus();
  bus.SetFuelTank(bus.fuelTankCapacity() / 2.0f);
  BuildPanel();
  Open();
  engine::Time::SetTimeScale(0.0f);  // the panel pauses the game in the scene
  panel->BenziniDoldur();
  EXPECT_FLOAT_EQ(panel->fuelFillImage->fillAmount(), 1.0f) << "set at once";
  // The fill runs from 0.5 to 1 in 1.8 s. Half way through, the easing gives one half: 0.5 + 0.5 *
  // 0.5 = 0.75. Since game time stands still, the gauge can reach this only on real time.
  Step(45);  // 0.9 s: half way, where the in-out bounce is at one half
  EXPECT_NEAR(panel->fuelFillImage->fillAmount(), 0.75f, 1e-3f);
  StepSeconds(0.9f);
  EXPECT_FLOAT_EQ(panel->fuelFillImage->fillAmount(), 1.0f);
  // The finished animation must leave the tween system, not stay there at its end value.
  EXPECT_EQ(engine.System<engine::TweenSystem>().activeCount(), 0u);
  // The time scale is set through a static call, so it is put back by hand for whatever runs next.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(BuyGasUITest, FreeServiceFlagsAreStored) {
  BuildPanel();
  // Works on a panel that was never opened. Each service has its own key, and storing one must not
  // create the other.
  panel->FreeDamage();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("damage"), 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("benzin"));
  panel->FreeFuel();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("benzin"), 1);
}

TEST_F(BuyGasUITest, GoToGarageLoadsTheConfiguredScene) {
  engine.RegisterScene("Workshop", [](engine::Scene&) {});
  BuildPanel();
  panel->garageScene = "Workshop";
  // Neither a wallet nor a bus exists here; the panel opens without them.
  Open();
  panel->GoToGarage();
  Step();
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Workshop");
}

}  // namespace
}  // namespace economy_tests
