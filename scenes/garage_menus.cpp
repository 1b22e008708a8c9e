/*
 * Builds the garage's interface: the two wallets, the purchase window, the parts strip, the paint
 * palette and the upgrade menu. Each builder lays out a panel, adds the component that does the
 * work and hands it the texts, prices and sounds it needs. BuildGarageWallets comes first, since
 * the shop and the upgrade menu take its T_Money, and BuildPurchaseWindow comes before
 * BuildPartsPanel, which fills the shop's lists. Buttons hold a Ref to their component and test it
 * on each click, so a click after the component has gone does nothing.
 */
#include "scenes/garage_menus.hpp"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

#include "economy/coin_controller.hpp"
#include "garage/paint.hpp"
#include "garage/part_selections.hpp"
#include "garage/t_shop.hpp"
#include "garage/upgrades.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/graphic.hpp"
#include "scenes/game_sounds.hpp"
#include "scenes/garage_looks.hpp"
#include "scenes/hud_builder.hpp"
#include "scenes/shown_in_place_of.hpp"
#include "scenes/ui_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::Ref;
using engine::Vector2;

// Higher than the panels' order, so the offer and purchase windows lie over an open panel.
constexpr int kWindowLayerOrder = 30;
constexpr int kPanelLayerOrder = 20;
constexpr int kText = 30;
constexpr int kTitle = 48;
// The steps below are this size plus a gap: 290 across leaves 10 between items, and 118 down
// leaves 13. Change them together.
constexpr Vector2 kItemSize{280, 105};
constexpr float kItemStep = 290.0f;
constexpr float kLineStep = 118.0f;
// Six items end at 40 + 5 * 290 + 280 = 1770, inside the strip's 1860. Two lines fit its height of
// 360: the second starts at -228 and ends at -333.
constexpr int kItemsPerLine = 6;
/// A strip along the bottom, so the truck's preview stays in sight above it.
constexpr Vector2 kPartsPanelSize{1860, 360};
// Clears the row of tabs, which starts at -15 and is 80 high.
constexpr float kRowTop = -110.0f;
// What a window's message leaves free at its top and bottom: its margin and
// the row of buttons.
constexpr float kWindowButtonsHeight = 170.0f;
/// Narrow enough to sit between the wallets' labels and the customise strip.
constexpr Vector2 kPurchaseWindowSize{620, 260};
// A button 90 high, standing 30 to 40 above the window's bottom edge, must fit in
// kWindowButtonsHeight together with the message's top margin of 30.
constexpr Vector2 kWindowButton{250, 90};
/// Menus over the stand, narrow enough to clear the customise strip at its side.
constexpr float kMenuWidth = 1200.0f;
// Eight swatches, the most a palette may have, take 7 * 140 + 120 = 1100 of the menu's 1200.
constexpr float kSwatchStep = 140.0f;
constexpr Vector2 kSwatchSize{120, 120};
const engine::Color kLockColor{0.75f, 0.12f, 0.12f, 0.9f};
const engine::Color kWalletLabelColor{0.8f, 0.85f, 0.9f, 1.0f};

engine::Text& LeftText(engine::RectTransform& rect, std::string text, int size) {
  engine::Text& written = Write(rect, std::move(text), size);
  written.SetAlignment(engine::TextAnchor::MiddleLeft);
  return written;
}

/// Anchors a panel at one point of its parent instead of its centre.
void Place(engine::RectTransform& rect, Vector2 anchor, Vector2 position) {
  // The pivot equals the anchor, so `position` is the gap between matching edges: {0.5, 0} with
  // {0, 20} puts the panel's bottom edge 20 above its parent's. The position is set last because
  // it is measured from the other two.
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(anchor);
  rect.SetAnchoredPosition(position);
}

/// The message of a window of `size`, above the row of buttons along its bottom.
void WriteMessage(engine::Scene& scene, engine::RectTransform& window, Vector2 size,
                  const std::string& message) {
  // The message gets what the margins leave: in the 620 by 260 purchase window, 540 by 90.
  Write(Box(scene, "Message", window, {0.5f, 1.0f}, {0, -30},
            {size.x - 80, size.y - kWindowButtonsHeight}),
        message, kText);
}

