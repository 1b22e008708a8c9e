/*
 * Turns the vehicle catalogue into builders that the engine keeps by template name; registering
 * creates no objects. When a builder runs, Body makes the root with its physics and drawn box, and
 * the other helpers hang wheels, lights, sounds and markers on it through Child. BuildTruck then
 * hands references to those parts to the controller, audio and horn components, so a part must be
 * made before the component that uses it is filled in. A trailer shares the body and wheel steps
 * but gets no controller or sounds.
 */
#include "scenes/truck_templates.hpp"

#include <fmt/format.h>

#include "driving/camera_manager.hpp"
#include "driving/vehicle_audio_2017.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "driving/vehicle_horn.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"
#include "scenes/garage_looks.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/truck_sounds.hpp"
#include "scenes/vehicle_looks.hpp"

namespace busdrive::scenes {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vector3;

constexpr float kAngularDrag = 0.5f;
const engine::Color kBrakeLightColor{1.0f, 0.1f, 0.05f, 1.0f};
const engine::Color kReverseLightColor{1.0f, 1.0f, 0.95f, 1.0f};
constexpr float kLightRange = 6.0f;
constexpr Vector3 kSteeringWheelSize{0.45f, 0.04f, 0.45f};

// The position is relative to the given parent, which need not be the vehicle's root: AddWheels
// also hangs ring mounts on wheel models this way.
GameObject& Child(Scene& scene, GameObject& root, std::string name, const Vector3& position) {
  GameObject& child = scene.CreateGameObject(std::move(name), &root.transform());
  child.transform().SetLocalPosition(position);
  return child;
}

// The collider and the drawn box take the same size and centre, so what is seen is what collides.
// The size goes to a child piece rather than to the root's scale, which would stretch every other
// part hung on the root.
GameObject& Body(Scene& scene, const std::string& name, const std::string& tag, float mass,
                 const Vector3& size, const Vector3& center, const std::string& material,
                 const engine::Color& paint) {
  GameObject& root = scene.CreateGameObject(name);
  root.SetTag(tag);
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.SetMass(mass);
  body.SetAngularDrag(kAngularDrag);
  auto& shell = root.AddComponent<engine::BoxCollider>();
  shell.SetSize(size);
  shell.SetCenter(center);
  AddPiece(scene, "Body", &root.transform(), engine::MeshKind::Box, center, size,
           MakeMaterial(material, paint));
  return root;
}

// Entry i of both lists belongs to the same wheel. There can be fewer models than colliders, so
// check the length of models before indexing it by wheel.
struct Wheels {
  std::vector<engine::Ref<engine::WheelCollider>> colliders;
  std::vector<engine::Ref<GameObject>> models;
};

// Makes the colliders first, then the models at the same starting positions. `rings` is how far a
// ring mount sits from its wheel's centre along x.
Wheels AddWheels(Scene& scene, GameObject& root, const WheelSetData& set, float rings) {
  Wheels made;
  const auto rubber = MakeMaterial("Tyre", {0.08f, 0.08f, 0.08f, 1.0f});
  for (std::size_t i = 0; i < set.wheels.size(); ++i) {
    const WheelData& data = set.wheels[i];
    auto& wheel = Child(scene, root, fmt::format("Wheel {}", i), data.position)
                      .AddComponent<engine::WheelCollider>();
    wheel.SetRadius(data.radius);
    wheel.SetSuspensionDistance(set.suspensionDistance);
    wheel.SetSuspensionSpring({set.suspensionSpring, set.suspensionDamper});
    wheel.SetFriction(set.tyreFriction);
    made.colliders.emplace_back(wheel);
  }
  // Models follow their wheels' poses; they are not children of the wheels.
  for (std::size_t i = 0; i < set.wheelModels.size() && i < set.wheels.size(); ++i) {
    const WheelData& data = set.wheels[i];
    // The model itself stays unscaled and unturned, and the tyre is a piece below it. The piece's
    // y scale is half the tyre's width and x and z are its diameter: radius 0.5 and width 0.3 give
    // 1.0, 0.15, 1.0.
    GameObject& model = Child(scene, root, fmt::format("Wheel Model {}", i), data.position);
    // A cylinder stands along y; turned on its side it rolls along z.
    AddPiece(scene, "Tyre", &model.transform(), engine::MeshKind::Cylinder, Vector3{0.0f},
             {data.radius * 2.0f, set.wheelModels[i].width * 0.5f, data.radius * 2.0f}, rubber)
        .transform()
        .SetLocalRotation(engine::Euler(0.0f, 0.0f, 90.0f));
    // Outwards is away from the vehicle's middle: with rings at 0.2, a wheel at x = -1.1 gets -0.2
    // and one at x = 1.1 gets 0.2. A wheel at x = 0 counts as positive.
    const float outwards = data.position.x < 0.0f ? -rings : rings;
    // Hung on the model and not on the tyre piece, whose quarter turn and scale would move the
    // offset off the x axis.
    Child(scene, model, "Ring Mount", {outwards, 0.0f, 0.0f});
    made.models.emplace_back(model);
  }
  return made;
}

// Makes one point light for each place, numbered in order, and returns references for the
// controller to hold. An empty list of places gives no lights.
std::vector<engine::Ref<engine::Light>> AddLights(Scene& scene, GameObject& root,
                                                  const std::vector<Vector3>& places,
                                                  const char* kind, const engine::Color& color) {
  std::vector<engine::Ref<engine::Light>> lights;
  for (std::size_t i = 0; i < places.size(); ++i) {
    auto& light = Child(scene, root, fmt::format("{} {}", kind, i), places[i])
                      .AddComponent<engine::Light>(engine::LightType::Point);
    light.SetColor(color);
    light.SetRange(kLightRange);
    // Lights start dark, so a new truck shows neither its brake nor its reverse lights.
    light.SetIntensity(0.0f);
    lights.emplace_back(light);
  }
  return lights;
}

// Gives each sound a child object with its own source, so one can play without replacing the clip
// of another. The clip may be null when it is chosen later, as for the horn.
engine::AudioSource& AddSound(Scene& scene, GameObject& root, const char* name,
                              std::shared_ptr<engine::AudioClip> clip, bool loop) {
  auto& source = Child(scene, root, name, Vector3{0.0f}).AddComponent<engine::AudioSource>();
  source.SetPlayOnAwake(false);
  source.SetClip(std::move(clip));
  source.SetLoop(loop);
  return source;
}

// The box is centred on the position and is a trigger, so it marks the place without acting as a
// solid part of the body.
void AddMarker(Scene& scene, GameObject& root, const char* name, const char* tag,
               const Vector3& position, const Vector3& size) {
  GameObject& marker = Child(scene, root, name, position);
  marker.SetTag(tag);
  auto& box = marker.AddComponent<engine::BoxCollider>();
  box.SetSize(size);
  box.SetIsTrigger(true);
}

GameObject& BuildTruck(Scene& scene, const TruckData& truck) {
  const TruckSounds& sounds = GetTruckSounds();
  GameObject& root = Body(scene, truck.templateName, "Player", truck.mass, truck.bodySize,
                          truck.bodyCenter, truck.bodyMaterial, truck.paint);
  // This source sits on the root itself and gets no clip here; the engine loop goes to
  // VehicleAudio2017 below.
  auto& engineSource = root.AddComponent<engine::AudioSource>();
  engineSource.SetPlayOnAwake(false);

  // The markers are centred on the body's end faces, measured from bodyCenter and not from the
  // root: a 6 m body centred at z = 0.5 has them at 3.5 and -2.5.
  const float half = truck.bodySize.z * 0.5f;
  AddMarker(scene, root, "Front Marker", "Front", truck.bodyCenter + Vector3{0.0f, 0.0f, half},
            truck.markerSize);
  AddMarker(scene, root, "Back Marker", "Back", truck.bodyCenter - Vector3{0.0f, 0.0f, half},
            truck.markerSize);
  const Wheels wheels = AddWheels(scene, root, truck.wheelSet, truck.mounts.rings);
  GameObject& steering = AddPiece(
      scene, "Steering Wheel", &root.transform(), engine::MeshKind::Cylinder, truck.steeringWheel,
      kSteeringWheelSize, MakeMaterial("Steering Wheel", {0.1f, 0.1f, 0.1f, 1.0f}));
  // Only the first entry spells out std::pair: the list's type is deduced from it and the other
  // entries convert to that type. The mounts are empty objects carrying a name and a place.
  for (const auto& [name, place] : {std::pair{"Exhaust Mount", truck.mounts.exhaust},
                                    {"Guard Mount", truck.mounts.guard},
                                    {"Horn Mount", truck.mounts.horn},
                                    {"Roof Mount", truck.mounts.roof}}) {
    Child(scene, root, name, place);
  }
  // Left without a clip because the truck has several horns; VehicleHorn receives this source
  // together with the whole list.
  auto& horn = AddSound(scene, root, "Horn", nullptr, false);
  // Looped because the clip holds one beep and the silence after it.
  auto& beeper = AddSound(scene, root, "Backing Up", sounds.reversingBeeper, true);
  auto& crash = AddSound(scene, root, "Crash Sound", sounds.crash, false);

  auto& audio = root.AddComponent<VehicleAudio2017>();
  audio.EngineSound = sounds.engineLoop;
  audio.gearShiftClip = sounds.gearShift;
  audio.vehicleBackingUp = beeper;
  audio.crashSound = crash;

  auto& controller = root.AddComponent<VehicleController2017>();
  // Both lists keep the order of the wheel set, so the same index means the same wheel in each.
  controller.Wheel_Colliders = wheels.colliders;
  controller.Wheel_Transforms = wheels.models;
  controller.steeringWheel = steering;
  controller.enginePower = truck.enginePower;
  controller.brakePower = truck.brakePower;
  controller.maxSteer = truck.maxSteer;
  controller.maxSpeed = truck.maxSpeed;
  controller.numberOfGears = truck.numberOfGears;
  controller.nextGearSpeed = truck.nextGearSpeed;
  controller.GearShiftDelay = truck.gearShiftDelay;
  controller.gearsPower = truck.gearsPower;
  controller.brakeLights =
      AddLights(scene, root, truck.brakeLights, "Brake Light", kBrakeLightColor);
  controller.reverseLights =
      AddLights(scene, root, truck.reverseLights, "Reverse Light", kReverseLightColor);

  auto& hornPlayer = root.AddComponent<VehicleHorn>();
  hornPlayer.audioSource = horn;
  hornPlayer.hornClips = sounds.horns;
  hornPlayer.airBrakeClip = sounds.airBrake;
  root.AddComponent<CameraManager>();
  // Called once the body, wheels and mounts exist.
  AddTruckLooks(scene, root, truck);
  return root;
}

GameObject& BuildTrailer(Scene& scene, const TrailerData& trailer) {
  GameObject& root = Body(scene, trailer.templateName, "Trailer", trailer.mass, trailer.bodySize,
                          trailer.bodyCenter, trailer.bodyMaterial, trailer.paint);
  // A trailer has no controller to take the returned lists, so they are dropped. With rings at 0
  // the ring mounts lie at the wheel centres.
  AddWheels(scene, root, trailer.wheelSet, 0.0f);
  Child(scene, root, "Hitch", trailer.hitch);
  AddTrailerLooks(scene, root, trailer);
  return root;
}

}  // namespace

void RegisterTruckTemplates(engine::Engine& engine, const VehicleCatalogue& catalogue) {
  for (std::size_t index = 0; index < catalogue.vehicles.size(); ++index) {
    const TruckData& truck = catalogue.vehicles[index].truck;
    // The lambda captures the truck by value because it can run long after this call; a reference
    // into the catalogue would dangle once the catalogue is gone. Later changes to the catalogue
    // therefore do not reach a registered template.
    engine.RegisterTemplate(truck.templateName,
                            [truck, index = static_cast<int>(index)](Scene& scene) -> GameObject& {
                              GameObject& root = BuildTruck(scene, truck);
                              // The index is the vehicle's position in the catalogue, so
                              // reordering the vehicles changes the number passed for each one.
                              AddGarageLooks(scene, root, truck, index);
                              return root;
                            });
  }
  // The single trailer is copied into its builder for the same reason.
  engine.RegisterTemplate(catalogue.trailer.templateName,
                          [trailer = catalogue.trailer](Scene& scene) -> GameObject& {
                            return BuildTrailer(scene, trailer);
                          });
}

}  // namespace busdrive::scenes
