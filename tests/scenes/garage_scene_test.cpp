/*
 * Plays the menu and the garage through named buttons and checks what follows in the stored
 * preferences, in the garage's objects and texts, and on the vehicle in a driving scene. Prices,
 * colours and upgrade values are mostly read from the built-in garage data, so the expectations
 * follow that data. GarageRunTest shares one long route, from buying truck 1 to entering a driving
 * scene, and its tests then check what arrived there. The order of presses matters, because a
 * button can be pressed only while its panel offers it.
 */
#include <gtest/gtest.h>

#include "driving/vehicle_controller_2017.hpp"
#include "economy/coin_controller.hpp"
#include "garage/main_menu.hpp"
#include "garage/paint.hpp"
#include "garage/t_money.hpp"
#include "garage/t_shop.hpp"
#include "garage/upgrades.hpp"
#include "platform/app/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/graphic.hpp"
#include "save/pref_keys.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/garage_loader.hpp"
#include "scenes/garage_menus.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"
#include "tests/scenes/garage_scene_fixture.hpp"

namespace scene_tests {
namespace {

namespace Keys = Korvane::Utils::PrefKeys;
using engine::PlayerPrefs;

int Stored(const std::string& key) { return PlayerPrefs::GetInt(key); }
// For the keys held as string views; GetInt is handed a std::string made from them.
int Stored(std::string_view key) { return PlayerPrefs::GetInt(std::string(key)); }

// Relies on the built-in garage being valid, since `data` is dereferenced without a check.
const busdrive::scenes::GarageData& Data() { return *busdrive::scenes::BuiltInGarage().data; }

/// The body colour of the player's vehicle in the active scene.
engine::Color BodyColor() {
  // With no ColorLoader or no material the result is a default Color, so the caller's comparison
  // decides and no null pointer is followed.
  const ColorLoader* paint = engine::FindObjectOfType<ColorLoader>();
  return paint && paint->mat ? paint->mat->color() : engine::Color{};
}

TEST_F(GarageSceneTest, TheMenuWritesTheFirstRunDefaultsOnceAndPlayLoadsTheGarage) {
  Load(busdrive::scenes::kGirisSceneName);
  ASSERT_EQ(Problems(), "");
  EXPECT_EQ(Stored(Keys::FirstRun2), 3);
  EXPECT_EQ(Stored(Keys::Coins), Data().menu.startingScore);
  EXPECT_EQ(Stored(Keys::Truck(0)), 3);
  EXPECT_EQ(Stored(Keys::TruckColor(1)), 1);
  EXPECT_EQ(Stored(Keys::AmbientSound), 3);
  EXPECT_EQ(Stored(Keys::OwnedPart(9, Keys::PartKind::Ring, 0)), 3);
  // The defaults reach index 9 and stop before 10. HasKey is asked because a number alone could
  // not tell a missing key from a stored value.
  EXPECT_FALSE(PlayerPrefs::HasKey(Keys::OwnedPart(10, Keys::PartKind::Ring, 0)));

  // Differs from the starting score, so writing the defaults a second time would show.
  PlayerPrefs::SetInt(std::string(Keys::Coins), 7);
  Load(busdrive::scenes::kGirisSceneName);
  EXPECT_EQ(Stored(Keys::Coins), 7) << "the defaults are written once";

  Press("Play Button");
  ASSERT_TRUE(StepUntilScene(busdrive::scenes::kGarageSceneName));
  // StepUntilScene returns as soon as the scene is active; this gives the garage a further frame
  // before the stand is read.
  Step();
  EXPECT_EQ(Stand().ID, 0);
  ASSERT_NE(Stand().Displayed(), nullptr);
  EXPECT_EQ(Stand().Displayed()->name(), "Hauler Truck");
}

TEST_F(GarageSceneTest, TheRateButtonOpensTheConfiguredStorePage) {
  Load(busdrive::scenes::kGirisSceneName);
  Press("Rate Button");
  const auto& opened = engine::Application::State().lastOpenedURL();
  ASSERT_TRUE(opened.has_value());
  // The address is the store page followed directly by the identifier, with nothing put between
  // them, so any separator has to be part of the data.
  EXPECT_EQ(*opened, Data().menu.storePage + Data().menu.identifier);
}

TEST_F(GarageSceneTest, AFreshGarageShowsTruckZeroOwnedAndEveryOtherPartLocked) {
  Load(busdrive::scenes::kGarageSceneName);
  ASSERT_EQ(Problems(), "");
  EXPECT_EQ(Stored(Keys::FirstRun2), 3) << "the garage writes the defaults when it is first";
  EXPECT_EQ(Stored(Keys::OwnedPart(0, Keys::PartKind::Horn, 0)), 3);
  EXPECT_TRUE(Stand().customizeMenu->activeSelf());
  EXPECT_FALSE(Stand().Lock->activeSelf());
  EXPECT_EQ(Stand().vehiclePriceText->text(), "0 $");
  EXPECT_EQ(Shown<T_Exhaust>(), std::vector<int>{0});
  EXPECT_EQ(Shown<T_Rings>(), std::vector<int>{0});

  Press("Parts Button");
  Step();
  const T_Shop& shop = *engine::FindObjectOfType<T_Shop>();
  // Fatal because the loop and the index below depend on the size. Ring 0 is owned from the start,
  // which is why the loop over locked rings begins at 1.
  ASSERT_EQ(shop.ringLocks.size(), 11u);
  EXPECT_FALSE(shop.ringLocks[0]->activeSelf());
  for (std::size_t i = 1; i < shop.ringLocks.size(); ++i) {
    EXPECT_TRUE(shop.ringLocks[i]->activeSelf()) << "ring " << i;
  }
  EXPECT_EQ(shop.exhaustPriceTexts[1]->text(), std::to_string(Data().parts.exhaust.prices[1]));
}

// The parts strip lies where the stand's menu is: the two never show together.
TEST_F(GarageSceneTest, ThePartsStripTakesTheStandMenusPlaceUntilItCloses) {
  Load(busdrive::scenes::kGarageSceneName);
  Press("Parts Button");
  Step();
  // Find is used as the test for being shown: it gives the panel while it is open and null once it
  // has closed.
  ASSERT_NE(engine::GameObject::Find(busdrive::scenes::kPartsPanelName), nullptr);
  EXPECT_FALSE(Stand().mainMenu->activeSelf());
  EXPECT_FALSE(Stand().selectButtons->activeSelf());
  Press("Close Button");
  Step();
  EXPECT_EQ(engine::GameObject::Find(busdrive::scenes::kPartsPanelName), nullptr);
  EXPECT_TRUE(Stand().mainMenu->activeSelf());
  EXPECT_TRUE(Stand().selectButtons->activeSelf());
}

TEST_F(GarageSceneTest, TheStandOpensOnTruckZeroWhateverIsStoredAndPaintsThatTruck) {
  // Loading must put this back to 0. If 2 stayed stored, the colour chosen below would be saved
  // for truck 2 while truck 0 is on display.
  PlayerPrefs::SetInt(std::string(Keys::TruckID), 2);
  Load(busdrive::scenes::kGarageSceneName);
  EXPECT_EQ(Stand().ID, 0);
  EXPECT_EQ(Stored(Keys::TruckID), 0);
  Press("Paint Button");
  Press("Colour 3 Button");
  EXPECT_EQ(Stored(Keys::TruckColor(0)), 3);
  EXPECT_FALSE(PlayerPrefs::HasKey(Keys::TruckColor(2)));
  EXPECT_EQ(BodyColor(), Data().palette[3]) << "truck 0 shows its paint at once";
}

// Choosing an item puts it on the truck and opens the purchase window, but closing that window
// without buying leaves the fitted part at 0. Loading the garage again therefore brings back item
// 0.
TEST_F(GarageSceneTest, APreviewStaysOnTheStandUntilTheGarageLoadsAgain) {
  Load(busdrive::scenes::kGarageSceneName);
  Press("Parts Button");
  Step();
  Press("Roof Button");
  Press("Roof 2 Button");
  EXPECT_TRUE(engine().Find(busdrive::scenes::kPurchaseWindowName)->activeSelf());
  Press("Close Button");
  EXPECT_EQ(Shown<T_Roof>(), std::vector<int>{2});
  EXPECT_EQ(Stored(Keys::FittedPart(0, Keys::PartKind::Roof)), 0);
  Load(busdrive::scenes::kGarageSceneName);
  Step();
  EXPECT_EQ(Shown<T_Roof>(), std::vector<int>{0});
}

TEST_F(GarageSceneTest, TheFreeUnlockOpensTheTruckOnceTheCarAdvertWasWatched) {
  PlayerPrefs::SetInt(Keys::Truck(1), 3);
  Load(busdrive::scenes::kGarageSceneName);
  Step(100);  // the advert slots load
  Press("> Button");
  Press("> Button");
  ASSERT_EQ(Stand().ID, 2);
  ASSERT_TRUE(Stand().Free->activeSelf());
  Press("Free Unlock (advert) Button");
  // The press only records the request; the truck itself is unlocked later, once the advert has
  // run.
  EXPECT_EQ(Stored(Keys::freecar), 1);
  EXPECT_EQ(Stored(Keys::Truck(2)), 0) << "not before the advert was watched";
  // Stops as soon as the truck is stored as unlocked. The limit of 500 frames turns an advert that
  // does not finish into a failed check below instead of an endless loop.
  for (int frame = 0; frame < 500 && Stored(Keys::Truck(2)) != 3; ++frame) Step();
  EXPECT_EQ(Stored(Keys::Truck(2)), 3);
  EXPECT_FALSE(Stand().Lock->activeSelf());
  EXPECT_TRUE(Stand().customizeMenu->activeSelf());
}

/// Buys truck 1, fits item 1 of every kind, paints it and raises each
/// upgrade one level, through the garage's buttons.
class GarageRunTest : public GarageSceneTest {
 protected:
  // Call it inside ASSERT_NO_FATAL_FAILURE: its own fatal assertions leave only this function, and
  // the caller would otherwise go on with a half-customised truck.
  void CustomiseTruckOne(const std::string& drivingScene) {
    Load(busdrive::scenes::kGirisSceneName);
    Load(busdrive::scenes::kGarageSceneName);
    Step();
    Press("> Button");
    EXPECT_TRUE(Stand().Lock->activeSelf());
    auto& coins = *Korvane::Controllers::CoinController::Instance();
    // GiveCoins adds to the balance, so giving the difference sets it to exactly the price: with
    // 500 coins and a price of 2500 it gives 2000.
    coins.GiveCoins(Stand().Values[1] - coins.Coins());
    Press("Buy Button");
    ASSERT_EQ(coins.Coins(), 0) << "an equal balance buys the truck";
    EXPECT_EQ(Stored(Keys::Truck(1)), 3);

    auto& wallet = *engine::FindObjectOfType<T_Money>();
    // Parts and upgrades are paid from this second wallet, not from the coins. It is set to 20000
    // by the same difference, whatever it held before.
    wallet.ChangeMoney(20000 - wallet.GetMoney());
    Press("Parts Button");
    Step();
    // The row button opens one kind of part, the numbered button previews item 1, and only then
    // does "Buy Button", the name that bought the truck above, buy that part.
    for (const char* row : {"Exhaust", "Guard", "Horn", "Roof", "Rings"}) {
      Press(std::string(row) + " Button");
      Press(std::string(row) + " 1 Button");
      Press("Buy Button");
    }
    Press("Close Button");
    Press("Paint Button");
    Press("Colour 5 Button");
    Press("Close Button");
    Press("Upgrades Button");
    Step();
    for (const char* kind : {"Engine", "Top Speed", "Brakes"}) {
      Press(std::string("Upgrade ") + kind + " Button");
    }
    EXPECT_EQ(Stored(Keys::Engine(1)), 1);
    EXPECT_EQ(Stored(Keys::Speed(1)), 1);
    EXPECT_EQ(Stored(Keys::Brake(1)), 1);
    Press("Close Button");
    // The button is named after the choice's label, so the label is looked up by scene name.
    for (const auto& choice : Data().garage.drivingScenes) {
      if (choice.scene == drivingScene) Press(choice.label + " Button");
    }
    Press("Drive Button");
    EXPECT_TRUE(Stand().Loading->activeSelf());
    ASSERT_TRUE(StepUntilScene(drivingScene)) << Problems();
    // The truck yard reloads itself once on a first entry.
    Step(10);
  }