/// A Close button (bottom left unless placed) that hides `panel`, then runs `also`.
void AddClose(engine::Scene& scene, engine::RectTransform& panel, std::function<void()> also = {},
              Vector2 anchor = {0.0f, 0.0f}, Vector2 position = {40, 40}) {
  const Ref<engine::GameObject> object = panel.gameObject();
  AddButton(scene, panel, "Close", anchor, position,
            [object, also] {
              // The panel is hidden before `also` runs, so `also` has the last word on what is
              // visible.
              if (object) object->SetActive(false);
              if (also) also();
            },
            {300, 90});
}

/// The selection component of a kind and the operation its buttons call.
struct Row {
  const char* title;
  // Points into the caller's garage data and is read only while the rows are being built; `select`
  // is what lives on, copied into the buttons.
  const PartKindData* data;
  std::function<void(int)> select;
};

template <class Selection>
std::function<void(int)> Selecting(Selection& selection, void (Selection::*select)(int)) {
  // The result holds a Ref and not the reference, because the buttons that call it may outlive the
  // selection.
  const Ref<Selection> ref = selection;
  return [ref, select](int id) {
    if (Selection* row = ref.get()) (row->*select)(id);
  };
}

/// A kind's items under `row` (one page of the parts panel), up to six a line.
void BuildRow(engine::Scene& scene, engine::RectTransform& row, const Row& kind,
              T_Shop::Lists lists) {
  // The item's index is also the id passed to `select` and its place in the shop's three lists.
  // Each pass must therefore append exactly one price text, one lock and one price, even for an
  // item that costs nothing.
  for (std::size_t i = 0; i < kind.data->items.size(); ++i) {
    const int line = static_cast<int>(i) / kItemsPerLine;
    const int column = static_cast<int>(i) % kItemsPerLine;
    // Copied so that the button's lambda owns it; `kind` belongs to a table that is gone once
    // BuildPartsPanel returns.
    const std::function<void(int)> select = kind.select;
    const int id = static_cast<int>(i);
    engine::Button& button = AddButton(
        scene, row, fmt::format("{} {}", kind.title, i), {0.0f, 1.0f},
        {40 + column * kItemStep, kRowTop - line * kLineStep}, [select, id] { select(id); },
        kItemSize);
    auto& face = *button.GetComponent<engine::RectTransform>();
    // The button's own label would read "Exhaust 0" across the face, so it is hidden and the
    // item's name is written instead. The object keeps the numbered name.
    if (engine::Transform* label = face.transform().Find("Label")) {
      label->gameObject().SetActive(false);
    }
    Write(Box(scene, "Name", face, {0.5f, 1.0f}, {0, -5}, {270, 50}), kind.data->items[i].name,
          kText);
    engine::Text& price =
        LeftText(Box(scene, "Price", face, {0.0f, 0.0f}, {12, 5}, {140, 45}), "", kText);
    // The colour, lock and price lists are indexed without a check. This relies on
    // ValidateGarageData, which rejects a list shorter than its kind's items.
    price.SetColor(kind.data->priceLabels[i]);
    lists.priceTexts.emplace_back(price);
    engine::RectTransform& badge = Box(scene, "Lock", face, {1.0f, 0.0f}, {0, 0}, {120, 45});
    Paint(badge, kLockColor);
    // The caption is a child of the badge, and the badge is what the shop receives, so hiding it
    // hides both.
    Write(Cover(scene, "Lock Text", badge), kind.data->locks[i], kText);
    lists.locks.emplace_back(badge.gameObject());
    lists.price.push_back(kind.data->prices[i]);
  }
}

}  // namespace

