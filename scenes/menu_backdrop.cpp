/*
 * Assembles a still street scene and a slowly swaying camera for the menu. BuildMenuBackdrop hangs
 * street, buildings, trees and bus under one root, then adds the sun and the main camera as
 * objects of their own. The builders share no state, but they rely on the same layout constants,
 * so moving one strip can make it overlap another. Northward from the road's middle come the
 * road's edge at z = 7, the pavement's end at 10, the trees at 11.5 and the building fronts at 14.
 */
#include "scenes/menu_backdrop.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/vehicle/car_builder.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/town_builder.hpp"
#include "scenes/town_textures.hpp"
#include "scenes/vehicle_looks.hpp"

namespace busdrive::scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Scene;
using engine::Transform;
using engine::Vector3;
using MaterialPtr = std::shared_ptr<engine::Material>;

constexpr float kSunIntensity = 1.1f;
// The street runs along x through the origin; the buildings stand north of it.
constexpr float kStreetLength = 180.0f;
constexpr float kRoadWidth = 14.0f;
constexpr float kRoadHeight = 0.02f;
constexpr float kPavementWidth = 3.0f;
constexpr float kBuildingsFrom = 14.0f;
constexpr float kBuildingDepth = 16.0f;
constexpr float kBuildingGap = 2.0f;
constexpr float kStoreyHeight = 3.2f;
constexpr float kWindowBay = 3.0f;
constexpr float kRoofDepth = 0.4f;
constexpr float kTreeLine = 11.5f;
constexpr float kTreeSpacing = 14.0f;
// Widths and heights of the buildings from west to east: three sizes in
// turn, so that their window pictures, and their draws, are shared.
constexpr float kBuildingWidths[] = {15.0f, 12.0f, 18.0f, 15.0f, 18.0f, 12.0f, 15.0f, 18.0f};
// Paired with the widths by index, so both arrays need the same length. Equal widths have equal
// heights here, which keeps the floor and bay counts down to three combinations.
constexpr float kBuildingHeights[] = {13.0f, 22.0f, 16.0f, 13.0f, 16.0f, 22.0f, 13.0f, 16.0f};
// The west edge of the first building. The trees use it too, mirrored to the east, so it must stay
// negative or no tree is planted.
constexpr float kBuildingsStart = -70.0f;
// The bus at the far kerb, its doors to the pavement, its nose to the camera's left.
constexpr Vector3 kBusPlace{-7.5f, 0.0f, 4.3f};
// The nose points to -x, so the bus's right side faces the pavement at +z.
constexpr float kBusHeading = 270.0f;
const Color kBusPaint{0.95f, 0.75f, 0.1f, 1.0f};
// The camera stands south-west of the bus, low, looking past its tail at the buildings.
constexpr Vector3 kLookAt{2.0f, 3.5f, 4.0f};
// Degrees from +z towards +x, seen from the target: 212 puts the camera to the south-west. The
// swing is added on both sides, so the bearing runs from 204 to 220.
constexpr float kCameraBearing = 212.0f;
constexpr float kCameraSwing = 8.0f;
constexpr float kCameraPeriod = 40.0f;
constexpr float kCameraDistance = 24.0f;
// Relative to the look-at point, not the ground: 3.5 - 1 puts the camera 2.5 m up, looking
// slightly upwards.
constexpr float kCameraHeight = -1.0f;

const Color kGrass{0.35f, 0.55f, 0.3f, 1.0f};
const Color kPavement{0.62f, 0.61f, 0.58f, 1.0f};
const Color kKerb{0.78f, 0.78f, 0.76f, 1.0f};
const Color kRoof{0.32f, 0.31f, 0.3f, 1.0f};
const Color kWallColors[] = {{0.86f, 0.78f, 0.66f, 1.0f}, {0.76f, 0.5f, 0.4f, 1.0f},
                             {0.9f, 0.88f, 0.84f, 1.0f},  {0.62f, 0.7f, 0.76f, 1.0f},
                             {0.85f, 0.72f, 0.5f, 1.0f},  {0.7f, 0.74f, 0.62f, 1.0f}};
const Color kBark{0.38f, 0.27f, 0.18f, 1.0f};
const Color kLeaves[] = {{0.24f, 0.5f, 0.22f, 1.0f}, {0.32f, 0.56f, 0.2f, 1.0f}};
const Color kTyre{0.06f, 0.06f, 0.06f, 1.0f};
const Color kHub{0.7f, 0.72f, 0.74f, 1.0f};

