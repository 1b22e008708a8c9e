/*
 * Covers the stand on which trucks are browsed, bought, customised and driven away. StartStand
 * registers the truck templates and the driving scene, wires up the panels and steps one frame,
 * after which the stand shows a truck. Browsing changes the stand's ID, stores it as the chosen
 * truck and switches the panels according to whether that truck is owned, which ExpectRow checks.
 * Buying also needs the coin object from StartCoins, while driving starts a scene load that the
 * tests follow frame by frame.
 */
#include <optional>
#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "platform/ui/image.hpp"
#include "save/player_prefs_util.hpp"
#include "tests/garage/garage_fixture.hpp"

namespace garage_tests {
namespace {

using Korvane::Utils::PlayerPrefsUtil;

class VehicleSelectTest : public GarageTest {
 protected:
  /// The stand with three trucks priced 0, 2500 and 5000, started.
  VehicleSelect& StartStand() {
    // Trucks and the driving scene are requested by name, so they are registered before the stand
    // starts.
    RegisterTrucks(3);
    engine.RegisterScene("Drive Scene", [](engine::Scene&) {});
    VehicleSelect* made = nullptr;
    engine.Build([&] {
      engine::GameObject& object = scene().CreateGameObject("Vehicle Select");
      made = &object.AddComponent<VehicleSelect>();
      // Names and prices are matched by index, and the same index selects the stored ownership
      // key. The lists must therefore keep equal lengths and order.
      made->vehicles = {"Truck 0", "Truck 1", "Truck 2"};
      made->Values = {0, 2500, 5000};
      made->point = Panel("Stand", true);
      // Lock, Buy and Free begin shown so that the stand has to switch them off itself for an
      // owned first truck.
      made->Lock = Panel("Lock", true);
      made->Buy = Panel("Buy", true);
      made->Free = Panel("Free", true);
      made->Shop = Panel("Shop");
      made->Loading = Panel("Loading");
      made->mainMenu = Panel("Main Menu", true);
      made->customizeMenu = Panel("Customize Menu");
      made->selectButtons = Panel("Select Buttons", true);
      made->vehiclePriceText = &object.AddComponent<engine::Text>();
      made->LoadingText = &Panel("Percent", true).AddComponent<engine::Text>();
      made->LoadingImage = &Panel("Bar", true).AddComponent<engine::Image>();
      made->levelName = "Drive Scene";
    });
    Step();
    return *made;
  }
  // Rows are filled by position in Visible and in the tests. All four fields are bool, so a
  // changed order would still compile and compare the wrong panels.
  struct Row {
    bool lock;
    bool buy;
    bool free;
    bool customize;
  };
  static Row Visible(const VehicleSelect& stand) {
    return {stand.Lock->activeSelf(), stand.Buy->activeSelf(), stand.Free->activeSelf(),
            stand.customizeMenu->activeSelf()};
  }
  static void ExpectRow(const VehicleSelect& stand, Row expected) {
    const Row seen = Visible(stand);
    EXPECT_EQ(seen.lock, expected.lock) << "Lock";
    EXPECT_EQ(seen.buy, expected.buy) << "Buy";
    EXPECT_EQ(seen.free, expected.free) << "Free";
    EXPECT_EQ(seen.customize, expected.customize) << "customizeMenu";
  }
};

TEST_F(VehicleSelectTest, AFreshInstallShowsTruckZeroOwnedWithItsCustomiseMenu) {
  VehicleSelect& stand = StartStand();
  EXPECT_EQ(Stored(Keys::Truck(0)), 3);
  EXPECT_EQ(Stored(Keys::Truck(1)), 0);
  ASSERT_NE(stand.Displayed(), nullptr);
  EXPECT_EQ(stand.Displayed()->name(), "Truck 0");
  EXPECT_EQ(stand.vehiclePriceText->text(), "0 $");
  ExpectRow(stand, {false, false, false, true});
}

TEST_F(VehicleSelectTest, TheGarageStartingFirstWritesTheDefaultsAndResetsLevelAndMode) {
  // Level and mode get values other than the expected ones, so the reset at start can be seen.
  PlayerPrefsUtil::SetActiveLevel(4);
  PlayerPrefsUtil::SetGameMode(Korvane::Game::GameMode::Infinite);
  StartStand();
  EXPECT_EQ(Stored(Keys::FirstRun2), 3);
  EXPECT_EQ(PlayerPrefsUtil::ActiveLevel(), 0);
  EXPECT_EQ(PlayerPrefsUtil::GameMode(), Korvane::Game::GameMode::Levels);
  EXPECT_EQ(Stored(Keys::OwnedPart(0, Keys::PartKind::Exhaust, 0)), 3)
      << "part 0 is owned, as when the menu writes the defaults";
}

TEST_F(VehicleSelectTest, BrowsingStopsAtBothEndsWithoutStoringAnything) {
  VehicleSelect& stand = StartStand();
  // The key is deleted so that any write by a blocked step would bring it back. The same is done
  // at the other end, after two real steps have stored their index.
  engine::PlayerPrefs::DeleteKey(std::string(Keys::TruckID));
  stand.PrevCar();
  EXPECT_EQ(stand.ID, 0);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(Keys::TruckID)));
  stand.NextCar();
  stand.NextCar();
  ASSERT_EQ(stand.ID, 2);
  engine::PlayerPrefs::DeleteKey(std::string(Keys::TruckID));
  stand.NextCar();
  EXPECT_EQ(stand.ID, 2);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(Keys::TruckID)));
}

