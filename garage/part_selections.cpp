/*
 * Connects the item buttons to the truck on display and to the purchase window. Start looks up the
 * window once and keeps it, while the holder is looked up again for each badge update and
 * selection. Select shows the item in either case; ownership then decides whether it is stored at
 * once or handed to the window for BuyItem.
 */
#include "garage/part_selections.hpp"

#include <string>

#include "garage/t_shop.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"

namespace {

template <class Holder>
PartHolder* ActiveHolder() {
  return engine::Engine::Current().FindObjectOfType<Holder>();
}

}  // namespace

void PartSelection::Start() {
  tShop = engine::Engine::Current().FindObjectOfType<T_Shop>();
  if (T_Shop* shop = tShop.get()) {
    const T_Shop::Lists lists = shop->ListsOf(type_);
    // Stops at the shorter list, so prices and labels may differ in length.
    for (std::size_t i = 0; i < lists.priceTexts.size() && i < lists.price.size(); ++i) {
      if (const auto& label = lists.priceTexts[i]) label->SetText(std::to_string(lists.price[i]));
    }
  }
  UpdateLocks();
}

void PartSelection::UpdateLocks() {
  PartHolder* holder = FindActiveHolder();
  // Runs before the null test, so the named field is also cleared when no truck is on display.
  Hold(holder);
  T_Shop* shop = tShop.get();
  if (!shop) return;
  const T_Shop::Lists lists = shop->ListsOf(type_);
  for (std::size_t n = 0; n < lists.price.size() && n < lists.locks.size(); ++n) {
    const auto& badge = lists.locks[n];
    if (!badge) continue;
    // Locked is the starting state: without a holder, every badge stays on.
    badge->SetActive(true);
    if (holder && PartOwned(holder->carID, type_, static_cast<int>(n))) badge->SetActive(false);
  }
}

void PartSelection::Select(int id) {
  PartHolder* holder = FindActiveHolder();
  Hold(holder);
  if (!holder) return;
  T_Shop* shop = tShop.get();
  if (PartOwned(holder->carID, type_, id)) {
    holder->Fit(id);
    engine::PlayerPrefs::SetInt(
        Korvane::Utils::PrefKeys::FittedPart(holder->carID, PartKindOf(type_)), id);
    // Closes a window left open by an earlier locked selection, whose pending item is no longer
    // the one shown.
    if (shop) shop->ShowWindow(false);
    return;
  }
  // The fitted key is left alone, so the next holder start returns to the stored item.
  holder->Fit(id);
  if (!shop) return;
  // BuyItem reads these three fields, so they are set before the window opens.
  shop->carID = holder->carID;
  shop->itemID = id;
  shop->itemType = type_;
  shop->ShowWindow(true);
}

PartHolder* T_ExhaustSelection::FindActiveHolder() const { return ActiveHolder<T_Exhaust>(); }
PartHolder* T_GuardSelection::FindActiveHolder() const { return ActiveHolder<T_Guard>(); }
PartHolder* T_HornSelection::FindActiveHolder() const { return ActiveHolder<T_Horn>(); }
PartHolder* T_RoofSelection::FindActiveHolder() const { return ActiveHolder<T_Roof>(); }
PartHolder* T_RingSelection::FindActiveHolder() const { return ActiveHolder<T_Rings>(); }
