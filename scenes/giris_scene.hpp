#pragma once

#include <functional>

#include "platform/core/engine.hpp"
#include "scenes/garage_loader.hpp"

namespace busdrive::scenes {

inline constexpr const char* kGirisSceneName = "Giris";
/// The menu's buttons, by name.
inline constexpr const char* kMenuPlayButton = "Play Button";
inline constexpr const char* kMenuSettingsButton = "Settings Button";
inline constexpr const char* kMenuRateButton = "Rate Button";
inline constexpr const char* kMenuExitButton = "Exit Button";

/// Where the menu's settings come from; called at every load.
using GarageSource = std::function<GarageLoad()>;

/// Registers the main menu "Giris". Each load reads and validates the garage
/// data first; a fault builds nothing (each fault logged as an error). Then
/// it sets the package identifier from the data and builds, in this order:
/// the backdrop (see menu_backdrop.hpp), `MainUtility` (the first-run save
/// defaults and the menu keys) and `MainMenu`, and on the screen the title,
/// the buttons Play (a background load of "Garage"), Settings (the settings
/// panel), Rate (the store page of the package) and Exit (the exit panel,
/// which asks before quitting), the loading panel, and a line with the keys.
void RegisterGirisScene(engine::Engine& engine, GarageSource source = LoadBuiltInGarage);

}  // namespace busdrive::scenes
