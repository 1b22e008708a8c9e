#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/render/mesh.hpp"
#include "scenes/drift_scene_data.hpp"

/// The garage's data file (scenes/data/garage.json): the menu's settings, the
/// garage's stand and driving scenes, the part shops' items with their
/// prices, lock badges and price labels, the paint palette, the upgrade
/// prices and, per vehicle of the catalogue, the tuning of each upgrade
/// level. The format: scenes/README.md.
namespace busdrive::scenes {

/// One mesh of a part, placed from the part's mount (metres, degrees).
struct PartPieceData {
  engine::MeshKind mesh = engine::MeshKind::Box;
  engine::Vector3 position{0.0f};
  engine::Vector3 size{1.0f};
  engine::Vector3 rotation{0.0f};
  engine::Color color = engine::Color::white();
};

struct PartItemData {
  std::string name;
  std::vector<PartPieceData> pieces;
};

/// One kind's shop row: items and, by item index, price, lock badge caption
/// and price label colour.
struct PartKindData {
  std::vector<PartItemData> items;
  std::vector<std::int32_t> prices;
  std::vector<std::string> locks;
  std::vector<engine::Color> priceLabels;
};

struct GaragePartsData {
  PartKindData exhaust;
  PartKindData guard;
  PartKindData horn;
  PartKindData roof;
  /// The ring designs (at most eleven, as the ring holder has).
  PartKindData ring;
};

struct MenuData {
  /// "Coins" of the first-run defaults.
  std::int32_t startingScore = 0;
  engine::Vector2 screen{1280.0f, 720.0f};
  /// The rating link is this address followed by the package identifier.
  std::string storePage;
  /// The package identifier (reverse domain name).
  std::string identifier;
};

struct DrivingSceneChoice {
  std::string label;
  std::string scene;
};

struct GarageStandData {
  engine::Vector3 position{0.0f};
  /// Degrees clockwise from north.
  float heading = 0.0f;
};

struct GarageSceneData {
  std::int32_t startingScore = 0;
  /// The first is the default `levelName`.
  std::vector<DrivingSceneChoice> drivingScenes;
  GarageStandData stand;
  /// The orbit camera's settings, as the truck yard's.
  OrbitCameraData orbitCamera;
};

struct UpgradePricesData {
  std::int32_t maxUpgradeLevel = 10;
  /// By current level.
  std::vector<std::int32_t> enginePrice;
  std::vector<std::int32_t> speedPrice;
  std::vector<std::int32_t> brakePrice;
};

/// A vehicle's controller values by upgrade level (0 to maxUpgradeLevel).
struct VehicleUpgradeData {
  std::vector<float> enginePower;
  std::vector<float> maxSpeed;
  std::vector<float> brakeUpgrade;
};

struct GarageData {
  MenuData menu;
  GarageSceneData garage;
  GaragePartsData parts;
  std::vector<engine::Color> palette;
  UpgradePricesData upgrades;
  /// By vehicle index, as many as the catalogue has.
  std::vector<VehicleUpgradeData> vehicles;
};

}  // namespace busdrive::scenes
