#include "scenes/stop_builder.hpp"

#include <fmt/format.h>

#include "game/bus_stop_trigger_item.hpp"
#include "platform/anim/animation.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/bay_layout.hpp"
#include "scenes/route_layout.hpp"
#include "scenes/scene_parts.hpp"

namespace busdrive::scenes {
namespace {

using Korvane::Game::BusStopTriggerItem;

constexpr float kPaintHeight = 0.03f;
constexpr float kKerbDistance = 1.6f;  // from the bay's side to the passengers
constexpr float kPassengerSpacing = 1.2f;
constexpr float kIconHeight = 6.0f;
const engine::Animation::Clip kIdleClip{2.0f, true};
const engine::Animation::Clip kCelebrationClip{1.5f, true};

const char* VolumeName(BayVolumeKind kind) {
  switch (kind) {
    case BayVolumeKind::Back:
      return "Back";
    case BayVolumeKind::BackLeft:
      return "Back Left";
    case BayVolumeKind::BackRight:
      return "Back Right";
    case BayVolumeKind::Front:
      return "Front";
    case BayVolumeKind::FrontLeft:
      return "Front Left";
    case BayVolumeKind::FrontRight:
      return "Front Right";
  }
  return "Volume";
}

void AddVolumes(engine::Scene& scene, Korvane::Game::BusStop& stop, const BayData& bay) {
  for (const BayVolume& volume : LayOutBay(bay)) {
    engine::GameObject& object = scene.CreateGameObject(VolumeName(volume.kind), &stop.transform());
    object.transform().SetLocalPosition(volume.center);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(volume.size);
    box.SetIsTrigger(true);
    auto& item = object.AddComponent<BusStopTriggerItem>();
    item.triggerType = volume.kind;
    item.busStop = stop;
  }
}

engine::GameObject& AddPassengers(engine::Scene& scene, engine::Transform& stop,
                                  const BayData& bay) {
  const auto clothes = MakeMaterial("Passenger", {0.6f, 0.25f, 0.3f, 1.0f});
  engine::GameObject& passengers = scene.CreateGameObject("Passengers", &stop);
  passengers.transform().SetLocalPosition({bay.width * 0.5f + kKerbDistance, 0.0f, 0.0f});
  const float first = -kPassengerSpacing * static_cast<float>(bay.passengers - 1) * 0.5f;
  for (int i = 0; i < bay.passengers; ++i) {
    engine::GameObject& passenger =
        AddPiece(scene, fmt::format("Passenger {}", i + 1), &passengers.transform(),
                 engine::MeshKind::Cylinder,
                 {0.0f, 0.85f, first + kPassengerSpacing * static_cast<float>(i)},
                 {0.5f, 0.85f, 0.5f}, clothes);
    auto& animation = passenger.AddComponent<engine::Animation>();
    animation.AddClip("idle", kIdleClip);
    animation.AddClip("celebration2", kCelebrationClip);
    animation.AddClip("celebration3", kCelebrationClip);
  }
  return passengers;
}

}  // namespace

Korvane::Game::BusStop& BuildStop(engine::Scene& scene, engine::Transform& parent,
                                  const StopData& data, const BayData& bay) {
  engine::GameObject& object = scene.CreateGameObject(data.name, &parent);
  object.transform().SetPositionAndRotation(OnGround(data.bay.position), Facing(data.bay.heading));
  auto& stop = object.AddComponent<Korvane::Game::BusStop>();

  engine::GameObject& paint = AddPiece(scene, "Bay", &object.transform(), engine::MeshKind::Box,
                                       {0.0f, kPaintHeight * 0.5f, 0.0f},
                                       {bay.width + 0.6f, kPaintHeight, bay.length + 1.0f},
                                       MakeMaterial(data.name + " Bay", engine::Color::white()));
  stop.parkRenderer = paint.GetComponent<engine::MeshRenderer>();
  AddVolumes(scene, stop, bay);
  stop.passengers = AddPassengers(scene, object.transform(), bay);

  const auto glass = MakeMaterial("Shelter", {0.55f, 0.7f, 0.8f, 1.0f});
  AddPiece(scene, "Shelter", &object.transform(), engine::MeshKind::Box,
           {bay.width * 0.5f + kKerbDistance + 1.4f, 1.3f, 0.0f}, {0.3f, 2.6f, 5.0f}, glass);

  const auto beacon = MakeMaterial("Start Icon", {1.0f, 0.85f, 0.1f, 1.0f});
  engine::GameObject& icon =
      AddPiece(scene, "Start Icon", &object.transform(), engine::MeshKind::Sphere,
               {0.0f, kIconHeight, 0.0f}, engine::Vector3{1.5f}, beacon);
  icon.SetActive(false);
  stop.startIcon = icon;
  return stop;
}

}  // namespace busdrive::scenes
