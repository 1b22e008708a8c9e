#pragma once

#include <functional>

#include "platform/core/engine.hpp"
#include "scenes/garage_loader.hpp"
#include "scenes/vehicle_catalogue.hpp"

namespace busdrive::scenes {

inline constexpr const char* kGarageSceneName = "Garage";
/// Named objects of the garage that a player's hand (or the demo) reaches.
inline constexpr const char* kGarageStandName = "Display Stand";
inline constexpr const char* kGarageCameraName = "Garage Camera";

/// Where the garage's content comes from; called at every load.
struct GarageSceneSource {
  std::function<GarageLoad()> garage = LoadBuiltInGarage;
  std::function<VehicleCatalogueLoad()> vehicles = LoadBuiltInVehicleCatalogue;
};

/// Registers the garage "Garage". Each load reads and validates the garage
/// data and the vehicle catalogue first; a fault in either builds nothing
/// (each fault logged as an error). Otherwise it registers the truck
/// templates and builds, in this order: the advert controller (kept when an
/// earlier scene made one), the hall (floor, walls, the turntable
/// under the stand), the sunlight, the "Display Stand" and the orbit camera
/// "Garage Camera" circling it, the stand's `VehicleSelect` (first, so that
/// its first-run defaults are stored before the wallets read them), the coin
/// wallet (trucks) and the garage wallet (parts and upgrades) labelled on
/// screen, the stand's menu (previous and next, price, lock badge, buy, free
/// unlock for watching the car advert, the driving scene's choice, drive), the purchase window, the
/// part rows, the palette, the upgrade menu, the customise strip and the loading panel. See
/// garage_menus.hpp for the panels.
void RegisterGarageScene(engine::Engine& engine, GarageSceneSource source = {});

}  // namespace busdrive::scenes
