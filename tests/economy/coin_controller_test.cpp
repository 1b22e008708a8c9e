/*
 * Checks the coin wallet: how it starts, changes, stores and displays its balance. The fixture
 * gives every test an empty in-memory store, so a test that wants a stored balance writes it
 * before the wallet starts, because that is when it is read. The balance in memory, the stored
 * copy and the text are checked separately, as they can differ: a debt is stored as zero, and
 * SetCoins changes the memory alone.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "economy/coin_controller.hpp"
#include "economy/money_text.hpp"
#include "platform/core/runtime.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/text/number_format.hpp"
#include "platform/ui/graphic.hpp"
#include "save/player_prefs_util.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace {

using Korvane::Controllers::CoinController;
using Korvane::Controllers::MoneyText;
using Korvane::Utils::PlayerPrefsUtil;

/// One wallet with its text, on a fresh in-memory store.
class CoinControllerTest : public ::testing::Test {
 protected:
  // Builds the wallet without running a frame, which lets a test see what happens on creation
  // alone, before the first tick.
  CoinController& AddWallet(const std::string& name = "Wallet") {
    CoinController* added = nullptr;
    engine.Build([&] {
      engine::GameObject& object = engine.activeScene().CreateGameObject(name);
      added = &object.AddComponent<CoinController>();
      added->coinsText = &object.AddComponent<engine::Text>();
    });
    return *added;
  }
  /// Adds a wallet and lets it start.
  CoinController& StartWallet() {
    CoinController& wallet = AddWallet();
    engine.Tick(0.02f);
    return wallet;
  }
  static std::string Text(const CoinController& wallet) { return wallet.coinsText->text(); }

  // Members are destroyed in reverse order, so the engine and its wallets go first, while the
  // binding and the store they use still exist. Keep the engine last.
  const engine::QuietConsole quiet;
  engine::LogCapture log;
  engine::PreferenceStore store;
  engine::PlayerPrefsBinding binding{store};
  engine::Engine engine;
};

struct TextCase {
  int balance;
  const char* text;
};

class MoneyTextTest : public CoinControllerTest, public ::testing::WithParamInterface<TextCase> {};

// The same text is expected from the wallet's label and from MoneyText, so the two cannot drift
// apart.
TEST_P(MoneyTextTest, BalanceIsShownInTheMoneyFormat) {
  CoinController& wallet = StartWallet();
  wallet.SetCoinsText(GetParam().balance);
  EXPECT_EQ(Text(wallet), GetParam().text);
  EXPECT_EQ(MoneyText(GetParam().balance), GetParam().text);
}

// Grouping applies to positive amounts only: 1000 becomes "1,000 $", but -5000 stays "-5000 $".
INSTANTIATE_TEST_SUITE_P(Balances, MoneyTextTest,
                         ::testing::Values(TextCase{50, "50 $"}, TextCase{51, "51 $"},
                                           TextCase{0, "0 $"}, TextCase{1000, "1,000 $"},
                                           TextCase{-100, "-100 $"}, TextCase{-5000, "-5000 $"},
                                           TextCase{1234567, "1,234,567 $"}),
                         [](const auto& info) {
                           // GoogleTest names may not contain a minus sign, so -100 becomes
                           // BalanceMinus100 and 1000 becomes Balance1000.
                           const int balance = info.param.balance;
                           return (balance < 0 ? "BalanceMinus" : "Balance") +
                                  std::to_string(balance < 0 ? -balance : balance);
                         });

TEST_F(CoinControllerTest, GroupingFollowsTheCulture) {
  engine::NumberFormat::SetCurrentCulture(engine::Culture::Turkish());
  const std::string text = MoneyText(1234567);
  // Set back before the check, since the culture is shared by all code that formats numbers.
  engine::NumberFormat::SetCurrentCulture(engine::Culture::English());
  EXPECT_EQ(text, "1.234.567 $");
}

TEST_F(CoinControllerTest, FirstStartShowsTheStartingBalanceWithoutStoringIt) {
  CoinController& wallet = StartWallet();
  EXPECT_EQ(wallet.Coins(), 500);
  EXPECT_EQ(Text(wallet), "500 $");
  // -1 means that nothing is stored, which keeps a first start distinguishable from a stored
  // balance of 0.
  EXPECT_EQ(PlayerPrefsUtil::Coins(), -1);
}

TEST_F(CoinControllerTest, StoredBalanceIsShownAtStart) {
  PlayerPrefsUtil::SetCoins(2500);
  CoinController& wallet = StartWallet();
  EXPECT_EQ(wallet.Coins(), 2500);
  EXPECT_EQ(Text(wallet), "2,500 $");
}

TEST_F(CoinControllerTest, AdvertRewardAddsThreeHundred) {
  CoinController& wallet = StartWallet();
  // Nothing was stored before, so 800 shows that the starting 500 counts as real money: 500 + 300.
  wallet.altinekle();
  EXPECT_EQ(Text(wallet), "800 $");
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 800);
}

// The balance in memory may go below zero; the stored copy never does.
TEST_F(CoinControllerTest, OverspendingShowsTheDebtButStoresZero) {
  CoinController& wallet = StartWallet();
  wallet.GiveCoins(-600);
  EXPECT_EQ(wallet.Coins(), -100);
  EXPECT_EQ(Text(wallet), "-100 $");
  EXPECT_EQ(PlayerPrefsUtil::Coins(), 0);
}

// A wrapped sum would turn the balance into a debt and store it as 0.
TEST_F(CoinControllerTest, ABalanceNearTheTopStaysThereInsteadOfWrappingRound) {
  PlayerPrefsUtil::SetCoins(std::numeric_limits<int>::max() - 100);
  CoinController& wallet = StartWallet();
  wallet.altinekle();
  EXPECT_EQ(wallet.Coins(), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefsUtil::Coins(), std::numeric_limits<int>::max());
  // Spending still works from the limit: the stored value drops by exactly 50, so the excess of
  // the capped reward was not kept anywhere.
  wallet.GiveCoins(-50);
  EXPECT_EQ(PlayerPrefsUtil::Coins(), std::numeric_limits<int>::max() - 50);
}

// SetCoins is the bare setter. Code that wants the change saved and shown has to do more than call
// it.
TEST_F(CoinControllerTest, SettingTheBalanceNeitherStoresNorRedraws) {
  CoinController& wallet = StartWallet();
  wallet.SetCoins(70);
  EXPECT_EQ(wallet.Coins(), 70);
  EXPECT_EQ(Text(wallet), "500 $");
  EXPECT_EQ(PlayerPrefsUtil::Coins(), -1);
}

TEST_F(CoinControllerTest, NewestWalletDestroysTheOlderOnesObject) {
  CoinController& first = StartWallet();
  engine::Ref<engine::GameObject> firstObject = &first.gameObject();
  // No frame is run after this, so the older object is already gone when the new wallet has been
  // built. From here on the reference to the first wallet must not be used.
  CoinController& second = AddWallet("Second");
  EXPECT_FALSE(firstObject);
  EXPECT_EQ(CoinController::Instance(), &second);
  engine::DestroyImmediate(second.gameObject());
  // The instance does not fall back to the older wallet, which no longer exists.
  EXPECT_EQ(CoinController::Instance(), nullptr);
}

}  // namespace
