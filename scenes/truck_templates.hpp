#pragma once

#include "platform/core/engine.hpp"
#include "scenes/vehicle_catalogue_data.hpp"

namespace busdrive::scenes {

/// Registers an engine template per truck of the catalogue and one for its
/// trailer, named by their template names. A truck's root is tagged
/// "Player" and carries its body collider, rigid body, engine audio source,
/// `VehicleAudio2017`, `VehicleController2017` (tuned from the catalogue),
/// `VehicleHorn` and `CameraManager`; under it: "Wheel 0".."Wheel N" (wheel
/// colliders), "Wheel Model 0".. with a "Ring Mount" each, the trigger
/// markers "Front Marker" (tagged "Front") and "Back Marker" (tagged "Back"),
/// the brake and reverse lights, the cab's "Steering Wheel", the part mounts
/// "Exhaust Mount", "Guard Mount", "Horn Mount" and "Roof Mount", the body
/// drawn in its named material, and the sound sources "Horn", "Backing Up" and
/// "Crash Sound", and the garage's parts, paint and upgrade loader
/// (AddGarageLooks, as vehicle index i of the catalogue). The trailer's root is tagged "Trailer"
/// and carries its body collider and rigid body, its wheels and a "Hitch" point.
void RegisterTruckTemplates(engine::Engine& engine, const VehicleCatalogue& catalogue);

}  // namespace busdrive::scenes
