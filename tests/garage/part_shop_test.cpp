/*
 * Checks how truck parts are previewed, fitted and bought, and how the garage wallet keeps its
 * balance. The shop tests make the truck first and then call StartShop, which adds the wallet, the
 * purchase window and the selection rows. Selecting an owned item fits and stores it; selecting
 * one not owned only shows it on the truck and opens the window, and BuyItem then charges the
 * wallet and records the item. Ownership, the fitted item and the balance all pass through the
 * preference store, which tests fill before starting objects and read afterwards.
 */
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "tests/garage/garage_fixture.hpp"

namespace garage_tests {
namespace {

class PartShopTest : public GarageTest {
 protected:
  /// Truck `carID` made from its template and started.
  engine::GameObject& MakeTruck(int carID, int items = 4) {
    // Fitted parts are read when the truck starts, so a test must store them before calling this.
    engine::GameObject* truck = nullptr;
    engine.Build([&] { truck = &BuildTruck(scene(), carID, items); });
    Step();
    return *truck;
  }
  /// The purchase window with exhaust prices 0, 300, 600, 900 and eleven
  /// ring prices, the garage wallet with `money`, and the exhaust and ring
  /// rows, started.
  void StartShop(int money) {
    // The wallet has to exist before the Build callback, which hands it to the shop.
    T_Money& wallet = StartMoney(money);
    engine.Build([&] {
      engine::GameObject& object = scene().CreateGameObject("Part Shop");
      shop = &object.AddComponent<T_Shop>();
      shop->shopWindow = Panel("Window");
      shop->tMoney = wallet;
      shop->exhaustPrice = {0, 300, 600, 900};
      for (int i = 0; i < 4; ++i) {
        shop->exhaustLocks.emplace_back(Panel("Exhaust Lock " + std::to_string(i), true));
        shop->exhaustPriceTexts.emplace_back(
            &Panel("Exhaust Price " + std::to_string(i), true).AddComponent<engine::Text>());
      }
      for (int i = 0; i < T_Rings::kDesigns; ++i) {
        // Design i costs 100 * i, so the prices run from 0 to 1000.
        shop->ringPrice.push_back(100 * i);
        shop->ringLocks.emplace_back(Panel("Ring Lock " + std::to_string(i), true));
      }
      engine::GameObject& rows = scene().CreateGameObject("Rows");
      exhausts = &rows.AddComponent<T_ExhaustSelection>();
      rings = &rows.AddComponent<T_RingSelection>();
    });
    Step();
  }
  // Both helpers go through shop, so they may be used only after StartShop.
  [[nodiscard]] T_Money& Wallet() const { return *shop->tMoney; }
  [[nodiscard]] bool WindowOpen() const { return shop->shopWindow->activeSelf(); }

