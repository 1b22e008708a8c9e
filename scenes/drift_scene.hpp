#pragma once

#include <functional>

#include "platform/core/engine.hpp"
#include "scenes/drift_scene_data.hpp"
#include "scenes/vehicle_catalogue.hpp"

namespace busdrive::scenes {

inline constexpr const char* kDriftSceneName = "drift";
/// The cameras `NextCam` cycles through, in order.
inline constexpr const char* kChaseCameraName = "Main Camera";
inline constexpr const char* kCabCameraName = "Cab Camera";
inline constexpr const char* kOrbitCameraName = "Orbit Camera";
/// The camera a level's camera zone switches to, fourth in the truck's list.
inline constexpr const char* kBayCameraName = "Bay Camera";
inline constexpr int kBayCameraIndex = 3;

/// Where the scene's content comes from; called at every load.
struct DriftSceneSource {
  std::function<DriftSceneLoad()> yard = LoadBuiltInDriftScene;
  std::function<VehicleCatalogueLoad()> vehicles = LoadBuiltInVehicleCatalogue;
};

/// Registers the truck parking scene "drift". Each load reads and validates
/// its data file and the vehicle catalogue first; a fault in either builds
/// nothing (each fault is logged as an error and the scene loads empty).
/// Otherwise it registers the truck templates and builds, in this order: the
/// yard (ground, walls with the gate's opening, lane lines, and its
/// dressing: see yard_dressing.hpp), the sunlight, the chase camera "Main
/// Camera" (`SmoothFollow`), the truck of the stored "TruckID" (the nearest
/// one when it is out of range, logged) placed by the `VehicleLoader` at the
/// spawn of the level that "TruckLevelID" chooses (see LevelLoader), with
/// its `InputSystem`, its camera list, its "Cab Camera", its indicators
/// (`FlashLight`), its hitch volume "Connect_Trigger" and skid marks; the
/// "Orbit Camera", the "Bay Camera" of a level with a camera zone; the
/// on-screen controls (see drift_controls.hpp) and the parking HUD with its
/// menus and level list (drift_hud.hpp); every level, hidden
/// (drift_levels.hpp); the `LevelLoader`, which shows the chosen one; and the
/// display of the bay's volumes.
void RegisterDriftScene(engine::Engine& engine, DriftSceneSource source = {});

}  // namespace busdrive::scenes