void BuildStreet(Scene& scene, Transform& root) {
  // The top of the grass lies at -0.02, just under the road's bottom at 0, so the two surfaces
  // don't coincide and flicker.
  AddPiece(scene, "Grass", &root, MeshKind::Box, {0.0f, -0.52f, 0.0f}, {400.0f, 1.0f, 400.0f},
           MakeMaterial("Grass", kGrass));
  auto road = MakeMaterial("Road", Color::white());
  road->SetMainTexture(RoadTexture(kStreetLength, kRoadWidth, false, false));
  // The picture runs along the box's z: the box turns to run along x.
  AddPiece(scene, "Road", &root, MeshKind::Box, {0.0f, kRoadHeight * 0.5f, 0.0f},
           {kRoadWidth, kRoadHeight, kStreetLength}, road)
      .transform()
      .SetLocalRotation(Facing(90.0f));
  const auto slabs = MakeMaterial("Pavement", kPavement);
  const auto kerbs = MakeMaterial("Kerb", kKerb);
  // Runs once for the south side and once for the north. On the north side the edge is 7, so the
  // pavement is centred at 8.5 and spans 7 to 10.
  for (const float side : {-1.0f, 1.0f}) {
    const float edge = side * kRoadWidth * 0.5f;
    AddPiece(scene, "Pavement", &root, MeshKind::Box,
             {0.0f, kPavementHeight * 0.5f, edge + side * kPavementWidth * 0.5f},
             {kStreetLength, kPavementHeight, kPavementWidth}, slabs);
    // The kerb lies within the pavement's strip, and its extra centimetre of height keeps its top
    // visible above the slabs.
    AddPiece(scene, "Kerb", &root, MeshKind::Box,
             {0.0f, (kPavementHeight + 0.01f) * 0.5f, edge + side * 0.1f},
             {kStreetLength, kPavementHeight + 0.01f, 0.2f}, kerbs);
  }
}

void BuildBuildings(Scene& scene, Transform& root) {
  GameObject& row = scene.CreateGameObject("Buildings", &root);
  const auto roof = MakeMaterial("Roof", kRoof);
  // Holds the west edge of the next building, while a piece is placed by its centre; hence the
  // half sizes added below.
  float x = kBuildingsStart;
  for (std::size_t i = 0; i < std::size(kBuildingWidths); ++i) {
    const Vector3 size{kBuildingWidths[i], kBuildingHeights[i], kBuildingDepth};
    // Rounds to whole storeys, at least one: a 22 m building gives 6.875, so 7 floors, and its 12
    // m width gives 4 bays.
    const int floors = std::max(1, static_cast<int>(std::lround(size.y / kStoreyHeight)));
    const int bays = std::max(1, static_cast<int>(std::lround(size.x / kWindowBay)));
    // There are fewer colours than buildings, so the seventh and eighth take the first two again.
    auto walls =
        MakeMaterial(fmt::format("Walls {}", i + 1), kWallColors[i % std::size(kWallColors)]);
    walls->SetMainTexture(FacadeTexture(floors, bays));
    GameObject& building =
        AddPiece(scene, fmt::format("Building {}", i + 1), &row.transform(), MeshKind::Box,
                 {x + size.x * 0.5f, size.y * 0.5f, kBuildingsFrom + size.z * 0.5f}, size, walls);
    // The roof covers the box's top, which the facade picture would also paint.
    AddPiece(scene, "Roof", &building.transform(), MeshKind::Box,
             {0.0f, 0.5f + kRoofDepth * 0.5f / size.y, 0.0f}, {1.02f, kRoofDepth / size.y, 1.02f},
             roof);
    x += size.x + kBuildingGap;
  }
}

void BuildTrees(Scene& scene, Transform& root) {
  GameObject& trees = scene.CreateGameObject("Trees", &root);
  const auto bark = MakeMaterial("Bark", kBark);
  const MaterialPtr leaves[] = {MakeMaterial("Leaves", kLeaves[0]),
                                MakeMaterial("Leaves", kLeaves[1])};
  std::size_t planted = 0;
  // Trees stand from x = -63 to 63, ten in all. The count drives the variety: three sizes and two
  // greens in turn, so the pattern repeats after six trees.
  for (float x = kBuildingsStart + 7.0f; x < -kBuildingsStart; x += kTreeSpacing, ++planted) {
    const float size = 3.2f + static_cast<float>(planted % 3) * 0.5f;
    const MaterialPtr& crown = leaves[planted % 2];
    AddPiece(scene, "Tree Trunk", &trees.transform(), MeshKind::Cylinder, {x, 1.3f, kTreeLine},
             {0.3f, 1.3f, 0.3f}, bark);
    AddPiece(scene, "Tree Crown", &trees.transform(), MeshKind::Cone,
             {x, 1.6f + size * 0.6f, kTreeLine}, {size, size * 1.2f, size}, crown);
    // The upper cone is narrower and its centre sits 0.75 of the size above the lower one's: for
    // size 3.2 the centres are at 3.52 and 5.92.
    AddPiece(scene, "Tree Top", &trees.transform(), MeshKind::Cone,
             {x, 1.6f + size * 1.35f, kTreeLine}, {size * 0.7f, size * 0.9f, size * 0.7f}, crown);
  }
}