  // Shown returns -1 when no holder of that kind is found, so a missing holder cannot pass for
  // item 1.
  static void ExpectPartsAndPaint() {
    EXPECT_EQ(Shown<T_Exhaust>(), std::vector<int>{1});
    EXPECT_EQ(Shown<T_Guard>(), std::vector<int>{1});
    EXPECT_EQ(Shown<T_Horn>(), std::vector<int>{1});
    EXPECT_EQ(Shown<T_Roof>(), std::vector<int>{1});
    EXPECT_EQ(Shown<T_Rings>(), std::vector<int>{1});
    EXPECT_EQ(BodyColor(), Data().palette[5]);
  }
  // The log is checked before the base class ends the session. An error or warning logged at any
  // point of the run so far fails the test, even if the truck looks right.
  void TearDown() override {
    EXPECT_EQ(Problems(), "");
    GarageSceneTest::TearDown();
  }
};

TEST_F(GarageRunTest, TheTruckYardsTruckCarriesThePartsPaintAndUpgrades) {
  ASSERT_NO_FATAL_FAILURE(CustomiseTruckOne(busdrive::scenes::kDriftSceneName));
  EXPECT_EQ(Stored(Keys::TruckID), 1);
  ExpectPartsAndPaint();
  const VehicleController2017& truck = *engine::FindObjectOfType<VehicleController2017>();
  // The first index is the truck and the second its upgrade level. One upgrade was bought, so
  // entry 1 applies instead of the stock entry 0; for engine power that is 3570 instead of 3400.
  EXPECT_EQ(truck.enginePower, Data().vehicles[1].enginePower[1]);
  EXPECT_EQ(truck.maxSpeed, Data().vehicles[1].maxSpeed[1]);
  EXPECT_EQ(truck.brakePower, Data().vehicles[1].brakeUpgrade[1]);
}

TEST_F(GarageRunTest, TheBusLevelsBusCarriesThePartsAndPaint) {
  ASSERT_NO_FATAL_FAILURE(CustomiseTruckOne(busdrive::scenes::kDaySceneName));
  ExpectPartsAndPaint();
}

}  // namespace
}  // namespace scene_tests
