/*
 * Generates the town from the road positions and sizes in TownData: ground, roads with their
 * junctions, pavements and kerbs, buildings, trees and lamps. BuildTown creates the root and the
 * ground, then runs the four passes of a TownPainter, each of which hangs its pieces under a group
 * of its own. Roads, pavements and street furniture share one walk over the stretches between
 * crossings, while buildings fill the blocks between neighbouring roads. Variety comes from
 * running counters and not from random numbers, so the same data gives the same town.
 */
#include "scenes/town_builder.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "scenes/scene_parts.hpp"
#include "scenes/town_textures.hpp"

namespace busdrive::scenes {
namespace {

using engine::Color;
using engine::MeshKind;
using engine::Vector2;
using engine::Vector3;
using MaterialPtr = std::shared_ptr<engine::Material>;

// The ground box is sunk by half of this, which puts its top at height 0, the level the other
// heights count from.
constexpr float kGroundThickness = 1.0f;
// Road paint sits just above the ground so the two never fight in a picture.
constexpr float kRoadHeight = 0.02f;
constexpr float kPavementWidth = 3.0f;
constexpr float kKerbHeight = kPavementHeight;
constexpr float kKerbWidth = 0.2f;
// WallMaterial divides a building's size by this and by kWindowBay to choose how many floors and
// windows to paint.
constexpr float kStoreyHeight = 3.2f;
constexpr float kWindowBay = 3.0f;
constexpr float kRoofDepth = 0.4f;
// Street furniture on the stretches between junctions: trees on the verge
// behind the pavement, lamps at the kerb.
constexpr float kTreeSpacing = 17.0f;
constexpr float kLampSpacing = 43.0f;
const Color kAsphalt{0.22f, 0.22f, 0.24f, 1.0f};
const Color kPavement{0.62f, 0.61f, 0.58f, 1.0f};
const Color kKerb{0.78f, 0.78f, 0.76f, 1.0f};
const Color kRoof{0.32f, 0.31f, 0.3f, 1.0f};
const Color kWallColors[] = {{0.86f, 0.78f, 0.66f, 1.0f}, {0.76f, 0.5f, 0.4f, 1.0f},
                             {0.9f, 0.88f, 0.84f, 1.0f},  {0.62f, 0.7f, 0.76f, 1.0f},
                             {0.85f, 0.72f, 0.5f, 1.0f},  {0.7f, 0.74f, 0.62f, 1.0f}};

/// A stretch of road between two crossing roads (or a crossing road and the
/// edge of the town), along one axis.
struct Span {
  // Both ends are at the edges of the crossing roads, not at their centre lines, so a span never
  // runs into a junction.
  float from;
  float to;
  bool junctionAtStart;
  bool junctionAtEnd;
  [[nodiscard]] float length() const { return to - from; }
  [[nodiscard]] float middle() const { return (from + to) * 0.5f; }
};

// Cuts one road's length at its crossings, which must be in ascending order. With a half extent of
// 100, roads 10 wide and crossings at -40 and 40, the spans are -100 to -45, -35 to 35 and 45 to
// 100; only the middle one has a junction at both ends. Without crossings the result is one span
// over the full length with no junctions.
std::vector<Span> Spans(const std::vector<float>& crossings, float halfExtent, float roadWidth) {
  std::vector<Span> spans;
  float from = -halfExtent;
  bool junction = false;
  for (const float crossing : crossings) {
    const float to = crossing - roadWidth * 0.5f;
    // Crossings that touch or overlap, or one at the town's edge, leave no stretch between them;
    // the span is left out, but `from` still moves on.
    if (to > from) spans.push_back({from, to, junction, true});
    from = crossing + roadWidth * 0.5f;
    junction = true;
  }
  if (halfExtent > from) spans.push_back({from, halfExtent, junction, false});
  return spans;
}

/// A point `across` metres beside a road at `offset` and `along` its length:
/// avenues run along z, streets along x.
Vector3 OnRoad(bool avenue, float offset, float across, float along, float height) {
  // Positive `across` is the +x side of an avenue and the +z side of a street.
  return avenue ? Vector3{offset + across, height, along} : Vector3{along, height, offset + across};
}
// Swaps the axes in the same way as OnRoad, for scales: a 3 wide, 70 long strip is 3 along x for
// an avenue and 3 along z for a street. Use the two together, or pieces lie across their road.
Vector3 RoadScale(bool avenue, float across, float height, float along) {
  return avenue ? Vector3{across, height, along} : Vector3{along, height, across};
}

/// The stretches between consecutive roads that leave room for buildings:
/// each is (from, to) along one axis.
std::vector<Vector2> BuildingBands(const std::vector<float>& roads, const TownData& town) {
  std::vector<Vector2> bands;
  // The setback counts from the road's edge and so has to take in the pavement. Roads at -40 and
  // 40 that are 10 wide, with a setback of 5, give a margin of 10 and a band from -30 to 30.
  const float margin = town.roadWidth * 0.5f + town.buildingSetback;
  // Written as i + 1 < size because size() - 1 would wrap round for an empty list. Fewer than two
  // roads give no bands, and the land outside the outermost roads stays unbuilt.
  for (std::size_t i = 0; i + 1 < roads.size(); ++i) {
    const float from = roads[i] + margin;
    const float to = roads[i + 1] - margin;
    if (to > from) bands.emplace_back(from, to);
  }
  return bands;
}

/// Splits a band into `count` equal lots with `gap` between them; one lot
/// over the whole band when the gaps leave no room.
std::vector<Vector2> Lots(Vector2 band, int count, float gap) {
  // A band from 0 to 60 with two lots and a gap of 4 gives lots of 28: 0 to 28 and 32 to 60.
  const float lot =
      (band.y - band.x - gap * static_cast<float>(count - 1)) / static_cast<float>(count);
  if (lot <= 0.0f) return {band};
  std::vector<Vector2> lots;
  for (int i = 0; i < count; ++i) {
    const float from = band.x + static_cast<float>(i) * (lot + gap);
    lots.emplace_back(from, from + lot);
  }
  return lots;
}

// Holds references to the scene, the town's transform and the data, so it must not outlive them;
// BuildTown keeps it as a local. The public passes do not depend on one another's results.
class TownPainter {
 public:
  TownPainter(engine::Scene& scene, engine::Transform& town, const TownData& data)
      : scene_(scene), town_(town), data_(data) {}

