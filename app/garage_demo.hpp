#pragma once

#include <ostream>

#include "app/demo_command.hpp"

namespace busdrive {

/// The garage demo, headless in fixed 0.02 s frames from the save folder of
/// `options` (a fresh temporary one by default): the main menu "Giris"
/// writes the first-run defaults and its Play button loads "Garage"; the
/// stand shows truck 0; the demo browses to truck 1, gives the coin wallet
/// what the truck costs and buys it, gives the garage wallet what the parts
/// and upgrades cost, fits item 1 of every part kind, paints the truck,
/// raises each upgrade one level, picks the bus levels and drives, printing
/// the loading bar's progress; in "Day_Scene" it shows the parts and paint on
/// the bus and the autopilot plays level 1; then the truck yard "drift"
/// shows the same truck with its parts, paint and upgraded tuning. Every
/// step goes through the scenes' own buttons and is printed as it happens,
/// then the saved entries that changed. Returns 0 when every step worked,
/// the level was finished and the game was saved, else 1.
DemoRun PlayGarageDemo(const DemoOptions& options, std::ostream& out);

}  // namespace busdrive
