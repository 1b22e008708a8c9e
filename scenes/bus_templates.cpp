#include "scenes/bus_templates.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "platform/vehicle/car_engine_sound.hpp"
#include "scenes/bay_layout.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/truck_sounds.hpp"

namespace busdrive::scenes {
namespace {

constexpr float kTyreWidth = 0.35f;
// The bus as the maps show it: a bright slab above the roof, longer than wide.
constexpr float kMapMarkerHeight = 20.0f;
constexpr engine::Vector3 kMapMarkerSize{7.0f, 0.2f, 14.0f};

void AddMarker(engine::Scene& scene, engine::GameObject& root, const char* name, const char* tag,
               const engine::Vector3& position) {
  engine::GameObject& marker = scene.CreateGameObject(name, &root.transform());
  marker.SetTag(tag);
  marker.transform().SetLocalPosition(position);
  auto& box = marker.AddComponent<engine::BoxCollider>();
  box.SetSize(engine::Vector3{kBusMarkerSize});
  box.SetIsTrigger(true);
}

void AddLooks(engine::Scene& scene, engine::GameObject& root, const BusData& bus,
              const engine::CarLayout& layout) {
  AddPiece(scene, "Body", &root.transform(), engine::MeshKind::Box, layout.bodyCenter,
           layout.bodySize, MakeMaterial(bus.templateName + " Paint", bus.paint));
  const auto rubber = MakeMaterial("Tyre", {0.08f, 0.08f, 0.08f, 1.0f});
  for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    engine::Transform* hub = root.transform().Find(wheel);
    if (!hub) continue;
    // A cylinder stands along y; turned on its side it rolls along z.
    engine::GameObject& tyre =
        AddPiece(scene, "Tyre", hub, engine::MeshKind::Cylinder, engine::Vector3{0.0f},
                 {bus.wheelRadius * 2.0f, kTyreWidth * 0.5f, bus.wheelRadius * 2.0f}, rubber);
    tyre.transform().SetLocalRotation(engine::Euler(0.0f, 0.0f, 90.0f));
  }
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
  layout.bodyCenter = {0.0f, bus.groundClearance + bus.bodySize.y * 0.5f, 0.0f};
  layout.centerOfMass = {0.0f, bus.centerOfMassHeight, 0.0f};
  layout.track = bus.track;
  layout.frontAxle = bus.frontAxle;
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
    engine.RegisterTemplate(bus.templateName, [bus](engine::Scene& scene) -> engine::GameObject& {
      const engine::CarLayout layout = LayoutOf(bus);
      engine::GameObject& root = engine::BuildCar(scene, layout, TuningOf(bus));
      const float markerHeight = MarkerHeight(bus);
      AddMarker(scene, root, "Front Marker", "Front", {0.0f, markerHeight, bus.bodySize.z * 0.5f});
      AddMarker(scene, root, "Back Marker", "Back", {0.0f, markerHeight, -bus.bodySize.z * 0.5f});
      AddLooks(scene, root, bus, layout);
      root.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
      root.AddComponent<engine::CarEngineSound>().clip = GetTruckSounds().engineLoop;
      return root;
    });
  }
}

}  // namespace busdrive::scenes