  /// Calls `visit(avenue, offset, span)` for each stretch of every avenue and
  /// street between the roads that cross it (and the town's edge).
  template <class Visit>
  void ForEachRoadSpan(Visit visit) const {
    // Avenues are cut by the streets and streets by the avenues, so the two lists swap roles on
    // the second turn.
    for (const bool avenue : {true, false}) {
      const auto& offsets = avenue ? data_.avenues : data_.streets;
      const auto& crossings = avenue ? data_.streets : data_.avenues;
      // An avenue runs along z, and groundSize.y is the ground's extent along z; a street uses
      // groundSize.x.
      const float half = (avenue ? data_.groundSize.y : data_.groundSize.x) * 0.5f;
      for (const float offset : offsets) {
        for (const Span& span : Spans(crossings, half, data_.roadWidth)) {
          visit(avenue, offset, span);
        }
      }
    }
  }

  void Roads() {
    engine::GameObject& roads = scene_.CreateGameObject("Roads", &town_);
    const float w = data_.roadWidth;
    // Each stretch gets a material of its own, since its picture depends on its length and on
    // which ends meet a junction.
    ForEachRoadSpan([&](bool avenue, float offset, const Span& span) {
      // The box is built with its length along z for avenues and streets alike, and streets are
      // turned afterwards. RoadScale would give the right shape, but the picture would run across
      // a street.
      engine::GameObject& piece =
          AddPiece(scene_, fmt::format("{}={}", avenue ? "Avenue x" : "Street z", offset),
                   &roads.transform(), MeshKind::Box,
                   OnRoad(avenue, offset, 0.0f, span.middle(), kRoadHeight * 0.5f),
                   {w, kRoadHeight, span.length()},
                   RoadMaterial(span.length(), span.junctionAtStart, span.junctionAtEnd));
      // The picture runs along the box's z: a street's box turns to run along x.
      if (!avenue) piece.transform().SetLocalRotation(Facing(90.0f));
    });
    const auto asphalt = MakeMaterial("Asphalt", kAsphalt);
    // The spans stop at the crossing roads' edges, so each crossing leaves a square hole of one
    // road width; a plain asphalt piece fills it.
    for (const float x : data_.avenues) {
      for (const float z : data_.streets) {
        AddPiece(scene_, fmt::format("Junction {} {}", x, z), &roads.transform(), MeshKind::Box,
                 {x, kRoadHeight * 0.5f, z}, {w, kRoadHeight, w}, asphalt);
      }
    }
  }

