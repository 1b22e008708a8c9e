/*
 * Builds the truck yard when its scene loads. The yard data and the vehicle catalogue are fetched
 * first, and a failure of either is logged and ends the build before anything is created. After
 * that, order matters: templates are registered before a truck is placed, and the truck must exist
 * before the cab camera, input and indicators are fitted to it, since the controls and the levels
 * then take references to these. One level index, picked before the truck is placed, ties together
 * the spawn, the bay camera, the HUD's last-level flag and the display of the bay's volumes.
 */
#include "scenes/drift_scene.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "driving/camera_manager.hpp"
#include "driving/camera_move.hpp"
#include "driving/input_system.hpp"
#include "driving/smooth_follow.hpp"
#include "game/parking_checkpoints.hpp"
#include "game/parking_level_select.hpp"
#include "game/parking_loaders.hpp"
#include "game/parking_scene_triggers.hpp"
#include "game/parking_volume_hud.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/event_system.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_controls.hpp"
#include "scenes/drift_hud.hpp"
#include "scenes/drift_levels.hpp"
#include "scenes/game_sounds.hpp"
#include "scenes/route_layout.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/truck_templates.hpp"
#include "scenes/yard_dressing.hpp"

namespace busdrive::scenes {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;
using engine::Vector2;
using engine::Vector3;

constexpr float kGroundDepth = 1.0f;
// Walls are centred on the yard's edge, so half of this thickness stands inside: a yard 160 m wide
// has 159 m between its side walls.
constexpr float kWallThickness = 1.0f;
// Paint lies a little above the ground so it draws over it.
constexpr float kPaintHeight = 0.01f;
constexpr float kSunIntensity = 1.1f;
const engine::Color kIndicatorColor{1.0f, 0.6f, 0.05f, 1.0f};
constexpr float kIndicatorRange = 4.0f;
constexpr const char* kSkidMarkTemplate = "Skid Mark";
// The bay camera stands behind and above the bay's back end, looking down on it.
constexpr float kBayCameraHeight = 22.0f;
constexpr float kBayCameraBack = 14.0f;
// At this pitch the view from 22 m up meets the ground about 15.4 m ahead, 1.4 m past the bay's
// position. Change height, distance and pitch together or the bay drifts out of the middle.
constexpr float kBayCameraPitch = 55.0f;

// Lays a thin box centred between the two points, as long as their distance along its own z axis,
// then turns it to point from one to the other.
void Stripe(engine::Scene& scene, engine::Transform& parent, const char* name, Vector2 from,
            Vector2 to, float width, const std::shared_ptr<engine::Material>& paint) {
  const Vector2 along = to - from;
  const float length = glm::length(along);
  // Two equal points give a box with no length and no direction to turn it to, so nothing is
  // drawn.
  if (length <= 0.0f) return;
  // With x passed first the angle runs clockwise from north, as headings do here: along (0, 1)
  // gives 0 and along (1, 0) gives 90.
  const float heading = glm::degrees(std::atan2(along.x, along.y));
  engine::GameObject& line =
      AddPiece(scene, name, &parent, engine::MeshKind::Box,
               OnGround((from + to) * 0.5f, kPaintHeight), {width, 0.01f, length}, paint);
  line.transform().SetLocalRotation(Facing(heading));
}

void BuildYard(engine::Scene& scene, const DriftSceneData& data) {
  engine::GameObject& yard = scene.CreateGameObject("Yard");
  // The box is sunk by half its depth so that its top face lies at height 0, the level that paint
  // and walls are measured from.
  AddPiece(scene, "Ground", &yard.transform(), engine::MeshKind::Box,
           {0.0f, -kGroundDepth * 0.5f, 0.0f}, {data.yardSize.x, kGroundDepth, data.yardSize.y},
           MakeMaterial("Asphalt", {0.22f, 0.23f, 0.25f, 1.0f}), Solidity::Solid);
  const auto concrete = MakeMaterial("Wall", {0.6f, 0.6f, 0.58f, 1.0f});
  const Vector2 half = data.yardSize * 0.5f;
  const float y = data.wallHeight * 0.5f;
  AddPiece(scene, "North Wall", &yard.transform(), engine::MeshKind::Box, {0.0f, y, half.y},
           {data.yardSize.x, data.wallHeight, kWallThickness}, concrete, Solidity::Solid);
  // The south wall leaves the gate's opening, which the dressing closes.
  const float gate = kYardGateWidth * 0.5f;
  // Each southern piece runs from the gate's edge to the corner. With a yard 160 m wide and, say,
  // a 10 m gate, each is 75 m long and centred 42.5 m from the middle.
  const float southLength = half.x - gate;
  for (const float side : {-1.0f, 1.0f}) {
    // A gate as wide as the yard leaves no wall to build, and a wider one would give the pieces a
    // negative length.
    if (southLength <= 0.0f) break;
    AddPiece(scene, side < 0.0f ? "South Wall West" : "South Wall East", &yard.transform(),
             engine::MeshKind::Box, {side * (gate + southLength * 0.5f), y, -half.y},
             {southLength, data.wallHeight, kWallThickness}, concrete, Solidity::Solid);
  }
  AddPiece(scene, "East Wall", &yard.transform(), engine::MeshKind::Box, {half.x, y, 0.0f},
           {kWallThickness, data.wallHeight, data.yardSize.y}, concrete, Solidity::Solid);
  AddPiece(scene, "West Wall", &yard.transform(), engine::MeshKind::Box, {-half.x, y, 0.0f},
           {kWallThickness, data.wallHeight, data.yardSize.y}, concrete, Solidity::Solid);

  const auto white = MakeMaterial("Lane Paint", {0.95f, 0.95f, 0.9f, 1.0f});
  engine::GameObject& lanes = scene.CreateGameObject("Lanes", &yard.transform());
  for (const LaneData& lane : data.lanes) {
    Stripe(scene, lanes.transform(), "Lane", lane.from, lane.to, lane.width, white);
  }
  BuildYardDressing(scene, yard.transform(), data.yardSize, data.wallHeight);
}

// Cameras are set up alike here, and only the chase camera is passed as enabled, so the scene
// starts with a single one of them rendering.
engine::Camera& AddCamera(engine::GameObject& object, float fieldOfView, bool enabled) {
  auto& camera = object.AddComponent<engine::Camera>();
  camera.SetFieldOfView(fieldOfView);
  // The mask has one bit per layer; clearing the map layer's bit keeps objects on that layer out
  // of these views.
  camera.SetCullingMask(~(1 << kMapLayer));
  camera.SetEnabled(enabled);
  return camera;
}

/// The truck's indicators, its hitch volume and skid marks under its wheels.
FlashLight& FitTruck(engine::Scene& scene, engine::GameObject& truck, const TruckData& data,
                     const DriftSceneData& yard) {
  // Both ends are in the truck's own axes, where the body need not be centred: a centre at z 1
  // with a length of 8 gives a front at 5 and a rear at -3.
  const float front = data.bodyCenter.z + data.bodySize.z * 0.5f;
  const float rear = data.bodyCenter.z - data.bodySize.z * 0.5f;
  auto& indicators = truck.AddComponent<FlashLight>();
  indicators.isActive = true;
  for (const float side : {-1.0f, 1.0f}) {
    engine::GameObject& lamp = scene.CreateGameObject(
        side < 0.0f ? "Indicator Left" : "Indicator Right", &truck.transform());
    // The lamps sit 0.1 m in from the body's sides, so a body 2.5 m wide has them at x -1.15 and
    // 1.15.
    lamp.transform().SetLocalPosition(
        {side * (data.bodySize.x * 0.5f - 0.1f), data.bodyCenter.y, front});
    auto& light = lamp.AddComponent<engine::Light>(engine::LightType::Point);
    light.SetColor(kIndicatorColor);
    light.SetRange(kIndicatorRange);
    // The lamps start dark; `FlashLight` gets them through its list.
    light.SetIntensity(0.0f);
    indicators.flashLights.emplace_back(light);
  }
  if (yard.connectTrigger) {
    engine::GameObject& hitch = scene.CreateGameObject(kConnectTriggerName, &truck.transform());
    // The volume's centre is given relative to the truck's rear end, not its origin, so the same
    // data suits trucks of different lengths: z -0.5 behind a rear at -3 becomes -3.5.
    hitch.transform().SetLocalPosition(yard.connectTrigger->center + Vector3{0.0f, 0.0f, rear});
    auto& box = hitch.AddComponent<engine::BoxCollider>();
    box.SetSize(yard.connectTrigger->size);
    // As a trigger the volume reports overlaps without pushing the trailer or anything else away.
    box.SetIsTrigger(true);
  }
  for (engine::WheelCollider* wheel : truck.GetComponentsInChildren<engine::WheelCollider>()) {
    auto& marks = wheel->gameObject().AddComponent<SkidMarks>();
    marks.CorrespondingCollider = wheel;
    // This is a template's name, not an object, so `RegisterSkidMark` has to have run before a
    // wheel leaves its first mark.
    marks.skidMarkPrefab = kSkidMarkTemplate;
  }
  return indicators;
}

void RegisterSkidMark(engine::Engine& engine) {
  engine.RegisterTemplate(kSkidMarkTemplate, [](engine::Scene& scene) -> engine::GameObject& {
    engine::GameObject& mark = scene.CreateGameObject(kSkidMarkTemplate);
    AddPiece(scene, "Mark", &mark.transform(), engine::MeshKind::Box, {0.0f, -0.45f, 0.0f},
             {0.35f, 0.01f, 0.8f}, MakeMaterial("Skid Mark", {0.05f, 0.05f, 0.05f, 0.8f}));
    return mark;
  });
}

/// Looks down on the bay of a level with a camera zone.
void BuildBayCamera(engine::Scene& scene, const DriftSceneData& data, const DriftLevelData& level) {
  engine::GameObject& camera = scene.CreateGameObject(kBayCameraName);
  const GroundPose& bay = level.bay.pose;
  const engine::Quaternion facing = Facing(bay.heading);
  // The backward offset is turned with the bay, so the camera keeps to the bay's back end: at
  // heading 90 it stands 14 m to the west.
  camera.transform().SetPosition(OnGround(bay.position, kBayCameraHeight) +
                                 facing * Vector3{0.0f, 0.0f, -kBayCameraBack});
  // The pitch is applied first and the heading second. The other way round, the tilt would be
  // about the world's x axis and the view would roll for bays not facing north or south.
  camera.transform().SetRotation(facing * engine::Euler(kBayCameraPitch, 0.0f, 0.0f));
  AddCamera(camera, data.fieldOfView, false);
}

void BuildDrift(engine::Scene& scene, const DriftSceneSource& source) {
  const DriftSceneLoad yard = source.yard();
  const VehicleCatalogueLoad vehicles = source.vehicles();
  // Both loads have already run, so one attempt lists the faults of both data files.
  if (!yard.data || !vehicles.data) {
    std::size_t faults = 0;
    for (const auto* errors : {&yard.errors, &vehicles.errors}) {
      for (const std::string& error : *errors) engine::Debug::LogError(error);
      faults += errors->size();
    }
    engine::Debug::LogError(fmt::format("{} was not built: its data has {} fault{}",
                                        kDriftSceneName, faults, faults == 1 ? "" : "s"));
    return;
  }
  const DriftSceneData& data = *yard.data;
  const VehicleCatalogue& catalogue = *vehicles.data;
  // The on-screen controls live on pointer events, also in a headless session.
  scene.engine().System<engine::UIEventSystem>();
  RegisterTruckTemplates(scene.engine(), catalogue);
  RegisterSkidMark(scene.engine());
  BuildYard(scene, data);

  engine::GameObject& sun = scene.CreateGameObject("Sun");
  sun.transform().SetRotation(engine::Euler(50.0f, -30.0f, 0.0f));
  sun.AddComponent<engine::Light>(engine::LightType::Directional).SetIntensity(kSunIntensity);

  engine::GameObject& chase = scene.CreateGameObject(kChaseCameraName);
  chase.SetTag(engine::Camera::kMainCameraTag);
  AddCamera(chase, data.fieldOfView, true);
  chase.AddComponent<SmoothFollow>();

  // The level the loader will show decides where the truck starts.
  // The loader itself warns about a stored level outside the list.
  const int chosen = LevelLoader::ChosenLevel(static_cast<int>(data.levels.size()), false);
  const DriftLevelData& level = data.levels[static_cast<std::size_t>(chosen)];
  engine::GameObject& spawn = scene.CreateGameObject("Vehicle Loader");
  auto& loader = spawn.AddComponent<VehicleLoader>();
  // The list keeps the catalogue's order, so a position in it means the same truck as the index
  // worked out below.
  for (const VehicleData& vehicle : catalogue.vehicles) {
    loader.Vehicle.push_back(vehicle.truck.templateName);
  }
  // An index outside the catalogue moves to the nearest end: with three vehicles, 7 becomes 2 and
  // -1 becomes 0. The catalogue must hold at least one vehicle, as `std::clamp` needs an upper
  // bound not below the lower one.
  const int truckIndex = std::clamp(engine::PlayerPrefs::GetInt(std::string(PrefKeys::TruckID)), 0,
                                    static_cast<int>(catalogue.vehicles.size()) - 1);
  // `PlaceVehicle` is not handed this index, so its own choice must agree with it, or the ride
  // height and body sizes used here belong to another truck.
  const TruckData& truck = catalogue.vehicles[static_cast<std::size_t>(truckIndex)].truck;
  // The pose is set before `PlaceVehicle` because the truck is placed where the loader stands.
  spawn.transform().SetPosition(OnGround(level.spawn.position, truck.rideHeight));
  spawn.transform().SetRotation(Facing(level.spawn.heading));
  engine::GameObject* player = loader.PlaceVehicle();
  // Without a truck the build stops here, leaving the yard, the sun and the chase camera but no
  // controls, HUD or levels.
  if (!player) return;
  auto& cameras = *player->GetComponent<CameraManager>();
  // A camera's position in this list is its index. The bay camera is added last, which gives it
  // index 3, `kBayCameraIndex`, and leaves the other three unchanged when a level has no zone.
  cameras.camerasName = {kChaseCameraName, kCabCameraName, kOrbitCameraName};
  if (level.cameraZone) cameras.camerasName.emplace_back(kBayCameraName);
  engine::GameObject& cab = scene.CreateGameObject(kCabCameraName, &player->transform());
  cab.transform().SetLocalPosition(data.cabCamera);
  AddCamera(cab, data.fieldOfView, false);
  auto& input = player->AddComponent<InputSystem>();
  FlashLight& indicators = FitTruck(scene, *player, truck, data);

  engine::GameObject& orbit = scene.CreateGameObject(kOrbitCameraName);
  orbit.transform().SetRotation(engine::Euler(25.0f, 0.0f, 0.0f));
  AddCamera(orbit, data.fieldOfView, false);
  auto& mover = orbit.AddComponent<CameraMove>();
  mover.canDrag = true;
  mover.distance = data.orbitCamera.distance;
  mover.minDistance = data.orbitCamera.minDistance;
  mover.maxDistance = data.orbitCamera.maxDistance;
  mover.yOffset = data.orbitCamera.yOffset;
  mover.pinchSpeed = data.orbitCamera.pinchSpeed;
  orbit.AddComponent<DragCamera>().cm = mover;
  if (level.cameraZone) BuildBayCamera(scene, data, level);

  const DriftControls controls = BuildDriftControls(scene, input);
  std::vector<std::string> names;
  for (const DriftLevelData& each : data.levels) names.push_back(each.name);
  // `chosen` counts from 0, so with five levels the last-level flag is true at 4.
  const ParkingHud hud = BuildParkingHud(scene, controls.screen, controls.controls, names,
                                         chosen + 1 == static_cast<int>(data.levels.size()));
  if (LevelSelect* list = hud.levelList.get()) {
    // Problems in the level list are logged but do not stop the build.
    for (const std::string& problem : list->ListProblems(static_cast<int>(names.size()))) {
      engine::Debug::LogError(problem);
    }
  }

  const std::vector<BuiltLevel> levels =
      BuildDriftLevels(scene, data, catalogue, hud, indicators, kBayCameraIndex);
  engine::GameObject& shown = scene.CreateGameObject("Level Loader");
  auto& levelLoader = shown.AddComponent<LevelLoader>();
  for (const BuiltLevel& built : levels) levelLoader.Levels.push_back(built.root);

  auto& volumes = scene.CreateGameObject("Bay Volumes Display").AddComponent<ParkingVolumesHud>();
  // `levels` must follow the order of `data.levels`, since the same index picks the spawn there
  // and the manager here.
  volumes.manager = levels[static_cast<std::size_t>(chosen)].manager;
  volumes.panel = hud.volumesPanel;
  volumes.text = hud.volumesText;
  BuildInterfaceSounds(scene);
}

}  // namespace

// Nothing is loaded or built yet: the source moves into the stored callback, which keeps it for
// every later load.
void RegisterDriftScene(engine::Engine& engine, DriftSceneSource source) {
  engine.RegisterScene(kDriftSceneName, [source = std::move(source)](engine::Scene& scene) {
    BuildDrift(scene, source);
  });
}

}  // namespace busdrive::scenes
