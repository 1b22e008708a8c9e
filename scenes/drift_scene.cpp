#include "scenes/drift_scene.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "driving/camera_manager.hpp"
#include "driving/camera_move.hpp"
#include "driving/input_system.hpp"
#include "driving/smooth_follow.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/scene.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/event_system.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_controls.hpp"
#include "scenes/game_sounds.hpp"
#include "scenes/route_layout.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/truck_templates.hpp"

namespace busdrive::scenes {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;
using engine::Vector2;
using engine::Vector3;

constexpr float kGroundDepth = 1.0f;
constexpr float kWallThickness = 1.0f;
// Paint lies a little above the ground so it draws over it.
constexpr float kPaintHeight = 0.01f;
constexpr float kBayLineWidth = 0.2f;
constexpr float kSunIntensity = 1.1f;

void Stripe(engine::Scene& scene, engine::Transform& parent, const char* name, Vector2 from,
            Vector2 to, float width, const std::shared_ptr<engine::Material>& paint) {
  const Vector2 along = to - from;
  const float length = glm::length(along);
  if (length <= 0.0f) return;
  const float heading = glm::degrees(std::atan2(along.x, along.y));
  engine::GameObject& line =
      AddPiece(scene, name, &parent, engine::MeshKind::Box,
               OnGround((from + to) * 0.5f, kPaintHeight), {width, 0.01f, length}, paint);
  line.transform().SetLocalRotation(Facing(heading));
}

void BuildYard(engine::Scene& scene, const DriftSceneData& data) {
  engine::GameObject& yard = scene.CreateGameObject("Yard");
  AddPiece(scene, "Ground", &yard.transform(), engine::MeshKind::Box,
           {0.0f, -kGroundDepth * 0.5f, 0.0f}, {data.yardSize.x, kGroundDepth, data.yardSize.y},
           MakeMaterial("Asphalt", {0.22f, 0.23f, 0.25f, 1.0f}), Solidity::Solid);
  const auto concrete = MakeMaterial("Wall", {0.6f, 0.6f, 0.58f, 1.0f});
  const Vector2 half = data.yardSize * 0.5f;
  const float y = data.wallHeight * 0.5f;
  AddPiece(scene, "North Wall", &yard.transform(), engine::MeshKind::Box, {0.0f, y, half.y},
           {data.yardSize.x, data.wallHeight, kWallThickness}, concrete, Solidity::Solid);
  AddPiece(scene, "South Wall", &yard.transform(), engine::MeshKind::Box, {0.0f, y, -half.y},
           {data.yardSize.x, data.wallHeight, kWallThickness}, concrete, Solidity::Solid);
  AddPiece(scene, "East Wall", &yard.transform(), engine::MeshKind::Box, {half.x, y, 0.0f},
           {kWallThickness, data.wallHeight, data.yardSize.y}, concrete, Solidity::Solid);
  AddPiece(scene, "West Wall", &yard.transform(), engine::MeshKind::Box, {-half.x, y, 0.0f},
           {kWallThickness, data.wallHeight, data.yardSize.y}, concrete, Solidity::Solid);

  const auto white = MakeMaterial("Lane Paint", {0.95f, 0.95f, 0.9f, 1.0f});
  engine::GameObject& lanes = scene.CreateGameObject("Lanes", &yard.transform());
  for (const LaneData& lane : data.lanes) {
    Stripe(scene, lanes.transform(), "Lane", lane.from, lane.to, lane.width, white);
  }

  // The bay: its outline, in its own frame (centre on the ground, facing its heading).
  const ParkingBayData& bay = data.parkingBay;
  engine::GameObject& marked = scene.CreateGameObject("Parking Bay", &yard.transform());
  marked.transform().SetLocalPosition(OnGround(bay.pose.position));
  marked.transform().SetLocalRotation(Facing(bay.pose.heading));
  const auto yellow = MakeMaterial("Bay Paint", {0.95f, 0.8f, 0.1f, 1.0f});
  const Vector2 h = bay.size * 0.5f;
  Stripe(scene, marked.transform(), "Bay Line", {-h.x, -h.y}, {-h.x, h.y}, kBayLineWidth, yellow);
  Stripe(scene, marked.transform(), "Bay Line", {h.x, -h.y}, {h.x, h.y}, kBayLineWidth, yellow);
  Stripe(scene, marked.transform(), "Bay Line", {-h.x, h.y}, {h.x, h.y}, kBayLineWidth, yellow);
  Stripe(scene, marked.transform(), "Bay Line", {-h.x, -h.y}, {h.x, -h.y}, kBayLineWidth, yellow);
}

engine::Camera& AddCamera(engine::GameObject& object, float fieldOfView, bool enabled) {
  auto& camera = object.AddComponent<engine::Camera>();
  camera.SetFieldOfView(fieldOfView);
  camera.SetCullingMask(~(1 << kMapLayer));
  camera.SetEnabled(enabled);
  return camera;
}

const VehicleData& StoredVehicle(const VehicleCatalogue& catalogue) {
  const int stored = engine::PlayerPrefs::GetInt(std::string(PrefKeys::TruckID));
  const int last = static_cast<int>(catalogue.vehicles.size()) - 1;
  const int nearest = std::clamp(stored, 0, last);
  if (nearest != stored) {
    engine::Debug::LogWarning(fmt::format("Stored vehicle {} is outside the {} available; using {}",
                                          stored, last + 1, nearest));
  }
  return catalogue.vehicles[static_cast<std::size_t>(nearest)];
}

void BuildDrift(engine::Scene& scene, const DriftSceneSource& source) {
  const DriftSceneLoad yard = source.yard();
  const VehicleCatalogueLoad vehicles = source.vehicles();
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
  // The on-screen controls live on pointer events, also in a headless session.
  scene.engine().System<engine::UIEventSystem>();
  RegisterTruckTemplates(scene.engine(), *vehicles.data);
  BuildYard(scene, data);

  engine::GameObject& sun = scene.CreateGameObject("Sun");
  sun.transform().SetRotation(engine::Euler(50.0f, -30.0f, 0.0f));
  sun.AddComponent<engine::Light>(engine::LightType::Directional).SetIntensity(kSunIntensity);

  engine::GameObject& chase = scene.CreateGameObject(kChaseCameraName);
  chase.SetTag(engine::Camera::kMainCameraTag);
  AddCamera(chase, data.fieldOfView, true);
  chase.AddComponent<SmoothFollow>();

  const TruckData& truck = StoredVehicle(*vehicles.data).truck;
  engine::GameObject* player =
      engine::Instantiate(truck.templateName, OnGround(data.spawn.position, truck.rideHeight),
                          Facing(data.spawn.heading));
  if (!player) return;
  auto& cameras = *player->GetComponent<CameraManager>();
  cameras.camerasName = {kChaseCameraName, kCabCameraName, kOrbitCameraName};
  engine::GameObject& cab = scene.CreateGameObject(kCabCameraName, &player->transform());
  cab.transform().SetLocalPosition(data.cabCamera);
  AddCamera(cab, data.fieldOfView, false);
  auto& input = player->AddComponent<InputSystem>();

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

  BuildDriftControls(scene, input);
  BuildInterfaceSounds(scene);
}

}  // namespace

void RegisterDriftScene(engine::Engine& engine, DriftSceneSource source) {
  engine.RegisterScene(kDriftSceneName, [source = std::move(source)](engine::Scene& scene) {
    BuildDrift(scene, source);
  });
}

}  // namespace busdrive::scenes
