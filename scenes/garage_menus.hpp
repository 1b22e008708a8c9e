#pragma once

#include "garage/t_money.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/garage_data.hpp"
#include "scenes/vehicle_catalogue_data.hpp"

class T_Shop;
class UpgradeSystem;
class VehicleSelect;

namespace busdrive::scenes {

/// Names of the garage's panels and controls.
inline constexpr const char* kPurchaseWindowName = "Purchase Window";
inline constexpr const char* kPartsPanelName = "Parts Panel";
inline constexpr const char* kPalettePanelName = "Palette";
inline constexpr const char* kUpgradeMenuName = "Upgrade Menu";
inline constexpr const char* kOfferWindowName = "Offer Window";

/// Both wallets, top left, each with its label: the coin wallet pays for
/// trucks, the garage wallet (stored under "Coins") for parts and upgrades.
/// The garage wallet's offer window (money short) is built with it.
T_Money& BuildGarageWallets(engine::Scene& scene, engine::RectTransform& hud, int coinsToStart);

/// The purchase window (hidden): what is pending, Buy and Close.
T_Shop& BuildPurchaseWindow(engine::Scene& scene, engine::RectTransform& hud, T_Money& wallet,
                            const GaragePartsData& parts);

/// The parts panel (hidden): one row per kind, each item a button with its
/// name, price label and lock badge, bound to the kind's selection component;
/// and a Done button back to the stand's menu.
engine::RectTransform& BuildPartsPanel(engine::Scene& scene, engine::RectTransform& hud,
                                       T_Shop& shop, const GaragePartsData& parts,
                                       VehicleSelect& stand);

/// The palette (hidden): a swatch button per colour and Close; paints through
/// `ColorPicker`, whose trucks 0 and 1 materials are their shared body paints.
engine::RectTransform& BuildPalette(engine::Scene& scene, engine::RectTransform& hud,
                                    const GarageData& data, const VehicleCatalogue& catalogue);

/// The upgrade menu (hidden): engine, top speed and brakes, each with its
/// level, price and an Upgrade button, and Close.
UpgradeSystem& BuildUpgradeMenu(engine::Scene& scene, engine::RectTransform& hud, T_Money& wallet,
                                const UpgradePricesData& upgrades);

}  // namespace busdrive::scenes
