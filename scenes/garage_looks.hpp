#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/render/color.hpp"
#include "platform/render/material.hpp"
#include "scenes/day_scene_data.hpp"
#include "scenes/vehicle_catalogue_data.hpp"

namespace busdrive::scenes {

/// Body materials shared by every copy of a vehicle template, by name, the
/// way a template's material asset is shared: the garage's palette paints
/// the material that trucks 0 and 1 on the stand are drawn with, whenever
/// they are made.
class BodyPaints : public engine::EngineSystem {
 public:
  /// The material named `name`, made in `paint` on first use.
  std::shared_ptr<engine::Material> For(const std::string& name, const engine::Color& paint);
  /// Only the garage's palette needs it: the current engine's registry.
  static BodyPaints& Current() { return engine::Engine::Current().System<BodyPaints>(); }

 private:
  std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> materials_;
};

/// What the garage fits on a vehicle template, from the garage data: a part
/// holder per kind ("Exhaust Parts", "Guard Parts", "Horn Parts", "Roof
/// Parts" at the mounts; a ring design per wheel under each "Ring Mount"),
/// the colour loader on the body's shared material, and the upgrade loader
/// with the vehicle's tuning by level (it acts only where a truck controller
/// is). All of them read the vehicle's keys when they start.
///
/// A truck of the catalogue is vehicle `vehicleIndex`; its mounts are the
/// catalogue's. A bus of "Day_Scene" stands for the vehicle stored under
/// "TruckID" (several vehicles drive the same bus), and its mounts follow
/// its body: the exhaust at the rear right roof corner, the guard on the
/// front bumper, horn and roof item on the front of the roof.
void AddGarageLooks(engine::Scene& scene, engine::GameObject& root, const TruckData& truck,
                    int vehicleIndex);
void AddGarageLooks(engine::Scene& scene, engine::GameObject& root, const BusData& bus);

}  // namespace busdrive::scenes