// Sets up two separate currencies, each with its own object and text: coins in a CoinController
// and garage money in a T_Money. Only the second is returned, as parts and upgrades are paid from
// it.
T_Money& BuildGarageWallets(engine::Scene& scene, engine::RectTransform& hud, int coinsToStart) {
  // Captures by reference, which is fine only because it is called within this function and never
  // stored.
  const auto label = [&](const char* name, const char* text, float y) {
    LeftText(Box(scene, name, hud, {0.0f, 1.0f}, {40, y}, {700, 40}), text, kText)
        .SetColor(kWalletLabelColor);
  };
  label("Coins Label", "Coins (buy trucks)", -30);
  // Created empty, as is the garage money's text below; the wallet component gets the text to
  // write its amount in.
  engine::Text& coins =
      LeftText(Box(scene, "Coins", hud, {0.0f, 1.0f}, {40, -75}, {700, 60}), "", kTitle);
  auto& coinWallet =
      scene.CreateGameObject("Coin Wallet").AddComponent<Korvane::Controllers::CoinController>();
  coinWallet.coinsToStart = coinsToStart;
  coinWallet.coinsText = coins;

  label("Garage Money Label", "Garage money (parts and upgrades)", -140);
  engine::Text& money =
      LeftText(Box(scene, "Garage Money", hud, {0.0f, 1.0f}, {40, -185}, {700, 60}), "", kTitle);
  engine::GameObject& object = scene.CreateGameObject("Garage Wallet");
  object.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
  auto& wallet = object.AddComponent<T_Money>();
  wallet.totalMoneyText = money;
  wallet.buyClip = GetGameSounds().purchase;
  wallet.errorClip = GetGameSounds().refused;
  // A dialog: the parts strip below takes no clicks until it is closed.
  constexpr Vector2 kOfferSize{900, 360};
  engine::RectTransform& offer =
      DialogOnLayer(scene, kOfferWindowName, hud, kOfferSize, kWindowLayerOrder);
  WriteMessage(scene, offer, kOfferSize,
               "Not enough garage money. Finish parking levels to earn more.");
  AddClose(scene, offer);
  // The upgrade menu copies this reference for its own use, so it has to be set before
  // BuildUpgradeMenu runs.
  wallet.showOfferWindow = offer.gameObject();
  return wallet;
}

T_Shop& BuildPurchaseWindow(engine::Scene& scene, engine::RectTransform& hud, T_Money& wallet,
                            const GaragePartsData& /*parts*/) {
  engine::RectTransform& window =
      PanelOnLayer(scene, kPurchaseWindowName, hud, kPurchaseWindowSize, kWindowLayerOrder);
  Paint(window, kPanelColor);
  WriteMessage(scene, window, kPurchaseWindowSize,
               "Buy the part shown on the truck with garage money?");
  // At the top under the keys line, clear of the truck that shows the part.
  Place(window, {0.5f, 1.0f}, {0, -80});
  // On an object of its own that stays active, so the rows find it when they start.
  engine::GameObject& object = scene.CreateGameObject("Part Shop");
  auto& shop = object.AddComponent<T_Shop>();
  shop.shopWindow = window.gameObject();
  shop.tMoney = wallet;
  auto& box = object.AddComponent<engine::AudioSource>();
  box.SetPlayOnAwake(false);
  box.SetClip(GetGameSounds().box);
  shop.boxSound = box;
  // Both buttons go through the shop, Close included: it calls ShowWindow and does not hide the
  // window itself, so the shop knows that the offer was turned down.
  const Ref<T_Shop> ref = shop;
  AddButton(
      scene, window, "Buy", {1.0f, 0.0f}, {-40, 30},
      [ref] {
        if (ref) ref->BuyItem();
      },
      kWindowButton);
  AddButton(
      scene, window, "Close", {0.0f, 0.0f}, {40, 30},
      [ref] {
        if (ref) ref->ShowWindow(false);
      },
      kWindowButton);
  return shop;
}