  // These stay null until StartShop fills them; tests that need only a truck or a wallet must not
  // touch them.
  T_Shop* shop = nullptr;
  T_ExhaustSelection* exhausts = nullptr;
  T_RingSelection* rings = nullptr;
};

TEST_F(PartShopTest, TheRowsWritePricesAndShowBadgesOnlyForItemsNotOwned) {
  Store(Keys::OwnedPart(0, Keys::PartKind::Exhaust, 0), 3);
  Store(Keys::OwnedPart(0, Keys::PartKind::Exhaust, 2), 3);
  MakeTruck(0);
  StartShop(0);
  // Items 0 and 2 were stored as owned before the start, which leaves badges on 1 and 3 alone.
  const std::vector<bool> locked{false, true, false, true};
  for (std::size_t i = 0; i < locked.size(); ++i) {
    EXPECT_EQ(shop->exhaustLocks[i]->activeSelf(), locked[i]) << "item " << i;
    EXPECT_EQ(shop->exhaustPriceTexts[i]->text(), std::to_string(shop->exhaustPrice[i]));
  }
}

TEST_F(PartShopTest, AnOwnedItemIsFittedRememberedAndClosesTheWindow) {
  Store(Keys::OwnedPart(0, Keys::PartKind::Exhaust, 2), 3);
  engine::GameObject& truck = MakeTruck(0);
  StartShop(0);
  // The window is opened by hand first, so that finding it closed afterwards proves the selection
  // closed it.
  shop->ShowWindow(true);
  exhausts->SelectExhaust(2);
  EXPECT_EQ(truck.GetComponent<T_Exhaust>()->ShownItems(), std::vector<int>{2});
  EXPECT_EQ(Stored(Keys::FittedPart(0, Keys::PartKind::Exhaust)), 2);
  EXPECT_FALSE(WindowOpen());
}

TEST_F(PartShopTest, AnEqualBalanceBuysThePreviewedItemAndLeavesZero) {
  engine::GameObject& truck = MakeTruck(0);
  // Item 2 costs 600, exactly the balance: the shop accepts money equal to the price, unlike the
  // upgrade screen, which wants more.
  StartShop(600);
  exhausts->SelectExhaust(2);
  EXPECT_TRUE(WindowOpen());
  EXPECT_EQ(Stored(Keys::FittedPart(0, Keys::PartKind::Exhaust)), 0) << "a preview stores nothing";
  EXPECT_EQ(truck.GetComponent<T_Exhaust>()->ShownItems(), std::vector<int>{2});
  // BuyItem takes no index; it buys the item that the last selection left on preview.
  shop->BuyItem();
  EXPECT_EQ(Wallet().GetMoney(), 0);
  EXPECT_EQ(Stored(Keys::Coins), 0);
  EXPECT_EQ(Stored(Keys::OwnedPart(0, Keys::PartKind::Exhaust, 2)), 3);
  EXPECT_EQ(Stored(Keys::FittedPart(0, Keys::PartKind::Exhaust)), 2);
  EXPECT_FALSE(shop->exhaustLocks[2]->activeSelf());
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(truck.GetComponent<T_Exhaust>()->ShownItems(), std::vector<int>{2});
}

TEST_F(PartShopTest, ShortMoneyPlaysTheErrorShowsTheOfferAndStoresNothing) {
  MakeTruck(0);
  // One short of the 600 that item 2 costs, the largest balance that must still be refused.
  StartShop(599);
  engine::GameObject& sound = Panel("Sound", true);
  auto& source = sound.AddComponent<engine::AudioSource>();
  Wallet().audioSource = source;
  Wallet().errorClip = std::make_shared<engine::AudioClip>("Refused", 0.4f);
  Wallet().buyClip = std::make_shared<engine::AudioClip>("Purchase", 0.5f);
  exhausts->SelectExhaust(2);
  shop->BuyItem();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_TRUE(Wallet().showOfferWindow->activeSelf());
  EXPECT_FALSE(WindowOpen());
  EXPECT_EQ(Wallet().GetMoney(), 599);
  EXPECT_EQ(Stored(Keys::OwnedPart(0, Keys::PartKind::Exhaust, 2)), 0);
  EXPECT_TRUE(shop->exhaustLocks[2]->activeSelf());
}

TEST_F(PartShopTest, ARememberedIndexWithNoObjectLeavesTheKindSwitchedOff) {
  // The truck has four exhausts, 0 to 3, so 7 matches none. Ring designs run from 0 to 10, which
  // makes 11 the first index past the end.
  Store(Keys::FittedPart(0, Keys::PartKind::Exhaust), 7);
  Store(Keys::FittedPart(0, Keys::PartKind::Ring), 11);
  engine::GameObject& truck = MakeTruck(0);
  EXPECT_EQ(truck.GetComponent<T_Exhaust>()->ShownItems(), std::vector<int>{});
  // Designs 6 to 10 are not cleared by a fit, and start shown as built.
  EXPECT_EQ(truck.GetComponent<T_Rings>()->ShownItems(), (std::vector<int>{6, 7, 8, 9, 10}));
}

TEST_F(PartShopTest, ARingFitClearsOnlyDesignsZeroToFive) {
  struct Case {
    int first;
    int second;
    std::vector<int> shown;
  };
  // Fitting 2 then 4 leaves only 4, since both lie in the cleared range. With 7 then 3, clearing 0
  // to 5 does not reach 7, so both stay shown; with 10 then 6 neither fit removes the other.
  const Case cases[] = {
      {2, 4, {4}},
      {5, 0, {0}},
      {7, 3, {3, 7}},
      {10, 6, {6, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("rings " + std::to_string(c.first) + " then " + std::to_string(c.second));
    T_Rings& holder = *MakeTruck(0).GetComponent<T_Rings>();
    // Designs 6 to 10 start shown, so every design is switched off to give the fits an empty
    // start.
    for (int design = 0; design < T_Rings::kDesigns; ++design) holder.SetRing(design, false);
    holder.Fit(c.first);
    holder.Fit(c.second);
    EXPECT_EQ(holder.ShownItems(), c.shown);
    // The truck is removed at once so that the next case does not find two in the scene.
    engine::DestroyImmediate(holder.gameObject());
  }
}

TEST_F(PartShopTest, SetRingTouchesOnlyItsOwnDesign) {
  T_Rings& holder = *MakeTruck(0).GetComponent<T_Rings>();
  for (int design = 0; design < T_Rings::kDesigns; ++design) holder.SetRing(design, false);
  holder.SetRing(3, true);
  // 11 and -1 lie just outside the valid designs and must be ignored, leaving 3 as the only one
  // shown.
  holder.SetRing(11, true);
  holder.SetRing(-1, true);
  EXPECT_EQ(holder.ShownItems(), std::vector<int>{3});
}

TEST_F(PartShopTest, ASelectionAfterTheDisplayedTruckChangedUsesThatTrucksOwnership) {
  Store(Keys::OwnedPart(0, Keys::PartKind::Exhaust, 3), 3);
  engine::GameObject& first = MakeTruck(0);
  StartShop(0);
  EXPECT_FALSE(shop->exhaustLocks[3]->activeSelf());
  // The first truck is hidden but still exists, so the row must go by the truck on display and not
  // keep the one it began with.
  first.SetActive(false);
  engine::GameObject& second = MakeTruck(1);
  exhausts->SelectExhaust(3);
  EXPECT_TRUE(WindowOpen()) << "item 3 is owned on truck 0 only: truck 1 must buy it";
  EXPECT_EQ(shop->carID, 1);
  EXPECT_EQ(Stored(Keys::FittedPart(1, Keys::PartKind::Exhaust)), 0);
  EXPECT_EQ(second.GetComponent<T_Exhaust>()->ShownItems(), std::vector<int>{3});
  // Refreshing the badges reads ownership for truck 1, so the badge on item 3, hidden for truck 0,
  // comes back.
  exhausts->UpdateLocks();
  EXPECT_TRUE(shop->exhaustLocks[3]->activeSelf());
}

TEST_F(PartShopTest, TheGarageWalletsKeyAddsToTheBalanceItPaysFromAndShowsIt) {
  T_Money& wallet = StartMoney(250);
  EXPECT_EQ(wallet.totalMoneyText->text(), "250 $");
  Tap(engine::KeyCode::E);
  EXPECT_EQ(Stored(Keys::Coins), 250 + T_Money::kKeyBonus);
  EXPECT_EQ(wallet.GetMoney(), 250 + T_Money::kKeyBonus);
  // Paying works from the wallet's own balance. Had the key raised only the stored value, this
  // would write back 200 and lose the bonus; instead 250 + 1,000,000 - 50 gives 1,000,200.
  wallet.ChangeMoney(-50);
  EXPECT_EQ(Stored(Keys::Coins), 200 + T_Money::kKeyBonus) << "the bonus is not lost on paying";
  EXPECT_EQ(wallet.totalMoneyText->text(), "1,000,200 $");
}

// A wrapped sum would show and store a debt of two billion.
TEST_F(PartShopTest, TheGarageWalletStopsAtTheTopOfItsRange) {
  T_Money& wallet = StartMoney(std::numeric_limits<int>::max() - 100);
  Tap(engine::KeyCode::E);
  EXPECT_EQ(wallet.GetMoney(), std::numeric_limits<int>::max());
  EXPECT_EQ(Stored(Keys::Coins), std::numeric_limits<int>::max());
  // The part of the bonus above the limit is dropped, not remembered: paying 50 gives exactly the
  // maximum less 50.
  wallet.ChangeMoney(-50);
  EXPECT_EQ(Stored(Keys::Coins), std::numeric_limits<int>::max() - 50);
}

}  // namespace
}  // namespace garage_tests
