/*
 * Converts bus data into the vehicle package's layout and tuning, and registers a factory per bus
 * that assembles the whole object. Each run of a factory builds the car first, because the
 * markers, looks, garage parts and sound are all attached to its root. The marker size and height
 * come from the bay layout code, so the parking calculations and the built bus agree.
 */
#include "scenes/bus_templates.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "platform/vehicle/car_engine_sound.hpp"
#include "scenes/bay_layout.hpp"
#include "scenes/garage_looks.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/truck_sounds.hpp"
#include "scenes/vehicle_looks.hpp"

namespace busdrive::scenes {
namespace {

// The bus as the maps show it: a bright slab above the roof, longer than wide.
constexpr float kMapMarkerHeight = 20.0f;
constexpr engine::Vector3 kMapMarkerSize{7.0f, 0.2f, 14.0f};

// The cube is centred on `position`, so on a body face half of it sticks out: 0.2 of its 0.4 edge.
// MeetsBay counts on this when it lengthens the body by one marker size.
void AddMarker(engine::Scene& scene, engine::GameObject& root, const char* name, const char* tag,
               const engine::Vector3& position) {
  engine::GameObject& marker = scene.CreateGameObject(name, &root.transform());
  marker.SetTag(tag);
  marker.transform().SetLocalPosition(position);
  auto& box = marker.AddComponent<engine::BoxCollider>();
  box.SetSize(engine::Vector3{kBusMarkerSize});
  // As a trigger it reports overlaps without pushing against anything.
  box.SetIsTrigger(true);
}

void AddLooks(engine::Scene& scene, engine::GameObject& root, const BusData& bus,
              const engine::CarLayout& layout) {
  AddBusLooks(scene, root, layout, bus.paint);
  // The layer is set on this slab alone, leaving the bus's ordinary looks on theirs.
  AddPiece(scene, "Map Marker", &root.transform(), engine::MeshKind::Box,
           {0.0f, kMapMarkerHeight, 0.0f}, kMapMarkerSize,
           MakeMaterial("Map Marker", {1.0f, 0.2f, 0.6f, 1.0f}))
      .SetLayer(kMapLayer);
}

}  // namespace

engine::CarLayout LayoutOf(const BusData& bus) {
  engine::CarLayout layout;
  layout.name = bus.templateName;
  layout.tag = "Player";
  layout.mass = bus.mass;
  layout.bodySize = bus.bodySize;
  // Measured from the ground: a clearance of 0.4 and a body height of 3 put the centre at 1.9, the
  // same height MarkerHeight gives.
  layout.bodyCenter = {0.0f, bus.groundClearance + bus.bodySize.y * 0.5f, 0.0f};
  layout.centerOfMass = {0.0f, bus.centerOfMassHeight, 0.0f};
  layout.track = bus.track;
  layout.frontAxle = bus.frontAxle;
  // Negated, so a positive distance in the data lands behind the origin, where z is negative.
  layout.rearAxle = -bus.rearAxle;
  layout.wheelRadius = bus.wheelRadius;
  layout.suspensionDistance = bus.suspensionDistance;
  layout.wheelTop = bus.wheelTop;
  layout.spring = {bus.suspensionSpring, bus.suspensionDamper};
  layout.tyreFriction = bus.tyreFriction;
  return layout;
}

engine::CarTuning TuningOf(const BusData& bus) {
  engine::CarTuning tuning;
  tuning.maxMotorTorque = bus.motorTorque;
  tuning.maxBrakeTorque = bus.brakeTorque;
  tuning.topSpeed = bus.topSpeed;
  tuning.maxSteerAngle = bus.maxSteerAngle;
  tuning.highSpeedSteerAngle = bus.highSpeedSteerAngle;
  tuning.fuelTankCapacity = bus.fuelCapacity;
  return tuning;
}

void RegisterBusTemplates(engine::Engine& engine, const std::vector<BusData>& buses) {
  for (const BusData& bus : buses) {
    // The bus is captured by value, because the factory can run long after `buses` is gone. Later
    // edits to that vector need a new registration to take effect.
    engine.RegisterTemplate(bus.templateName, [bus](engine::Scene& scene) -> engine::GameObject& {
      const engine::CarLayout layout = LayoutOf(bus);
      engine::GameObject& root = engine::BuildCar(scene, layout, TuningOf(bus));
      const float markerHeight = MarkerHeight(bus);
      // With a body 12 long the markers sit at z = 6 and z = -6, on the faces themselves.
      AddMarker(scene, root, "Front Marker", "Front", {0.0f, markerHeight, bus.bodySize.z * 0.5f});
      AddMarker(scene, root, "Back Marker", "Back", {0.0f, markerHeight, -bus.bodySize.z * 0.5f});
      AddLooks(scene, root, bus, layout);
      AddGarageLooks(scene, root, bus);
      // Play on awake is off, so the source does not start by itself when the bus appears.
      root.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
      root.AddComponent<engine::CarEngineSound>().clip = GetTruckSounds().engineLoop;
      return root;
    });
  }
}

}  // namespace busdrive::scenes
