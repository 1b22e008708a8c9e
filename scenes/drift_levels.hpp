#pragma once

#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/scene.hpp"
#include "scenes/drift_hud.hpp"
#include "scenes/drift_scene_data.hpp"
#include "scenes/vehicle_catalogue_data.hpp"

class CheckpointManager;
class FlashLight;
class ParkingManager;
class Trailer;

namespace busdrive::scenes {

/// The objects of one parking level.
struct BuiltLevel {
  /// "Level N", tagged "Manager": its `ParkingManager` and `CheckpointManager`.
  engine::Ref<engine::GameObject> root;
  engine::Ref<ParkingManager> manager;
  engine::Ref<CheckpointManager> chain;
  /// Its trailer, when it has one.
  engine::Ref<Trailer> trailer;
};

/// Builds every level of `data` as a hidden object "Level 1", "Level 2"...
/// (the level loader shows one), each holding: the painted bay "Parking Bay"
/// with its six volumes, the checkpoints "Checkpoint 0".., the cones, the
/// parked cars with their alarm lights, the trailer to hitch ("Trailer",
/// from the catalogue's template, with its joint, lights and the hitch
/// volume that reacts to the truck's "Connect_Trigger") and the camera zone
/// (camera `zoneCamera`). Every manager shows its level on `hud` and the
/// chains blink `indicators`.
std::vector<BuiltLevel> BuildDriftLevels(engine::Scene& scene, const DriftSceneData& data,
                                         const VehicleCatalogue& catalogue, const ParkingHud& hud,
                                         FlashLight& indicators, int zoneCamera);

}  // namespace busdrive::scenes
