/*
 * Turns the data of each parking level into scene objects: the bay with its trigger volumes, the
 * checkpoint chain, cones and parked cars, and, where the data has them, a trailer and a camera
 * zone. Each level hangs under a root object of its own that also carries its manager and its
 * chain. The manager is wired to the HUD first and then handed to the bay's volumes. Positions in
 * the data are flat, with their y running along the scene's z axis. Levels are returned inactive,
 * in the order of the data, so that one can be shown at a time.
 */
#include "scenes/drift_levels.hpp"

#include <fmt/format.h>

#include "game/parking_checkpoints.hpp"
#include "game/parking_manager.hpp"
#include "game/parking_trailer.hpp"
#include "game/parking_triggers.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/route_layout.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/truck_sounds.hpp"

namespace busdrive::scenes {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector2;
using engine::Vector3;

// The flat pieces are stacked so that they do not flicker into each other. The bay's paint is
// centred at 0.005, its lines at 0.01 and the guide arrow at 0.02, and with their thicknesses the
// arrow starts at 0.015, where the lines end.
constexpr float kPaintHeight = 0.01f;
constexpr float kVolumeHeight = 3.0f;
constexpr Vector3 kConeSize{0.5f, 0.8f, 0.5f};
constexpr Vector3 kCarSize{1.9f, 1.5f, 4.5f};
constexpr Vector3 kCheckpointSize{5.0f, 1.4f, 5.0f};
// The trailer's joint sits between its front and the truck's rear.
constexpr Vector3 kTrailerAnchor{0.0f, 0.6f, 4.9f};
// The volume reaches from 4.5 to 5.5 along z, so the trailer's joint at 4.9 lies inside it.
constexpr Vector3 kHitchVolumeCenter{0.0f, 0.6f, 5.0f};
constexpr Vector3 kHitchVolumeSize{1.5f, 1.0f, 1.0f};
// Most of the trailer's weight on its wheels.
constexpr Vector3 kTrailerCenterOfMass{0.0f, 1.0f, -3.0f};
constexpr float kLightRange = 5.0f;

GameObject& Child(Scene& scene, std::string name, engine::Transform& parent,
                  const Vector3& localPosition) {
  GameObject& child = scene.CreateGameObject(std::move(name), &parent);
  child.transform().SetLocalPosition(localPosition);
  return child;
}

// Gives `object` a trigger box that stands on the ground and reaches up to 3, hence the centre at
// half that height. The position is local, so `object` must already hang under the frame in which
// the box is measured.
engine::BoxCollider& Volume(GameObject& object, const GroundBox& box) {
  object.transform().SetLocalPosition({box.center.x, kVolumeHeight * 0.5f, box.center.y});
  auto& collider = object.AddComponent<engine::BoxCollider>();
  collider.SetSize({box.size.x, kVolumeHeight, box.size.y});
  collider.SetIsTrigger(true);
  return collider;
}

// An intensity of 0 makes a lamp that exists but stays dark until something raises it, as the
// trailer's lamps do.
engine::Light& Lamp(Scene& scene, std::string name, engine::Transform& parent,
                    const Vector3& position, const engine::Color& color, float intensity) {
  auto& light = Child(scene, std::move(name), parent, position)
                    .AddComponent<engine::Light>(engine::LightType::Point);
  light.SetColor(color);
  light.SetRange(kLightRange);
  light.SetIntensity(intensity);
  return light;
}

// One set is made for all levels and shared by their pieces. What changes colour during play
// should not come from here, since the change could show in every level.
struct Materials {
  std::shared_ptr<engine::Material> bayLine = MakeMaterial("Bay Paint", {0.95f, 0.8f, 0.1f, 1.0f});
  std::shared_ptr<engine::Material> cone = MakeMaterial("Cone", {1.0f, 0.45f, 0.05f, 1.0f});
  std::shared_ptr<engine::Material> checkpoint =
      MakeMaterial("Checkpoint", {0.2f, 0.95f, 0.35f, 0.45f});
  std::shared_ptr<engine::Material> arrow = MakeMaterial("Help Arrow", {0.1f, 0.6f, 1.0f, 1.0f});
  std::vector<std::shared_ptr<engine::Material>> cars{
      MakeMaterial("Parked Car Blue", {0.15f, 0.3f, 0.75f, 1.0f}),
      MakeMaterial("Parked Car Silver", {0.7f, 0.72f, 0.75f, 1.0f}),
      MakeMaterial("Parked Car Green", {0.15f, 0.5f, 0.25f, 1.0f})};
};

void Stripe(Scene& scene, engine::Transform& parent, Vector2 from, Vector2 to,
            const std::shared_ptr<engine::Material>& paint) {
  const Vector2 middle = (from + to) * 0.5f;
  const Vector2 along = to - from;
  const bool lengthwise = std::abs(along.y) > std::abs(along.x);
  const Vector3 scale = lengthwise ? Vector3{0.2f, 0.01f, std::abs(along.y) + 0.2f}
                                   : Vector3{std::abs(along.x) + 0.2f, 0.01f, 0.2f};
  AddPiece(scene, "Bay Line", &parent, engine::MeshKind::Box, {middle.x, kPaintHeight, middle.y},
           scale, paint);
}

/// The painted bay, its paint that turns green while parked, and its six volumes.
void BuildBay(Scene& scene, GameObject& level, const ParkingBayData& bay, ParkingManager& manager,
              const Materials& materials) {
  GameObject& marked = scene.CreateGameObject("Parking Bay", &level.transform());
  marked.transform().SetLocalPosition(OnGround(bay.pose.position));
  marked.transform().SetLocalRotation(Facing(bay.pose.heading));
  const Vector2 h = bay.size * 0.5f;
  // Lines, paint and volumes are children of this frame, so they are given in the bay's own axes
  // and turn with its heading.
  engine::Transform& frame = marked.transform();
  Stripe(scene, frame, {-h.x, -h.y}, {-h.x, h.y}, materials.bayLine);
  Stripe(scene, frame, {h.x, -h.y}, {h.x, h.y}, materials.bayLine);
  Stripe(scene, frame, {-h.x, h.y}, {h.x, h.y}, materials.bayLine);
  Stripe(scene, frame, {-h.x, -h.y}, {h.x, -h.y}, materials.bayLine);
  // The paint has a material of its own for each bay, so that a colour change in one level cannot
  // reach the others.
  GameObject& paint =
      AddPiece(scene, "Bay Paint", &frame, engine::MeshKind::Box, {0.0f, kPaintHeight * 0.5f, 0.0f},
               {bay.size.x, 0.005f, bay.size.y}, MakeMaterial("Bay Paint", engine::Color::white()));
  manager.ParkRenderer = paint.GetComponent<engine::MeshRenderer>();

  for (std::size_t i = 0; i < bay.volumes.corners.size(); ++i) {
    GameObject& corner = scene.CreateGameObject(fmt::format("Corner {}", i + 1), &frame);
    Volume(corner, bay.volumes.corners[i]);
    auto& trigger = corner.AddComponent<ParkingTrigger>();
    // Corners are numbered from 1, so the first entry of the data gets 1. The order in the data
    // decides which corner has which number.
    trigger.tNum = static_cast<int>(i) + 1;
    trigger.tManager = manager;
  }
  // The front and back volumes must both be present in the data, as each is read without a check.
  for (const auto& [name, box, type] :
       {std::tuple{"Front Volume", bay.volumes.front, TriggerType::Front},
        {"Back Volume", bay.volumes.back, TriggerType::Back}}) {
    GameObject& end = scene.CreateGameObject(name, &frame);
    Volume(end, *box);
    auto& trigger = end.AddComponent<TriggerFrontBack>();
    trigger.manager = manager;
    trigger.triggerType = type;
  }
}

CheckpointManager& BuildChain(Scene& scene, GameObject& level, const DriftLevelData& data,
                              FlashLight& indicators, const Materials& materials) {
  auto& chain = level.AddComponent<CheckpointManager>();
  chain.fLight = indicators;
  // Without a trailer the chain advances as soon as it starts; with one it is told not to.
  chain.advanceAtStart = !data.trailer;
  GameObject& holder = scene.CreateGameObject("Checkpoints", &level.transform());
  // The markers join the chain in the order of the data, which is therefore the order of the
  // route. They are triggers, so the truck drives through them.
  for (std::size_t i = 0; i < data.checkpoints.size(); ++i) {
    GameObject& marker =
        AddPiece(scene, fmt::format("Checkpoint {}", i), &holder.transform(),
                 engine::MeshKind::Cylinder, OnGround(data.checkpoints[i].position),
                 kCheckpointSize, materials.checkpoint, Solidity::Trigger);
    marker.AddComponent<Checkpoint>();
    // Hidden until the chain shows it: the level may be shown before the chain starts.
    marker.SetActive(false);
    chain.checkpoints.emplace_back(marker);
  }
  return chain;
}

void BuildObstacles(Scene& scene, GameObject& level, const DriftLevelData& data,
                    const Materials& materials) {
  GameObject& cones = scene.CreateGameObject("Cones", &level.transform());
  for (std::size_t i = 0; i < data.cones.size(); ++i) {
    // A piece is placed by its centre, so half the cone's height, 0.4, puts its foot on the
    // ground.
    AddPiece(scene, fmt::format("Cone {}", i + 1), &cones.transform(), engine::MeshKind::Cylinder,
             OnGround(data.cones[i], kConeSize.y * 0.5f), kConeSize, materials.cone,
             Solidity::Solid)
        .AddComponent<CollisionItem>();
  }
  GameObject& cars = scene.CreateGameObject("Parked Cars", &level.transform());
  const TruckSounds& sounds = GetTruckSounds();
  for (std::size_t i = 0; i < data.cars.size(); ++i) {
    const GroundPose& pose = data.cars[i];
    // The colours repeat when there are more cars than materials: with three of them, the fourth
    // car (i = 3) is blue again.
    GameObject& car =
        AddPiece(scene, fmt::format("Parked Car {}", i + 1), &cars.transform(),
                 engine::MeshKind::Box, OnGround(pose.position, kCarSize.y * 0.5f), kCarSize,
                 materials.cars[i % materials.cars.size()], Solidity::Solid);
    car.transform().SetLocalRotation(Facing(pose.heading));
    auto& alarm = car.AddComponent<CollisionItemCar>();
    // Lights in the car's own (unit) axes: its scale makes them corners.
    for (const float side : {-0.45f, 0.45f}) {
      // Scaled by the car's size, these values put the lights 0.855 to either side, 0.45 above the
      // centre and 2.25 ahead, which is on the front face. They are switched off here rather than
      // dimmed to 0.
      engine::Light& light = Lamp(scene, "Alarm Light", car.transform(), {side, 0.3f, 0.5f},
                                  {1.0f, 0.6f, 0.1f, 1.0f}, 1.0f);
      light.SetEnabled(false);
      alarm.AlarmLights.emplace_back(light);
    }
    auto& siren = car.AddComponent<engine::AudioSource>();
    siren.SetPlayOnAwake(false);
    // Without any horn sound the siren simply has no clip; reading the last entry of an empty list
    // would be undefined.
    siren.SetClip(sounds.horns.empty() ? nullptr : sounds.horns.back());
  }
}

// Makes the trailer from its template and adds what turns it into a towable one: joint, wheels,
// hitch volume and lamps. The template must be registered before, since the result of the lookup
// is used unchecked.
Trailer& BuildTrailer(Scene& scene, GameObject& level, const GroundPose& pose,
                      const TrailerData& data) {
  GameObject* made =
      engine::Instantiate(data.templateName, OnGround(pose.position, data.rideHeight),
                          Facing(pose.heading), &level.transform());
  GameObject& trailer = *made;
  // Until hitched the joint holds the trailer's front to the yard, like a parked leg.
  auto& joint = trailer.AddComponent<engine::ConfigurableJoint>();
  joint.SetAnchor(kTrailerAnchor);
  joint.SetLinearMotion({engine::ConfigurableJointMotion::Locked,
                         engine::ConfigurableJointMotion::Locked,
                         engine::ConfigurableJointMotion::Locked});
  // Only the turn about the vertical axis is free, so the trailer can swing around its joint but
  // neither tip nor roll there.
  joint.SetAngularMotion({engine::ConfigurableJointMotion::Locked,
                          engine::ConfigurableJointMotion::Free,
                          engine::ConfigurableJointMotion::Locked});
  auto& rolling = trailer.AddComponent<Trailer>();
  rolling.centerOfMass = kTrailerCenterOfMass;
  // Wheels are found by the names "Wheel 0", "Wheel Model 0" and so on, counted from 0. A name
  // that is not found is skipped, so the two lists pair up by index only while the template has
  // both for every wheel.
  for (std::size_t i = 0; i < data.wheelSet.wheels.size(); ++i) {
    if (engine::Transform* wheel = trailer.transform().Find(fmt::format("Wheel {}", i))) {
      rolling.Wheel_Colliders.emplace_back(
          wheel->gameObject().GetComponent<engine::WheelCollider>());
    }
    if (engine::Transform* model = trailer.transform().Find(fmt::format("Wheel Model {}", i))) {
      rolling.Wheel_Transforms.emplace_back(model->gameObject());
    }
  }

  // The z of the body's back face, where the lamps go: a body centred at 0 and 10 long ends at -5.
  const float rear = data.bodyCenter.z - data.bodySize.z * 0.5f;
  GameObject& hitch = Child(scene, "Hitch Volume", trailer.transform(), kHitchVolumeCenter);
  auto& volume = hitch.AddComponent<engine::BoxCollider>();
  volume.SetSize(kHitchVolumeSize);
  volume.SetIsTrigger(true);
  auto& connection = hitch.AddComponent<TrailerConnection>();
  connection.cJoint = trailer;
  auto& sound = hitch.AddComponent<engine::AudioSource>();
  sound.SetPlayOnAwake(false);
  sound.SetClip(GetTruckSounds().airBrake);
  connection.connectionSound = sound;
  // Keeps the lamps 0.2 inside the body's sides. A body 2.5 wide puts them 1.05 from the middle,
  // and the reverse lights, at 0.6 of that, 0.63 from it.
  const float halfWidth = data.bodySize.x * 0.5f - 0.2f;
  for (std::size_t i = 0; i < 2; ++i) {
    // Index 0 is the side of negative x and index 1 the other, in all three lists of lights, so a
    // pair must be added in this order.
    const float side = i == 0 ? -halfWidth : halfWidth;
    connection.brakeLights.emplace_back(Lamp(scene, fmt::format("Trailer Brake Light {}", i),
                                             trailer.transform(), {side, 0.5f, rear},
                                             {1.0f, 0.1f, 0.05f, 1.0f}, 0.0f));
    connection.reverseLights.emplace_back(Lamp(scene, fmt::format("Trailer Reverse Light {}", i),
                                               trailer.transform(), {side * 0.6f, 0.5f, rear},
                                               {1.0f, 1.0f, 0.95f, 1.0f}, 0.0f));
    connection.flashLights.emplace_back(Lamp(scene, fmt::format("Trailer Indicator {}", i),
                                             trailer.transform(), {side, 0.9f, rear},
                                             {1.0f, 0.6f, 0.05f, 1.0f}, 0.0f));
  }
  return rolling;
}

// Needs a level that has a camera zone; the caller checks this. The help post hangs under the zone
// and moves with it, while the guide arrow hangs under the level, because it follows the bay's
// pose and not the zone's.
void BuildCameraZone(Scene& scene, GameObject& level, const DriftLevelData& data, int camera,
                     const Materials& materials) {
  const CameraZoneData& zone = *data.cameraZone;
  GameObject& area = scene.CreateGameObject("Camera Zone", &level.transform());
  area.transform().SetLocalPosition(OnGround(zone.pose.position, kVolumeHeight * 0.5f));
  area.transform().SetLocalRotation(Facing(zone.pose.heading));
  auto& box = area.AddComponent<engine::BoxCollider>();
  box.SetSize({zone.size.x, kVolumeHeight, zone.size.y});
  box.SetIsTrigger(true);
  auto& switcher = area.AddComponent<TrailerCamera>();
  switcher.cameraIndex = camera;
  // A post at the zone's entrance, gone once the truck is in.
  switcher.helpArrow = AddPiece(scene, "Help Arrow", &area.transform(), engine::MeshKind::Box,
                                {zone.size.x * 0.5f + 0.6f, 1.0f, -zone.size.y * 0.5f},
                                {0.3f, 4.0f, 0.3f}, materials.arrow);
  // An arrow painted along the bay's axis, shown from inside the zone.
  const ParkingBayData& bay = data.bay;
  GameObject& guide = scene.CreateGameObject("Bay Guide", &level.transform());
  guide.transform().SetLocalPosition(OnGround(bay.pose.position, kPaintHeight * 2.0f));
  guide.transform().SetLocalRotation(Facing(bay.pose.heading));
  // The arrow covers 0.6 of the bay's length: 7.2 for a bay of 12.
  AddPiece(scene, "Arrow", &guide.transform(), engine::MeshKind::Box, Vector3{0.0f},
           {0.4f, 0.01f, bay.size.y * 0.6f}, materials.arrow);
  switcher.checkPoints = guide;
}

// Hands the manager its HUD parts, rewards, sounds and time limit. `data.coins` must hold four
// entries, each going to the score field with the same number.
void WireManager(ParkingManager& manager, const DriftLevelData& data, const ParkingHud& hud) {
  manager.FinishMenu = hud.finishMenu;
  manager.FailedMenu = hud.failedMenu;
  manager.PauseOverlay = hud.pauseOverlay;
  manager.TimerCountMen = hud.timerCount;
  manager.Controller = hud.controls;
  manager.CollisionScore0 = data.coins[0];
  manager.CollisionScore1 = data.coins[1];
  manager.CollisionScore2 = data.coins[2];
  manager.CollisionScore3 = data.coins[3];
  manager.CountDownText = hud.countDownText;
  manager.CollistionCountText = hud.collisionCountText;
  manager.FinishScoreText = hud.finishScoreText;
  manager.star1 = hud.star1;
  manager.star2 = hud.star2;
  manager.star3 = hud.star3;
  manager.TimeDownMenu = hud.timeDownMenu;
  manager.bestTime = hud.bestTime;
  manager.currentTime = hud.currentTime;
  manager._text = hud.clockText;
  const TruckSounds& sounds = GetTruckSounds();
  manager.clipSucces = sounds.horns.empty() ? nullptr : sounds.horns.front();
  manager.clipLost = sounds.airBrake;
  // The fields are touched only when the level has a limit; otherwise the manager keeps its own
  // defaults.
  if (data.timeLimit) {
    manager.timeLimit = true;
    manager.minutes = data.timeLimit->minutes;
    manager.seconds = data.timeLimit->seconds;
  }
  auto& alarm = manager.gameObject().AddComponent<engine::AudioSource>();
  alarm.SetPlayOnAwake(false);
  // A spatial blend of 0 plays the sound equally loud wherever the camera is, not from the level's
  // position.
  alarm.SetSpatialBlend(0.0f);
  alarm.SetClip(sounds.crash);
  manager.AlarmSound = alarm;
}

}  // namespace