// The stand's mainMenu and selectButtons must be set before this call, because they are copied
// into `replaced` here. The shop must be the one whose lists are still empty, since BuildRow
// appends to them.
engine::RectTransform& BuildPartsPanel(engine::Scene& scene, engine::RectTransform& hud,
                                       T_Shop& shop, const GaragePartsData& parts,
                                       VehicleSelect& stand) {
  engine::RectTransform& panel =
      PanelOnLayer(scene, kPartsPanelName, hud, kPartsPanelSize, kPanelLayerOrder);
  Place(panel, {0.5f, 0.0f}, {0, 20});
  Paint(panel, kPanelColor);
  // In the stand's place: its menu and the truck choice come back with Close.
  panel.gameObject().AddComponent<ShownInPlaceOf>().replaced = {stand.mainMenu,
                                                                stand.selectButtons};
  // The selections share one object beside the pages, so switching tabs hides only buttons and
  // never a selection component.
  engine::GameObject& rows = scene.CreateGameObject("Part Rows", &panel.transform());
  auto& exhaust = rows.AddComponent<T_ExhaustSelection>();
  auto& guard = rows.AddComponent<T_GuardSelection>();
  auto& horn = rows.AddComponent<T_HornSelection>();
  auto& roof = rows.AddComponent<T_RoofSelection>();
  auto& ring = rows.AddComponent<T_RingSelection>();
  const Row table[] = {
      {"Exhaust", &parts.exhaust, Selecting(exhaust, &T_ExhaustSelection::SelectExhaust)},
      {"Guard", &parts.guard, Selecting(guard, &T_GuardSelection::SelectGuard)},
      {"Horn", &parts.horn, Selecting(horn, &T_HornSelection::SelectHorn)},
      {"Roof", &parts.roof, Selecting(roof, &T_RoofSelection::SelectRoof)},
      {"Rings", &parts.ring, Selecting(ring, &T_RingSelection::SelectRing)},
  };
  // Runs parallel to `table`: entry 4 is Rings in one and Ring in the other. A new kind needs its
  // entry at the same place in both, or its items would land in another kind's lists.
  const ItemType types[] = {ItemType::Exhaust, ItemType::Guard, ItemType::Horn, ItemType::Roof,
                            ItemType::Ring};
  // A tab per kind shows that kind's page of items; the exhaust's first.
  std::vector<Ref<engine::GameObject>> pages;
  for (std::size_t i = 0; i < std::size(table); ++i) {
    engine::RectTransform& page = Cover(scene, fmt::format("{} Row", table[i].title), panel);
    BuildRow(scene, page, table[i], shop.ListsOf(types[i]));
    page.gameObject().SetActive(i == 0);
    pages.emplace_back(page.gameObject());
  }
  // A second loop, because each tab copies `pages` and needs it complete; tabs made in the first
  // loop would know only the pages built so far.
  for (std::size_t i = 0; i < std::size(table); ++i) {
    // Tabs are 230 wide, 250 apart. The fifth starts at 1040 and ends at 1270, clear of Close,
    // which takes 1520 to 1820.
    AddButton(scene, panel, table[i].title, {0.0f, 1.0f},
              {40 + static_cast<float>(i) * 250.0f, -15},
              [pages, i] {
                // Sets every page and not just the chosen one, so exactly one is left showing
                // whichever was open before.
                for (std::size_t page = 0; page < pages.size(); ++page) {
                  if (pages[page]) pages[page]->SetActive(page == i);
                }
              },
              {230, 80});
  }
  const Ref<VehicleSelect> standRef = stand;
  AddClose(scene, panel,
           [standRef] {
             // The stand is read at click time. If it is gone, the panel still closes and there is
             // nothing to bring back.
             VehicleSelect* garage = standRef.get();
             if (!garage) return;
             for (const auto& shown : {garage->mainMenu, garage->selectButtons}) {
               if (shown) shown->SetActive(true);
             }
           },
           {1.0f, 1.0f}, {-40, -15});
  return panel;
}

engine::RectTransform& BuildPalette(engine::Scene& scene, engine::RectTransform& hud,
                                    const GarageData& data, const VehicleCatalogue& catalogue) {
  engine::RectTransform& panel =
      PanelOnLayer(scene, kPalettePanelName, hud, {kMenuWidth, 420}, kPanelLayerOrder);
  Paint(panel, kPanelColor);
  Write(Box(scene, "Title", panel, {0.5f, 1.0f}, {0, -20}, {800, 60}), "Paint", kTitle);
  auto& picker = panel.gameObject().AddComponent<ColorPicker>();
  picker.Colors = data.palette;
  BodyPaints& paints = scene.engine().System<BodyPaints>();
  // Trucks 0 and 1 are drawn with their template's shared body material.
  const auto& vehicles = catalogue.vehicles;
  if (!vehicles.empty()) {
    // Asks by name for the material that AddLooks puts on the body. Whichever side asks first
    // creates it and the other gets the same one, so the order in which menu and trucks are built
    // does not matter.
    picker.renk = paints.For(vehicles[0].truck.bodyMaterial, vehicles[0].truck.paint);
  }
  if (vehicles.size() > 1) {
    picker.mini = paints.For(vehicles[1].truck.bodyMaterial, vehicles[1].truck.paint);
  }
  const Ref<ColorPicker> ref = picker;
  // A row of swatches centred on the panel.
  const float first = -0.5f * (static_cast<float>(data.palette.size()) - 1.0f) * kSwatchStep;
  // Half the swatches lie on each side of the centre: three start at x -140, 0 and 140, and eight
  // run from -490 to 490.
  for (std::size_t i = 0; i < data.palette.size(); ++i) {
    const int id = static_cast<int>(i);
    engine::Button& swatch = AddButton(
        scene, panel, fmt::format("Colour {}", i), {0.5f, 0.5f},
        {first + static_cast<float>(i) * kSwatchStep, 20},
        [ref, id] {
          if (ref) ref->SetColor(id);
        },
        kSwatchSize);
    // The swatch shows the entry that its id names in picker.Colors, which was copied from the
    // same palette, so what is clicked is what is painted.
    swatch.GetComponent<engine::Image>()->SetColor(data.palette[i]);
    if (engine::Transform* label = swatch.transform().Find("Label")) {
      label->gameObject().SetActive(false);
    }
  }
  AddClose(scene, panel);
  return panel;
}

