#include "scenes/town_builder.hpp"

#include <fmt/format.h>

#include "scenes/scene_parts.hpp"

namespace busdrive::scenes {
namespace {

constexpr float kGroundThickness = 1.0f;
// Road paint sits just above the ground so the two never fight in a picture;
// streets a little lower than avenues, so the avenues' markings run on
// through the crossings without flicker.
constexpr float kRoadHeight = 0.02f;
constexpr float kStreetHeight = 0.01f;

/// The stretches between consecutive roads that leave room for buildings:
/// each is (from, to) along one axis.
std::vector<engine::Vector2> BuildingBands(const std::vector<float>& roads, const TownData& town) {
  std::vector<engine::Vector2> bands;
  const float margin = town.roadWidth * 0.5f + town.buildingSetback;
  for (std::size_t i = 0; i + 1 < roads.size(); ++i) {
    const float from = roads[i] + margin;
    const float to = roads[i + 1] - margin;
    if (to > from) bands.emplace_back(from, to);
  }
  return bands;
}

/// Splits a band into `count` equal lots with `gap` between them; one lot
/// over the whole band when the gaps leave no room.
std::vector<engine::Vector2> Lots(engine::Vector2 band, int count, float gap) {
  const float lot =
      (band.y - band.x - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
  if (lot <= 0.0f) return {band};
  std::vector<engine::Vector2> lots;
  for (int i = 0; i < count; ++i) {
    const float from = band.x + static_cast<float>(i) * (lot + gap);
    lots.emplace_back(from, from + lot);
  }
  return lots;
}

void BuildRoads(engine::Scene& scene, engine::Transform& town, const TownData& data) {
  engine::GameObject& roads = scene.CreateGameObject("Roads", &town);
  const auto asphalt = MakeMaterial("Asphalt", {0.18f, 0.18f, 0.2f, 1.0f});
  for (float x : data.avenues) {
    AddPiece(scene, fmt::format("Avenue x={}", x), &roads.transform(), engine::MeshKind::Box,
             {x, kRoadHeight * 0.5f, 0.0f}, {data.roadWidth, kRoadHeight, data.groundSize.y},
             asphalt);
  }
  for (float z : data.streets) {
    AddPiece(scene, fmt::format("Street z={}", z), &roads.transform(), engine::MeshKind::Box,
             {0.0f, kStreetHeight * 0.5f, z}, {data.groundSize.x, kStreetHeight, data.roadWidth},
             asphalt);
  }
}

void BuildBuildings(engine::Scene& scene, engine::Transform& town, const TownData& data) {
  engine::GameObject& buildings = scene.CreateGameObject("Buildings", &town);
  const auto walls = MakeMaterial("Walls", {0.72f, 0.66f, 0.58f, 1.0f});
  std::size_t built = 0;
  for (engine::Vector2 bandX : BuildingBands(data.avenues, data)) {
    for (engine::Vector2 bandZ : BuildingBands(data.streets, data)) {
      for (engine::Vector2 lotX : Lots(bandX, data.buildingsPerSide, data.buildingGap)) {
        for (engine::Vector2 lotZ : Lots(bandZ, data.buildingsPerSide, data.buildingGap)) {
          const float height = data.buildingHeights[built % data.buildingHeights.size()];
          AddPiece(scene, fmt::format("Building {}", ++built), &buildings.transform(),
                   engine::MeshKind::Box,
                   {(lotX.x + lotX.y) * 0.5f, height * 0.5f, (lotZ.x + lotZ.y) * 0.5f},
                   {lotX.y - lotX.x, height, lotZ.y - lotZ.x}, walls, Solidity::Solid);
        }
      }
    }
  }
}

}  // namespace

void BuildTown(engine::Scene& scene, const TownData& data) {
  engine::GameObject& town = scene.CreateGameObject("Town");
  AddPiece(scene, "Ground", &town.transform(), engine::MeshKind::Box,
           {0.0f, -kGroundThickness * 0.5f, 0.0f},
           {data.groundSize.x, kGroundThickness, data.groundSize.y},
           MakeMaterial("Grass", {0.35f, 0.55f, 0.3f, 1.0f}), Solidity::Solid);
  BuildRoads(scene, town.transform(), data);
  BuildBuildings(scene, town.transform(), data);
}

}  // namespace busdrive::scenes
