/*
 * Completes the purchase that a locked selection left in `carID`, `itemID` and `itemType`. BuyItem
 * picks the kind's lists, checks the price against the wallet, then takes the money and writes the
 * owned and fitted keys. Those are the keys that PartOwned and the holders read, so the purchase
 * takes effect through the store.
 */
#include "garage/t_shop.hpp"

#include "garage/t_money.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"

using Korvane::Utils::PrefKeys::FittedPart;
using Korvane::Utils::PrefKeys::OwnedPart;

T_Shop::Lists T_Shop::ListsOf(ItemType type) {
  switch (type) {
    case ItemType::Horn:
      return {hornPrice, hornLocks, hornPriceTexts};
    case ItemType::Ring:
      return {ringPrice, ringLocks, ringPriceTexts};
    case ItemType::Guard:
      return {guardPrice, guardLocks, guardPriceTexts};
    case ItemType::Roof:
      return {roofPrice, roofLocks, roofPriceTexts};
    case ItemType::Exhaust:
      break;
  }
  // Exhaust shares this return, which also covers a value outside the enum.
  return {exhaustPrice, exhaustLocks, exhaustPriceTexts};
}

void T_Shop::ShowWindow(bool state) {
  if (shopWindow) shopWindow->SetActive(state);
}

void T_Shop::BuyItem() {
  // Lists holds references, so this reads the window's own vectors without copying them.
  const Lists lists = ListsOf(itemType);
  T_Money* wallet = tMoney.get();
  if (!wallet || itemID < 0 || static_cast<std::size_t>(itemID) >= lists.price.size()) {
    // Nothing is sold without a wallet and a price.
    engine::Debug::LogError("The purchase window has no wallet or no price for its item");
    ShowWindow(false);
    return;
  }
  const int price = lists.price[static_cast<std::size_t>(itemID)];
  // An exact balance is enough: 500 against a price of 500 buys and leaves 0.
  if (wallet->GetMoney() < price) {
    wallet->PlayAudio(1);
    if (wallet->showOfferWindow) wallet->showOfferWindow->SetActive(true);
  } else {
    wallet->ChangeMoney(-price);
    const auto kind = PartKindOf(itemType);
    engine::PlayerPrefs::SetInt(OwnedPart(carID, kind, itemID), kOwned);
    // Only stored, not fitted here, because Select already put the item on the truck as a preview.
    engine::PlayerPrefs::SetInt(FittedPart(carID, kind), itemID);
    // The badge list may be shorter than the price list; the sale stands without a badge.
    if (static_cast<std::size_t>(itemID) < lists.locks.size()) {
      if (const auto& badge = lists.locks[static_cast<std::size_t>(itemID)]) {
        badge->SetActive(false);
      }
    }
    wallet->PlayAudio(0);
    if (boxSound) boxSound->Play();
  }
  ShowWindow(false);
}