  void Pavements() {
    engine::GameObject& walks = scene_.CreateGameObject("Pavements", &town_);
    const auto slabs = MakeMaterial("Pavement", kPavement);
    const auto kerbs = MakeMaterial("Kerb", kKerb);
    const float w = data_.roadWidth;
    // Centre line of the pavement. With a road 10 wide it is at 6.5, so the slabs reach from the
    // road's edge at 5 out to 8.
    const float across = w * 0.5f + kPavementWidth * 0.5f;
    ForEachRoadSpan([&](bool avenue, float offset, const Span& span) {
      for (const float side : {-1.0f, 1.0f}) {
        AddPiece(scene_, "Pavement", &walks.transform(), MeshKind::Box,
                 OnRoad(avenue, offset, side * across, span.middle(), kKerbHeight * 0.5f),
                 RoadScale(avenue, kPavementWidth, kKerbHeight, span.length()), slabs);
        // The kerb lies over the pavement's inner 0.2 and is 0.01 higher. At equal height the two
        // tops would share a plane and flicker.
        AddPiece(scene_, "Kerb", &walks.transform(), MeshKind::Box,
                 OnRoad(avenue, offset, side * (w * 0.5f + kKerbWidth * 0.5f), span.middle(),
                        (kKerbHeight + 0.01f) * 0.5f),
                 RoadScale(avenue, kKerbWidth, kKerbHeight + 0.01f, span.length()), kerbs);
      }
    });
    for (const float x : data_.avenues) {
      for (const float z : data_.streets) {
        for (const float sx : {-1.0f, 1.0f}) {
          for (const float sz : {-1.0f, 1.0f}) {
            AddPiece(scene_, "Pavement Corner", &walks.transform(), MeshKind::Box,
                     {x + sx * across, kKerbHeight * 0.5f, z + sz * across},
                     {kPavementWidth, kKerbHeight, kPavementWidth}, slabs);
          }
        }
      }
    }
  }

  // Fills each block between two neighbouring avenues and two neighbouring streets with a grid of
  // lots. With two buildings per side a block gets four, or fewer when the gaps leave no room and
  // Lots falls back to a single lot along an axis.
  void Buildings() {
    engine::GameObject& buildings = scene_.CreateGameObject("Buildings", &town_);
    const auto roof = MakeMaterial("Roof", kRoof);
    std::size_t built = 0;
    for (Vector2 bandX : BuildingBands(data_.avenues, data_)) {
      for (Vector2 bandZ : BuildingBands(data_.streets, data_)) {
        for (Vector2 lotX : Lots(bandX, data_.buildingsPerSide, data_.buildingGap)) {
          for (Vector2 lotZ : Lots(bandZ, data_.buildingsPerSide, data_.buildingGap)) {
            // Heights are taken in turn and start over at the end of the list. The list must hold
            // at least one height, or the remainder is a division by zero.
            const float height = data_.buildingHeights[built % data_.buildingHeights.size()];
            const Vector3 size{lotX.y - lotX.x, height, lotZ.y - lotZ.x};
            const Vector3 centre{(lotX.x + lotX.y) * 0.5f, height * 0.5f, (lotZ.x + lotZ.y) * 0.5f};
            // Counted after the height is chosen and before the name and walls, so "Building 1"
            // has the first height but the second wall colour.
            ++built;
            // The roof below is this box's child, so its numbers are fractions of the building. At
            // a height of 10 its thickness is 0.4 / 10 = 0.04 and its centre 0.52, which makes a
            // slab 0.4 m thick resting on the top; 1.02 lets it stick out 1% on each side.
            engine::GameObject& building =
                AddPiece(scene_, fmt::format("Building {}", built), &buildings.transform(),
                         MeshKind::Box, centre, size, WallMaterial(built, size), Solidity::Solid);
            // The roof covers the box's top, which the facade picture would also paint.
            AddPiece(scene_, "Roof", &building.transform(), MeshKind::Box,
                     {0.0f, 0.5f + kRoofDepth * 0.5f / height, 0.0f},
                     {1.02f, kRoofDepth / height, 1.02f}, roof);
          }
        }
      }
    }
  }