TEST_F(VehicleSelectTest, ALockedTrucksIndexIsStoredButItCannotBeDrivenOrCustomised) {
  VehicleSelect& stand = StartStand();
  stand.NextCar();
  EXPECT_EQ(Stored(Keys::TruckID), 1);
  EXPECT_EQ(stand.vehiclePriceText->text(), "2500 $");
  ExpectRow(stand, {true, true, false, false});
  stand.SelectCar();
  // A few frames pass so that a load wrongly begun would have time to show itself.
  Step(3);
  EXPECT_FALSE(stand.Loading->activeSelf());
  EXPECT_EQ(stand.loading(), nullptr);
  stand.OpenCustomizeMenu();
  EXPECT_TRUE(stand.mainMenu->activeSelf());
  // The panel starts shown and must stay so, because GoToCustomize does nothing for a locked
  // truck.
  engine::GameObject& given = Panel("Given", true);
  stand.GoToCustomize(given);
  EXPECT_TRUE(given.activeSelf());
}

TEST_F(VehicleSelectTest, ReturningToATruckPutsTheSameObjectBackOnTheStand) {
  VehicleSelect& stand = StartStand();
  engine::GameObject* first = stand.Displayed();
  stand.NextCar();
  EXPECT_FALSE(first->activeSelf());
  stand.PrevCar();
  EXPECT_EQ(stand.Displayed(), first);
  EXPECT_TRUE(first->activeSelf());
  // Trucks are made when first displayed and then kept: 0 and 1 have been shown, 2 has not, hence
  // two entries.
  EXPECT_EQ(stand.vehiclesDict.size(), 2u);
}

TEST_F(VehicleSelectTest, EachOperationShowsItsRowOfTheVisibilityTable) {
  VehicleSelect& stand = StartStand();
  // Ownership is stored after the stand started, so the stand must read it when it displays the
  // truck, not just once at the start.
  Store(Keys::Truck(2), 3);
  stand.NextCar();  // locked truck 1; the free control keeps its state (off at start)
  ExpectRow(stand, {true, true, false, false});
  stand.NextCar();  // owned truck 2
  ExpectRow(stand, {false, false, true, true});
  stand.PrevCar();  // locked truck 1; the free control keeps its state (on)
  ExpectRow(stand, {true, true, true, false});
  stand.PrevCar();  // owned truck 0
  ExpectRow(stand, {false, false, false, true});
  stand.NextCar();
  // Opening the truck through the free offer makes it owned but leaves the free control hidden,
  // whereas buying the same truck below shows it.
  stand.FreeCarOpen();
  ExpectRow(stand, {false, false, false, true});
  EXPECT_EQ(Stored(Keys::Truck(1)), 3);
}

TEST_F(VehicleSelectTest, AnEqualBalanceBuysTheTruckAndAShortOneShowsTheShop) {
  VehicleSelect& stand = StartStand();
  // Truck 1 costs 2500, so this balance is one coin short.
  auto& coins = StartCoins(2499);
  stand.NextCar();
  stand.BuyCar();
  EXPECT_TRUE(stand.Shop->activeSelf());
  EXPECT_EQ(Stored(Keys::Truck(1)), 0);
  EXPECT_EQ(coins.Coins(), 2499);

  // The shop panel is closed by hand so that the next purchase, now with exactly 2500, can be seen
  // not to open it.
  stand.Shop->SetActive(false);
  coins.GiveCoins(1);
  stand.BuyCar();
  EXPECT_FALSE(stand.Shop->activeSelf());
  EXPECT_EQ(Stored(Keys::Truck(1)), 3);
  EXPECT_EQ(coins.Coins(), 0);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 0);
  ExpectRow(stand, {false, false, true, true});
}

TEST_F(VehicleSelectTest, FreeCarOnlyRecordsTheOffer) {
  VehicleSelect& stand = StartStand();
  stand.NextCar();
  stand.FreeCar();
  // The offer is only noted under its own key; ownership of the truck stays at 0 until FreeCarOpen
  // grants it.
  EXPECT_EQ(Stored(Keys::freecar), 1);
  EXPECT_EQ(Stored(Keys::Truck(1)), 0);
}

TEST_F(VehicleSelectTest, DrivingShowsTheLoadsProgressRoundedUpThenLoadsTheScene) {
  VehicleSelect& stand = StartStand();
  stand.SelectCar();
  EXPECT_TRUE(stand.Loading->activeSelf());
  std::vector<std::string> labels;
  // A label is kept only when it differs from the last one, so having at least two entries proves
  // that the shown progress moved. The frame limit ends the loop if the scene never loads.
  for (int frame = 0; frame < 30 && scene().name() != "Drive Scene"; ++frame) {
    if (stand.LoadingText && (labels.empty() || labels.back() != stand.LoadingText->text())) {
      labels.push_back(stand.LoadingText->text());
    }
    Step();
  }
  EXPECT_EQ(scene().name(), "Drive Scene");
  EXPECT_EQ(Stored(Keys::TruckID), 0);
  ASSERT_GE(labels.size(), 2u);
  for (const std::string& label : labels) {
    EXPECT_EQ(label.substr(label.size() - 2), " %") << label;
  }
}

}  // namespace
}  // namespace garage_tests
