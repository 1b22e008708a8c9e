#pragma once

#include <vector>

#include "platform/core/engine.hpp"
#include "platform/vehicle/car_builder.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// The vehicle package's layout and tuning for a bus of the data file.
[[nodiscard]] engine::CarLayout LayoutOf(const BusData& bus);
[[nodiscard]] engine::CarTuning TuningOf(const BusData& bus);

/// Registers an engine template per bus, named by its template name: the
/// package's car (root tagged "Player" with the body collider, the car
/// controller and four wheels) plus the trigger cubes "Front Marker" (tagged
/// "Front") and "Back Marker" (tagged "Back") in the middle of the body's
/// front and rear faces, the body and wheels drawn in the bus's paint, and the
/// garage's parts, paint and upgrade loader (AddGarageLooks).
/// A template registered again under the same name is replaced.
void RegisterBusTemplates(engine::Engine& engine, const std::vector<BusData>& buses);

}  // namespace busdrive::scenes
