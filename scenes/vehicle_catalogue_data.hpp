#pragma once

#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

/// The vehicle catalogue (scenes/data/vehicles.json): every vehicle of the
/// game by index, as every scene reads it. Positions are metres in the
/// template's own axes (x right, y up, z forward) from its origin, which is
/// the centre of mass; the template stands with its origin `rideHeight`
/// above the ground. The format: scenes/README.md.
namespace busdrive::scenes {

struct WheelData {
  /// Wheel centre at full compression.
  engine::Vector3 position{0.0f};
  float radius = 0.5f;
};

/// The drawn tyre of a wheel.
struct WheelModelData {
  float width = 0.4f;
};

/// Wheels in the order front left, front right, then the rear ones.
struct WheelSetData {
  std::vector<WheelData> wheels;
  /// One per wheel, same order.
  std::vector<WheelModelData> wheelModels;
  float suspensionDistance = 0.25f;
  /// N/m and N·s/m.
  float suspensionSpring = 100000.0f;
  float suspensionDamper = 10000.0f;
  float tyreFriction = 1.3f;
};

/// Where the garage's parts sit on the truck.
struct PartMountData {
  engine::Vector3 exhaust{0.0f};
  engine::Vector3 guard{0.0f};
  engine::Vector3 horn{0.0f};
  engine::Vector3 roof{0.0f};
  /// How far out from each wheel's centre its ring sits.
  float rings = 0.2f;
};

/// A truck template of the truck scenes, driven by the game's own controller.
struct TruckData {
  std::string templateName;
  float mass = 4000.0f;
  engine::Vector3 bodySize{2.5f, 2.8f, 7.0f};
  engine::Vector3 bodyCenter{0.0f};
  float rideHeight = 0.75f;
  WheelSetData wheelSet;
  /// Controller tuning: N·m per driven wheel and per braked wheel, degrees,
  /// mph, gears, seconds.
  float enginePower = 1400.0f;
  float brakePower = 1400.0f;
  float maxSteer = 43.0f;
  float maxSpeed = 74.0f;
  int numberOfGears = 10;
  float nextGearSpeed = 300.0f;
  float gearShiftDelay = 0.3f;
  std::vector<float> gearsPower;
  std::vector<engine::Vector3> brakeLights;
  std::vector<engine::Vector3> reverseLights;
  /// The "Front" and "Back" trigger markers on the body's front and rear faces.
  engine::Vector3 markerSize{2.0f, 1.0f, 0.4f};
  /// The cab's steering wheel model.
  engine::Vector3 steeringWheel{0.0f};
  PartMountData mounts;
  /// Name of the body's material, the one paint changes.
  std::string bodyMaterial;
  engine::Color paint = engine::Color::white();
};

struct VehicleData {
  std::string name;
  /// Coins.
  int price = 0;
  /// The bus template of "Day_Scene" this vehicle drives there.
  std::string busTemplate;
  /// Its truck template for "drift".
  TruckData truck;
};

/// The trailer template: its root carries the "Trailer" collider.
struct TrailerData {
  std::string templateName;
  float mass = 3000.0f;
  engine::Vector3 bodySize{2.5f, 3.2f, 11.0f};
  engine::Vector3 bodyCenter{0.0f};
  float rideHeight = 0.75f;
  WheelSetData wheelSet;
  /// Where it hooks onto a truck.
  engine::Vector3 hitch{0.0f};
  std::string bodyMaterial;
  engine::Color paint = engine::Color::white();
};

struct VehicleCatalogue {
  std::vector<VehicleData> vehicles;
  TrailerData trailer;
};

}  // namespace busdrive::scenes
