/*
 * Loads the scene's coin balance at Start, then keeps memory, store and display in step on each
 * grant.
 */
#include "economy/coin_controller.hpp"

#include "economy/money_text.hpp"
#include "platform/ui/graphic.hpp"
#include "save/player_prefs_util.hpp"
#include "save/saturating_add.hpp"

namespace Korvane::Controllers {

using Korvane::Utils::PlayerPrefsUtil;

void CoinController::Awake() { Register(*this); }

void CoinController::OnDestroy() { Unregister(*this); }

void CoinController::Start() {
  int stored = PlayerPrefsUtil::Coins();
  // -1 marks an empty store. A stored 0 is a real balance and stays 0, so spending everything does
  // not bring the starting coins back.
  if (stored == -1) stored = coinsToStart;
  SetCoins(stored);
  SetCoinsText(stored);
}

void CoinController::GiveCoins(int amount) {
  SetCoins(Korvane::Utils::SaturatingAdd(Coins(), amount));
  PlayerPrefsUtil::SetCoins(Coins());
  SetCoinsText(Coins());
}

void CoinController::altinekle() { GiveCoins(300); }

void CoinController::SetCoinsText(int value) {
  if (coinsText) coinsText->SetText(MoneyText(value));
}

}  // namespace Korvane::Controllers
