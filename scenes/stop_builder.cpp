/*
 * Assembles a bus stop from its data: the bay's paint and trigger volumes, the waiting passengers,
 * a shelter with its sign, and a start icon. BuildStop creates the BusStop component first, as the
 * trigger volumes need it to point back to, then hands the component the renderer, passenger group
 * and icon it is to work with. Sizes and offsets are in the stop's own axes, x across the bay
 * towards the kerb and z along it, so the stop's heading turns the whole arrangement.
 */
#include "scenes/stop_builder.hpp"

#include <fmt/format.h>

#include "game/bus_stop_trigger_item.hpp"
#include "platform/anim/animation.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/bay_layout.hpp"
#include "scenes/route_layout.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/town_builder.hpp"

namespace busdrive::scenes {
namespace {

using Korvane::Game::BusStopTriggerItem;

// Higher than the town's road paint, which is 0.02, so the bay's colour lies on top of the road
// where the two overlap.
constexpr float kPaintHeight = 0.03f;
// From the bay's side to the passengers, on the pavement; the shelter behind them.
constexpr float kKerbDistance = 2.9f;
// Measured on from the passengers, not from the bay. For a bay 3 m wide the passengers stand at x
// = 1.5 + 2.9 = 4.4 and the shelter's middle is at 5.75. With a depth of 1.5 its open front is at
// 5.0, which leaves 0.6 m behind the passengers' centres.
constexpr float kShelterDistance = 1.35f;
constexpr float kShelterLength = 4.0f;
constexpr float kShelterDepth = 1.5f;
constexpr float kPassengerSpacing = 1.2f;
constexpr float kIconHeight = 6.0f;
const engine::Animation::Clip kIdleClip{2.0f, true};
const engine::Animation::Clip kCelebrationClip{1.5f, true};

// The materials one stop's passengers and shelter share. The initialisers run for each instance,
// so every Materials object makes a new set; pass one by reference instead of creating it per
// piece.
struct Materials {
  std::vector<std::shared_ptr<engine::Material>> clothes{
      MakeMaterial("Passenger", {0.6f, 0.25f, 0.3f, 1.0f}),
      MakeMaterial("Passenger", {0.2f, 0.4f, 0.65f, 1.0f}),
      MakeMaterial("Passenger", {0.85f, 0.65f, 0.2f, 1.0f}),
      MakeMaterial("Passenger", {0.3f, 0.55f, 0.35f, 1.0f})};
  std::shared_ptr<engine::Material> trousers =
      MakeMaterial("Trousers", {0.16f, 0.18f, 0.26f, 1.0f});
  std::shared_ptr<engine::Material> skin = MakeMaterial("Skin", {0.86f, 0.67f, 0.52f, 1.0f});
  // See-through: drawn after the opaque things, and no shadow.
  std::shared_ptr<engine::Material> glass =
      MakeMaterial("Shelter Glass", {0.6f, 0.78f, 0.88f, 0.45f});
  std::shared_ptr<engine::Material> frame =
      MakeMaterial("Shelter Frame", {0.2f, 0.24f, 0.3f, 1.0f});
  std::shared_ptr<engine::Material> bench = MakeMaterial("Bench", {0.55f, 0.38f, 0.22f, 1.0f});
  std::shared_ptr<engine::Material> sign = MakeMaterial("Stop Sign", {0.1f, 0.35f, 0.8f, 1.0f});
};

// Gives the volume's object a readable name in the scene. The game side gets the kind through
// triggerType, so these strings can change without touching that.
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
  // Reached only by a value outside the cases above; it also gives the function a return on every
  // path.
  return "Volume";
}

void AddVolumes(engine::Scene& scene, Korvane::Game::BusStop& stop, const BayData& bay) {
  for (const BayVolume& volume : LayOutBay(bay)) {
    engine::GameObject& object = scene.CreateGameObject(VolumeName(volume.kind), &stop.transform());
    // The centre is local to the stop, so the volumes follow the bay's position and heading.
    object.transform().SetLocalPosition(volume.center);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetSize(volume.size);
    // A trigger reports what enters it without blocking it, so the bus can drive into the bay.
    box.SetIsTrigger(true);
    auto& item = object.AddComponent<BusStopTriggerItem>();
    item.triggerType = volume.kind;
    // Each volume refers back to the stop it belongs to, which is why the BusStop must exist
    // before the volumes are laid out.
    item.busStop = stop;
  }
}

/// A figure about 1.75 m tall: legs, a body in `clothes`, arms and a head.
void AddFigure(engine::Scene& scene, engine::Transform& passenger,
               const std::shared_ptr<engine::Material>& clothes, const Materials& m) {
  // The pieces are stacked from the passenger's origin at the feet: the legs fill 0 to 0.86 and
  // the head ends at 1.61 + 0.13 = 1.74. The figure is wide along z and thin along x, so it stands
  // side-on to the length of the bay.
  AddPiece(scene, "Legs", &passenger, engine::MeshKind::Box, {0.0f, 0.43f, 0.0f},
           {0.22f, 0.86f, 0.36f}, m.trousers);
  AddPiece(scene, "Torso", &passenger, engine::MeshKind::Cylinder, {0.0f, 1.17f, 0.0f},
           {0.3f, 0.32f, 0.46f}, clothes);
  // One box does for both arms: it is thinner than the torso but 0.58 wide against 0.46, so just
  // 0.06 sticks out on each side.
  AddPiece(scene, "Arms", &passenger, engine::MeshKind::Box, {0.0f, 1.14f, 0.0f},
           {0.16f, 0.58f, 0.58f}, clothes);
  AddPiece(scene, "Head", &passenger, engine::MeshKind::Sphere, {0.0f, 1.61f, 0.0f},
           engine::Vector3{0.26f}, m.skin);
}

// Stands the passengers in a line along the kerb under one group object, which is returned so that
// the stop can handle them together. With no passengers the group is still made, but empty.
engine::GameObject& AddPassengers(engine::Scene& scene, engine::Transform& stop, const BayData& bay,
                                  const Materials& m) {
  engine::GameObject& passengers = scene.CreateGameObject("Passengers", &stop);
  passengers.transform().SetLocalPosition(
      {bay.width * 0.5f + kKerbDistance, kPavementHeight, 0.0f});
  // Centres the line on the bay's middle. Four passengers stand at -1.8, -0.6, 0.6 and 1.8; a
  // single one stands at 0.
  const float first = -kPassengerSpacing * static_cast<float>(bay.passengers - 1) * 0.5f;
  for (int i = 0; i < bay.passengers; ++i) {
    engine::GameObject& passenger =
        scene.CreateGameObject(fmt::format("Passenger {}", i + 1), &passengers.transform());
    passenger.transform().SetLocalPosition(
        {0.0f, 0.0f, first + kPassengerSpacing * static_cast<float>(i)});
    // The colours repeat after the fourth passenger, so the fifth is dressed like the first.
    AddFigure(scene, passenger.transform(),
              m.clothes[static_cast<std::size_t>(i) % m.clothes.size()], m);
    auto& animation = passenger.AddComponent<engine::Animation>();
    animation.AddClip("idle", kIdleClip);
    // Both celebration names are registered with the same clip values, so the two play alike.
    animation.AddClip("celebration2", kCelebrationClip);
    animation.AddClip("celebration3", kCelebrationClip);
  }
  return passengers;
}

/// A shelter of 4 x 1.5 x 2.5 m behind the waiting passengers: glass back
/// and sides on posts, a roof, a bench, and the stop's sign on its pole.
void AddShelter(engine::Scene& scene, engine::Transform& stop, const BayData& bay,
                const Materials& m) {
  engine::GameObject& shelter = scene.CreateGameObject("Shelter", &stop);
  shelter.transform().SetLocalPosition(
      {bay.width * 0.5f + kKerbDistance + kShelterDistance, kPavementHeight, 0.0f});
  engine::Transform& at = shelter.transform();
  // `back` and `end` are half sizes from the shelter's middle. Positive x points away from the
  // bay, so the glass goes at +back and the side at -back stays open towards the passengers.
  const float back = kShelterDepth * 0.5f;
  const float end = kShelterLength * 0.5f;
  AddPiece(scene, "Back Glass", &at, engine::MeshKind::Box, {back, 1.25f, 0.0f},
           {0.06f, 2.1f, kShelterLength}, m.glass);
  for (const float side : {-1.0f, 1.0f}) {
    AddPiece(scene, "Side Glass", &at, engine::MeshKind::Box, {0.0f, 1.25f, side * end},
             {kShelterDepth, 2.1f, 0.06f}, m.glass);
    // Two posts for each side pane, one at the front and one at the back, make the four corners.
    // They are 2.5 high, and the roof's underside at 2.49 just overlaps their tops.
    for (const float x : {-back, back}) {
      AddPiece(scene, "Post", &at, engine::MeshKind::Box, {x, 1.25f, side * end},
               {0.1f, 2.5f, 0.1f}, m.frame);
    }
  }
  AddPiece(scene, "Roof", &at, engine::MeshKind::Box, {0.0f, 2.55f, 0.0f},
           {kShelterDepth + 0.3f, 0.12f, kShelterLength + 0.3f}, m.frame);
  AddPiece(scene, "Bench", &at, engine::MeshKind::Box, {back - 0.35f, 0.45f, 0.0f},
           {0.4f, 0.08f, kShelterLength - 0.6f}, m.bench);
  // Stands 0.6 past the shelter's end at z = 2.6, while the roof reaches 2.15, so the 0.6 wide
  // sign (2.3 to 2.9) stays clear of it.
  AddPiece(scene, "Sign Pole", &at, engine::MeshKind::Cylinder, {-back, 1.4f, end + 0.6f},
           {0.08f, 1.4f, 0.08f}, m.frame);
  AddPiece(scene, "Sign", &at, engine::MeshKind::Box, {-back, 2.6f, end + 0.6f},
           {0.08f, 0.5f, 0.6f}, m.sign);
}

}  // namespace

