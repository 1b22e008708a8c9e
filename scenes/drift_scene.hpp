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

/// Where the scene's content comes from; called at every load.
struct DriftSceneSource {
  std::function<DriftSceneLoad()> yard = LoadBuiltInDriftScene;
  std::function<VehicleCatalogueLoad()> vehicles = LoadBuiltInVehicleCatalogue;
};

/// Registers the truck yard "drift". Each load reads and validates its data
/// file and the vehicle catalogue first; a fault in either builds nothing
/// (each fault is logged as an error and the scene loads empty). Otherwise it
/// registers the truck templates and builds, in this order: the yard (ground,
/// walls, lane lines, the marked bay "Parking Bay"), the sunlight, the chase
/// camera "Main Camera" (`SmoothFollow`), the truck of the stored "TruckID"
/// (the nearest one when it is out of range, logged) at the spawn pose with its
/// `InputSystem`, its camera list and its "Cab Camera", the "Orbit Camera",
/// and the on-screen controls (see drift_controls.hpp).
void RegisterDriftScene(engine::Engine& engine, DriftSceneSource source = {});

}  // namespace busdrive::scenes
