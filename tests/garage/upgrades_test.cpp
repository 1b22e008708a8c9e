/*
 * Checks the two halves of truck upgrades: the garage screen that sells levels, and the loader
 * that turns stored levels into the driving figures of a truck. The two halves meet in the
 * preference store, where each truck has its own engine, speed and brake level. Both read those
 * levels as they start, so a test stores them before calling StartUpgrades or StartTruck. The
 * screen also needs a wallet, which StartUpgrades creates ahead of it.
 */
#include <string>
#include <vector>

#include "driving/vehicle_controller_2017.hpp"
#include "garage/upgrades.hpp"
#include "tests/garage/garage_fixture.hpp"

namespace garage_tests {
namespace {

class UpgradeTest : public GarageTest {
 protected:
  /// The upgrade screen of truck 0 (owned) with engine prices 100, 200, ...
  /// and the garage wallet holding `money`, started.
  UpgradeSystem& StartUpgrades(int money, int maxLevel = 10) {
    // Ownership and the chosen truck are stored before the screen is built, since the menu opens
    // only for an owned truck.
    Store(Keys::Truck(0), 3);
    Store(Keys::TruckID, 0);
    T_Money& wallet = StartMoney(money);
    UpgradeSystem* made = nullptr;
    engine.Build([&] {
      engine::GameObject& object = scene().CreateGameObject("Upgrades");
      made = &object.AddComponent<UpgradeSystem>();
      made->maxUpgradeLevel = maxLevel;
      for (int level = 0; level < maxLevel; ++level) {
        // Entry n is the price of going from level n to n + 1: the first engine level costs 100,
        // and at level 3 the label asks for 400.
        made->enginePrice.push_back(100 * (level + 1));
        made->speedPrice.push_back(50 * (level + 1));
        made->brakePrice.push_back(30 * (level + 1));
      }
      const auto text = [&](const char* name) {
        return engine::Ref<engine::Text>(&Panel(name, true).AddComponent<engine::Text>());
      };
      made->EngineTXT = text("Engine Level");
      made->enginePriceText = text("Engine Price");
      made->SpeedTXT = text("Speed Level");
      made->speedPriceText = text("Speed Price");
      made->Shop = Panel("Shop");
      made->upgradeMenu = Panel("Upgrade Menu");
      made->controlls = Panel("Controls", true);
    });
    Step();
    // The callback never assigns tMoney, so this shows that the screen found the wallet by itself
    // when it started. Tests rely on that link to read the balance after a purchase.
    EXPECT_EQ(made->tMoney.get(), &wallet);
    return *made;
  }
};

TEST_F(UpgradeTest, AnUpgradeNeedsMoreThanItsPrice) {
  struct Case {
    int money;
    bool bought;
  };
  // The comparison is strict: with 100 against a price of 100 the purchase is refused and the shop
  // panel opens, while 101 buys level 1 and leaves 1.
  for (const Case c : {Case{99, false}, Case{100, false}, Case{101, true}}) {
    SCOPED_TRACE("money " + std::to_string(c.money));
    UpgradeSystem& upgrades = StartUpgrades(c.money);
    upgrades.EngineUpgrade();
    EXPECT_EQ(Stored(Keys::Engine(0)), c.bought ? 1 : 0);
    EXPECT_EQ(upgrades.tMoney->GetMoney(), c.bought ? c.money - 100 : c.money);
    EXPECT_EQ(Stored(Keys::Coins), upgrades.tMoney->GetMoney());
    EXPECT_EQ(upgrades.Shop->activeSelf(), !c.bought);
    EXPECT_EQ(upgrades.EngineTXT->text(), c.bought ? "1 /10" : "0 /10");
    EXPECT_EQ(upgrades.enginePriceText->text(), c.bought ? "200 $" : "100 $");
    engine::DestroyImmediate(upgrades.gameObject());
    engine::DestroyImmediate(upgrades.tMoney->gameObject());
    // Emptying the store keeps a level bought in one pass from becoming the starting level of the
    // next.
    engine::PlayerPrefs::DeleteAll();
  }
}

TEST_F(UpgradeTest, TheStoredLevelsFillTheLabelsAndLevelTenIsCompletedWhateverTheMaximum) {
  struct Case {
    int maxLevel;
    int level;
    std::string levelText;
    std::string priceText;
  };
  // With a maximum of 12 the price list does hold an entry for level 10, yet the label must read
  // "Completed". Level 9 still shows entry 9, which is 1000.
  const Case cases[] = {
      {10, 3, "3 /10", "400 $"},
      {10, 10, "10 /10", "Completed"},
      {12, 10, "10 /12", "Completed"},
      {12, 9, "9 /12", "1000 $"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levelText);
    Store(Keys::Engine(0), c.level);
    UpgradeSystem& upgrades = StartUpgrades(0, c.maxLevel);
    EXPECT_EQ(upgrades.tEngine, c.level);
    EXPECT_EQ(upgrades.EngineTXT->text(), c.levelText);
    EXPECT_EQ(upgrades.enginePriceText->text(), c.priceText);
    engine::DestroyImmediate(upgrades.gameObject());
    engine::DestroyImmediate(upgrades.tMoney->gameObject());
  }
}

TEST_F(UpgradeTest, TheTopLevelIgnoresFurtherPurchases) {
  Store(Keys::Speed(0), 10);
  // The balance is far above any price, so only the level can stop the purchase. The shop panel
  // stays closed too, unlike when money is short.
  UpgradeSystem& upgrades = StartUpgrades(100000);
  upgrades.SpeedUpgrade();
  EXPECT_EQ(Stored(Keys::Speed(0)), 10);
  EXPECT_EQ(upgrades.tMoney->GetMoney(), 100000);
  EXPECT_FALSE(upgrades.Shop->activeSelf());
}

TEST_F(UpgradeTest, TheMenuOpensOnlyForAnOwnedTruck) {
  UpgradeSystem& upgrades = StartUpgrades(0);
  upgrades.ToggleUpgradeMenu(*upgrades.upgradeMenu);
  EXPECT_TRUE(upgrades.upgradeMenu->activeSelf());
  // Only truck 0 was stored as owned. If the second call were obeyed it would close the open menu,
  // so a menu still open means the call was ignored.
  Store(Keys::TruckID, 1);
  upgrades.ToggleUpgradeMenu(*upgrades.upgradeMenu);
  EXPECT_TRUE(upgrades.upgradeMenu->activeSelf()) << "truck 1 is locked";
}

class UpgradeLoaderTest : public GarageTest {
 protected:
  VehicleController2017& StartTruck() {
    VehicleController2017* controller = nullptr;
    engine.Build([&] {
      engine::GameObject& truck = scene().CreateGameObject("Truck");
      controller = &truck.AddComponent<VehicleController2017>();
      auto& loader = truck.AddComponent<UpgradeLoader>();
      // Each list has three entries, so the usable levels are 0 to 2.
      loader.enginePower = {1000.0f, 1100.0f, 1200.0f};
      loader.maxSpeed = {70.0f, 72.0f, 74.0f};
      loader.brakeUpgrade = {900.0f, 950.0f, 1000.0f};
    });
    Step();
    return *controller;
  }
};

TEST_F(UpgradeLoaderTest, TheStoredLevelsTuneTheTruckAndALevelBeyondTheListTakesTheLast) {
  Store(Keys::TruckID, 2);
  Store(Keys::Engine(2), 1);
  Store(Keys::Speed(2), 2);
  // Level 9 is past the end of the brake list, so the last entry, 1000, is used and the correction
  // is logged. The engine at level 1 gets 1100 and the speed at level 2 gets 74.
  Store(Keys::Brake(2), 9);
  const VehicleController2017& truck = StartTruck();
  EXPECT_EQ(truck.enginePower, 1100.0f);
  EXPECT_EQ(truck.maxSpeed, 74.0f);
  EXPECT_EQ(truck.brakePower, 1000.0f);
  EXPECT_TRUE(log.Contains("Stored Brake upgrade level 9 of truck 2 is outside 0 to 2; using 2"));
}

TEST_F(UpgradeLoaderTest, InTheGarageTheTruckKeepsItsTuning) {
  engine.RegisterScene("Garage", [](engine::Scene&) {});
  // The garage scene must be current before the truck starts. Engine level 2 would otherwise mean
  // 1200; a default-constructed controller supplies the untouched figure to compare with.
  engine.LoadScene("Garage");
  Store(Keys::Engine(0), 2);
  const VehicleController2017& truck = StartTruck();
  EXPECT_EQ(truck.enginePower, VehicleController2017{}.enginePower);
}

}  // namespace
}  // namespace garage_tests