  void StreetFurniture() {
    engine::GameObject& furniture = scene_.CreateGameObject("Street Furniture", &town_);
    const auto bark = MakeMaterial("Bark", {0.38f, 0.27f, 0.18f, 1.0f});
    const MaterialPtr leaves[] = {MakeMaterial("Leaves", {0.24f, 0.5f, 0.22f, 1.0f}),
                                  MakeMaterial("Leaves", {0.32f, 0.56f, 0.2f, 1.0f})};
    const auto metal = MakeMaterial("Lamp Post", {0.25f, 0.27f, 0.3f, 1.0f});
    const auto lamp = MakeMaterial("Street Lamp", {1.0f, 0.95f, 0.8f, 1.0f});
    const float w = data_.roadWidth;
    // Trees stand past the pavement's outer edge by 0.3 of the setback: 1.5 m for a setback of 5.
    const float verge = w * 0.5f + kPavementWidth + data_.buildingSetback * 0.3f;
    // Lamp posts stand on the pavement, 0.25 behind the 0.2 wide kerb stone, which is why their
    // foot is at kKerbHeight and not at 0.
    const float kerb = w * 0.5f + 0.45f;
    // Runs on across all roads and sides. Sizes go 3.2, 3.7, 4.2 and the two greens alternate, so
    // the same tree comes back after six.
    std::size_t planted = 0;
    ForEachRoadSpan([&](bool avenue, float offset, const Span& span) {
      // The outer stretches, from the last crossing to the town's edge, get neither trees nor
      // lamps.
      if (!span.junctionAtStart || !span.junctionAtEnd) return;
      for (const float side : {-1.0f, 1.0f}) {
        // Starts half a spacing in, which keeps trees away from the junction. A span from -35 to
        // 35 gets trees at -26.5, -9.5, 7.5 and 24.5; one of 8.5 or less gets none.
        for (float along = span.from + kTreeSpacing * 0.5f; along < span.to;
             along += kTreeSpacing) {
          const float size = 3.2f + static_cast<float>(planted % 3) * 0.5f;
          const Vector3 foot = OnRoad(avenue, offset, side * verge, along, 0.0f);
          // The cylinder mesh is two units tall, so a scale of 1.3 centred at 1.3 gives a trunk
          // from 0 to 2.6. The crown's base hides its upper part.
          AddPiece(scene_, "Tree Trunk", &furniture.transform(), MeshKind::Cylinder,
                   foot + Vector3{0.0f, 1.3f, 0.0f}, {0.3f, 1.3f, 0.3f}, bark);
          // Low-poly pines: two cones, the upper one smaller.
          AddPiece(scene_, "Tree Crown", &furniture.transform(), MeshKind::Cone,
                   foot + Vector3{0.0f, 1.6f + size * 0.6f, 0.0f}, {size, size * 1.2f, size},
                   leaves[planted % 2]);
          AddPiece(scene_, "Tree Top", &furniture.transform(), MeshKind::Cone,
                   foot + Vector3{0.0f, 1.6f + size * 1.35f, 0.0f},
                   {size * 0.7f, size * 0.9f, size * 0.7f}, leaves[planted % 2]);
          ++planted;
        }
        // The same walk with the wider lamp spacing: on a span from -35 to 35 the lamps stand at
        // -13.5 and 29.5.
        for (float along = span.from + kLampSpacing * 0.5f; along < span.to;
             along += kLampSpacing) {
          // The direction is the opposite of `side`, so lamps on both pavements reach back over
          // the road. The head ends up 1.4 - 0.45 = 0.95 m inside the road's edge.
          Lamp(furniture.transform(), OnRoad(avenue, offset, side * kerb, along, kKerbHeight),
               avenue ? Vector3{-side, 0.0f, 0.0f} : Vector3{0.0f, 0.0f, -side}, metal, lamp);
        }
      }
    });
  }