Korvane::Game::BusStop& BuildStop(engine::Scene& scene, engine::Transform& parent,
                                  const StopData& data, const BayData& bay) {
  engine::GameObject& object = scene.CreateGameObject(data.name, &parent);
  // The bay's position and heading are set as a world pose, so they hold whatever the parent's own
  // transform is.
  object.transform().SetPositionAndRotation(OnGround(data.bay.position), Facing(data.bay.heading));
  auto& stop = object.AddComponent<Korvane::Game::BusStop>();

  // Drawn 0.3 wider than the bay on each side and 0.5 longer at each end. The box is raised by
  // half its thickness to rest on the ground.
  engine::GameObject& paint = AddPiece(scene, "Bay", &object.transform(), engine::MeshKind::Box,
                                       {0.0f, kPaintHeight * 0.5f, 0.0f},
                                       {bay.width + 0.6f, kPaintHeight, bay.length + 1.0f},
                                       MakeMaterial(data.name + " Bay", engine::Color::white()));
  stop.parkRenderer = paint.GetComponent<engine::MeshRenderer>();
  AddVolumes(scene, stop, bay);
  // One set for this stop, shared by the passengers and the shelter.
  const Materials materials;
  stop.passengers = AddPassengers(scene, object.transform(), bay, materials);
  AddShelter(scene, object.transform(), bay, materials);

  const auto beacon = MakeMaterial("Start Icon", {1.0f, 0.85f, 0.1f, 1.0f});
  engine::GameObject& icon =
      AddPiece(scene, "Start Icon", &object.transform(), engine::MeshKind::Sphere,
               {0.0f, kIconHeight, 0.0f}, engine::Vector3{1.5f}, beacon);
  // Hidden as soon as it is made; the stop keeps the reference below, through which it can be
  // shown later.
  icon.SetActive(false);
  stop.startIcon = icon;
  return stop;
}

}  // namespace busdrive::scenes