UpgradeSystem& BuildUpgradeMenu(engine::Scene& scene, engine::RectTransform& hud, T_Money& wallet,
                                const UpgradePricesData& upgrades) {
  engine::RectTransform& panel =
      PanelOnLayer(scene, kUpgradeMenuName, hud, {kMenuWidth, 620}, kPanelLayerOrder);
  Paint(panel, kPanelColor);
  Write(Box(scene, "Title", panel, {0.5f, 1.0f}, {0, -20}, {800, 60}), "Upgrades", kTitle);
  auto& system = panel.gameObject().AddComponent<UpgradeSystem>();
  system.maxUpgradeLevel = upgrades.maxUpgradeLevel;
  system.enginePrice = upgrades.enginePrice;
  system.speedPrice = upgrades.speedPrice;
  system.brakePrice = upgrades.brakePrice;
  system.tMoney = wallet;
  system.upgradeMenu = panel.gameObject();
  // The same "not enough garage money" window serves parts and upgrades.
  system.Shop = wallet.showOfferWindow;
  auto& box = panel.gameObject().AddComponent<engine::AudioSource>();
  box.SetPlayOnAwake(false);
  box.SetClip(GetGameSounds().box);
  system.boxSound = box;
  const Ref<UpgradeSystem> ref = system;
  // Describes one row by pointers to members of UpgradeSystem, so a single loop can fill the right
  // texts and bind the right purchase for each kind.
  struct Kind {
    const char* name;
    engine::Ref<engine::Text> UpgradeSystem::*level;
    engine::Ref<engine::Text> UpgradeSystem::*price;
    void (UpgradeSystem::*buy)();
  };
  const Kind kinds[] = {
      {"Engine", &UpgradeSystem::EngineTXT, &UpgradeSystem::enginePriceText,
       &UpgradeSystem::EngineUpgrade},
      {"Top Speed", &UpgradeSystem::SpeedTXT, &UpgradeSystem::speedPriceText,
       &UpgradeSystem::SpeedUpgrade},
      {"Brakes", &UpgradeSystem::BrakeTXT, &UpgradeSystem::brakePriceText,
       &UpgradeSystem::BrakeUpgrade},
  };
  float y = -120.0f;
  for (const Kind& kind : kinds) {
    // The columns leave gaps of 20: name 40 to 340, level 360 to 560, price 580 to 800, and the
    // button 820 to 1160 in a panel 1200 wide.
    LeftText(Box(scene, kind.name, panel, {0.0f, 1.0f}, {40, y}, {300, 90}), kind.name, kText);
    system.*kind.level = Write(
        Box(scene, fmt::format("{} Level", kind.name), panel, {0.0f, 1.0f}, {360, y}, {200, 90}),
        "", kText);
    system.*kind.price = Write(
        Box(scene, fmt::format("{} Price", kind.name), panel, {0.0f, 1.0f}, {580, y}, {220, 90}),
        "", kText);
    // Copied out because `kind` refers to a local array that no longer exists when the button is
    // clicked.
    const auto buy = kind.buy;
    AddButton(scene, panel, fmt::format("Upgrade {}", kind.name), {1.0f, 1.0f}, {-40, y},
              [ref, buy] {
                if (UpgradeSystem* upgrade = ref.get()) (upgrade->*buy)();
              },
              {340, 90});
    // The rows start at -120, -250 and -380. The last ends at -470, just above Close, whose top is
    // at -490 in the panel's 620; a fourth row needs a taller panel.
    y -= 130.0f;
  }
  // Not made with AddClose: closing goes through the system's own OpenUpgrade, which has the panel
  // as its upgradeMenu.
  AddButton(scene, panel, "Close", {0.0f, 0.0f}, {40, 40},
            [ref] {
              if (ref) ref->OpenUpgrade();
            },
            {300, 90});
  return system;
}

}  // namespace busdrive::scenes