 private:
  /// A post at `foot` with its arm and lamp reaching over the road along `over`.
  void Lamp(engine::Transform& parent, const Vector3& foot, const Vector3& over,
            const MaterialPtr& metal, const MaterialPtr& light) {
    constexpr float kHeight = 6.5f;
    constexpr float kReach = 1.4f;
    AddPiece(scene_, "Lamp Post", &parent, MeshKind::Cylinder, foot + Vector3{0, kHeight * 0.5f, 0},
             {0.16f, kHeight * 0.5f, 0.16f}, metal);
    // `over` must be a unit vector along x or z. The arm's centre is half the reach out from the
    // post, at the post's top.
    const Vector3 arm = foot + over * (kReach * 0.5f) + Vector3{0, kHeight, 0};
    // The absolute value keeps the scale positive when `over` points along a negative axis; the
    // arm comes out 1.5 long and 0.1 thick.
    AddPiece(scene_, "Lamp Arm", &parent, MeshKind::Box, arm,
             glm::abs(over) * kReach + Vector3{0.1f, 0.1f, 0.1f}, metal);
    AddPiece(scene_, "Lamp", &parent, MeshKind::Box,
             foot + over * kReach + Vector3{0, kHeight - 0.12f, 0},
             glm::abs(over) * 0.5f + Vector3{0.3f, 0.12f, 0.3f}, light);
  }

  MaterialPtr RoadMaterial(float length, bool crossingAtStart, bool crossingAtEnd) {
    // White leaves the road picture's own colours as they are, while WallMaterial tints its facade
    // with a wall colour.
    auto material = MakeMaterial("Road", Color::white());
    material->SetMainTexture(RoadTexture(length, data_.roadWidth, crossingAtStart, crossingAtEnd));
    return material;
  }

  MaterialPtr WallMaterial(std::size_t index, const Vector3& size) {
    // Rounds to whole storeys so that no window row is cut off: 10 m / 3.2 is 3.1, so 3 floors.
    // The minimum of 1 covers buildings under half a storey, which would round to 0.
    const int floors = std::max(1, static_cast<int>(std::lround(size.y / kStoreyHeight)));
    // Counted from the x side alone: a front of 14 m gives 14 / 3 = 4.7, so 5 bays, whatever the
    // depth along z.
    const int bays = std::max(1, static_cast<int>(std::lround(size.x / kWindowBay)));
    auto material =
        MakeMaterial(fmt::format("Walls {}", index), kWallColors[index % std::size(kWallColors)]);
    material->SetMainTexture(FacadeTexture(floors, bays));
    return material;
  }

  engine::Scene& scene_;
  engine::Transform& town_;
  const TownData& data_;
};

}  // namespace

void BuildTown(engine::Scene& scene, const TownData& data) {
  engine::GameObject& town = scene.CreateGameObject("Town");
  // The ground and the building boxes are the pieces that ask for Solidity::Solid; roads,
  // pavements and furniture leave it at AddPiece's default.
  AddPiece(scene, "Ground", &town.transform(), MeshKind::Box,
           {0.0f, -kGroundThickness * 0.5f, 0.0f},
           {data.groundSize.x, kGroundThickness, data.groundSize.y},
           MakeMaterial("Grass", {0.35f, 0.55f, 0.3f, 1.0f}), Solidity::Solid);
  TownPainter painter(scene, town.transform(), data);
  painter.Roads();
  painter.Pavements();
  painter.Buildings();
  painter.StreetFurniture();
}

}  // namespace busdrive::scenes