std::vector<BuiltLevel> BuildDriftLevels(Scene& scene, const DriftSceneData& data,
                                         const VehicleCatalogue& catalogue, const ParkingHud& hud,
                                         FlashLight& indicators, int zoneCamera) {
  const Materials materials;
  std::vector<BuiltLevel> built;
  for (std::size_t i = 0; i < data.levels.size(); ++i) {
    const DriftLevelData& level = data.levels[i];
    GameObject& root = scene.CreateGameObject(fmt::format("Level {}", i + 1));
    root.SetTag("Manager");
    // The root is switched off before it gets any component or child, so that nothing of the level
    // starts while it is still being wired.
    root.SetActive(false);
    auto& manager = root.AddComponent<ParkingManager>();
    WireManager(manager, level, hud);
    BuildBay(scene, root, level.bay, manager, materials);
    CheckpointManager& chain = BuildChain(scene, root, level, indicators, materials);
    BuildObstacles(scene, root, level, materials);
    // The trailer stays null in a level without one, so check it before use.
    BuiltLevel made{root, manager, chain, nullptr};
    if (level.trailer) made.trailer = BuildTrailer(scene, root, *level.trailer, catalogue.trailer);
    if (level.cameraZone) BuildCameraZone(scene, root, level, zoneCamera, materials);
    built.push_back(made);
  }
  return built;
}

}  // namespace busdrive::scenes