/// The city bus of the real sizes: 12 m long, 2.55 wide, 3 high, the front
/// axle 2.7 m behind the nose and the rear axle 6 m behind that.
void BuildBus(Scene& scene, Transform& root) {
  engine::CarLayout layout;
  layout.name = "Menu Bus";
  layout.bodySize = {2.55f, 2.6f, 12.0f};
  // The body's underside is 0.4 above the ground: half of 2.6 added to 0.4 puts the centre at 1.7
  // and the top at 3.
  layout.bodyCenter = {0.0f, 0.4f + layout.bodySize.y * 0.5f, 0.0f};
  // Axles are measured from the body's middle, forward positive: 6 - 2.7 gives 3.3 in front, and
  // the rear one lands at -2.7.
  layout.frontAxle = layout.bodySize.z * 0.5f - 2.7f;
  layout.rearAxle = layout.frontAxle - 6.0f;
  layout.wheelRadius = 0.5f;
  GameObject& bus = scene.CreateGameObject(layout.name, &root);
  bus.transform().SetLocalPosition(kBusPlace);
  bus.transform().SetLocalRotation(Facing(kBusHeading));
  AddBusLooks(scene, bus, layout, kBusPaint);
  // The looks leave out wheels without colliders: these stand still.
  const auto tyre = MakeMaterial("Tyre", kTyre);
  const auto hub = MakeMaterial("Hub Cap", kHub);
  // A cylinder stands upright by default; a quarter turn about z lays its axis along the axle.
  const auto side = engine::Euler(0.0f, 0.0f, 90.0f);
  for (const float axle : {layout.frontAxle, layout.rearAxle}) {
    for (const float x : {-layout.track * 0.5f, layout.track * 0.5f}) {
      const Vector3 at{x, layout.wheelRadius, axle};
      const float r = layout.wheelRadius;
      AddPiece(scene, "Tyre", &bus.transform(), MeshKind::Cylinder, at, {r * 2.0f, 0.17f, r * 2.0f},
               tyre)
          .transform()
          .SetLocalRotation(side);
      // Smaller across than the tyre but slightly thicker, so it shows on both faces of the wheel.
      AddPiece(scene, "Hub Cap", &bus.transform(), MeshKind::Cylinder, at,
               {r * 1.1f, 0.19f, r * 1.1f}, hub)
          .transform()
          .SetLocalRotation(side);
    }
  }
}

}  // namespace

// The pose follows from the clock and the fields alone, so repeated calls don't add up. With a
// period of 40 s the camera is at the middle bearing at time 0, at one end after 10 s and at the
// other after 30 s. The lower limit on the period prevents a division by zero.
void CameraSway::Place() {
  constexpr float kTurn = 6.2831853f;
  const float sway = std::sin(engine::Time::time() * kTurn / std::max(period, 0.01f));
  const float angle = glm::radians(bearing + swing * sway);
  const Vector3 at =
      target + Vector3{std::sin(angle) * distance, height, std::cos(angle) * distance};
  transform().SetPositionAndRotation(at, engine::LookRotation(target - at));
}

void BuildMenuBackdrop(Scene& scene) {
  GameObject& root = scene.CreateGameObject("Menu Backdrop");
  BuildStreet(scene, root.transform());
  BuildBuildings(scene, root.transform());
  BuildTrees(scene, root.transform());
  BuildBus(scene, root.transform());

  GameObject& sun = scene.CreateGameObject("Sun");
  sun.transform().SetRotation(engine::Euler(45.0f, -30.0f, 0.0f));
  sun.AddComponent<engine::Light>(engine::LightType::Directional).SetIntensity(kSunIntensity);

  GameObject& eye = scene.CreateGameObject("Main Camera");
  // Camera::main() finds the scene's camera by this tag.
  eye.SetTag(engine::Camera::kMainCameraTag);
  eye.AddComponent<engine::Camera>();
  auto& sway = eye.AddComponent<CameraSway>();
  sway.target = kLookAt;
  sway.bearing = kCameraBearing;
  sway.swing = kCameraSwing;
  sway.period = kCameraPeriod;
  sway.distance = kCameraDistance;
  sway.height = kCameraHeight;
  // Called once all fields are set, so the camera already stands in its place when the scene is
  // built.
  sway.Place();
}

}  // namespace busdrive::scenes
