/*
 * Fits a vehicle with its garage parts, its shared paint and its upgrade tables. The two
 * AddGarageLooks overloads only work out where things go, for a truck from the catalogue's mounts
 * and for a bus from its body size, and pass a Mounts to AddLooks. AddLooks builds the items
 * hidden, lists them in one holder per kind and moves the body onto a material from BodyPaints.
 * The wheels and the "Body" child must already exist under the root, as they are found by name.
 */
#include "scenes/garage_looks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "garage/paint.hpp"
#include "garage/part_holders.hpp"
#include "garage/upgrades.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/transform.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "save/pref_keys.hpp"
#include "scenes/garage_loader.hpp"
#include "scenes/scene_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector3;

struct RingMount {
  Transform* at = nullptr;
  /// +1 on the right, -1 on the left: ring pieces are drawn for the right side.
  float side = 1.0f;
};

// Lives only while a vehicle is being built; its pointers belong to the scene. Positions are local
// to the vehicle's root, while each ring has a transform of its own.
struct Mounts {
  Vector3 exhaust{0.0f};
  Vector3 guard{0.0f};
  Vector3 horn{0.0f};
  Vector3 roof{0.0f};
  std::vector<RingMount> rings;
  GameObject* body = nullptr;
};

// Bus mounts, from its body: metres in from the edges.
constexpr float kBusExhaustInset = 0.3f;
constexpr float kBusHornSetBack = 1.0f;
constexpr float kBusRoofSetBack = 2.2f;
constexpr float kBusRingOut = 0.22f;

// Builds one item as an object with a child per piece. A `side` of -1 mirrors it across the
// vehicle's length: x changes sign, and so do the turns about y and z, while the turn about x
// stays. A piece at x 0.1 with a yaw of 30 goes to -0.1 and -30.
GameObject& BuildItem(Scene& scene, Transform& parent, const PartItemData& item, float side,
                      const std::string& name) {
  GameObject& object = scene.CreateGameObject(name, &parent);
  for (const PartPieceData& piece : item.pieces) {
    const Vector3 position{piece.position.x * side, piece.position.y, piece.position.z};
    AddPiece(scene, item.name, &object.transform(), piece.mesh, position, piece.size,
             MakeMaterial(item.name, piece.color))
        .transform()
        .SetLocalRotation(
            engine::Euler(piece.rotation.x, piece.rotation.y * side, piece.rotation.z * side));
  }
  // Items start hidden, otherwise every design of a kind would show at once on the same mount.
  object.SetActive(false);
  return object;
}

// `list` names the holder's member to fill, so one template serves four holder types. Items are
// appended in data order, which makes an item's place in the list its index in the garage data.
template <class Holder>
void AddHolder(Scene& scene, GameObject& root, const char* name, const Vector3& mount,
               const PartKindData& kind, int carID, PartObjects Holder::*list) {
  GameObject& group = scene.CreateGameObject(name, &root.transform());
  group.transform().SetLocalPosition(mount);
  auto& holder = root.AddComponent<Holder>();
  holder.carID = carID;
  for (std::size_t i = 0; i < kind.items.size(); ++i) {
    (holder.*list)
        .emplace_back(BuildItem(scene, group.transform(), kind.items[i], 1.0f,
                                fmt::format("{} {}", name, i)));
  }
}

// Unlike the other kinds, a ring design is a list with one object per wheel: with four mounts,
// design 2 gets four objects, all named "Ring 2".
void AddRings(Scene& scene, GameObject& root, const std::vector<RingMount>& mounts,
              const PartKindData& kind, int carID) {
  auto& holder = root.AddComponent<T_Rings>();
  holder.carID = carID;
  for (std::size_t design = 0; design < kind.items.size(); ++design) {
    PartObjects* list = holder.Design(static_cast<int>(design));
    // The holder has a fixed set of designs, and a null list marks its end.
    if (!list) break;
    for (const RingMount& mount : mounts) {
      list->emplace_back(BuildItem(scene, *mount.at, kind.items[design], mount.side,
                                   fmt::format("Ring {}", design)));
    }
  }
}

void AddLooks(Scene& scene, GameObject& root, int carID, const Mounts& mounts) {
  const GarageLoad& garage = BuiltInGarage();
  // Faulty garage data costs the vehicle its parts, paint and upgrades, but the vehicle itself
  // stays usable by the scene.
  if (!garage.data) {
    for (const std::string& error : garage.errors) engine::Debug::LogError(error);
    engine::Debug::LogError(
        fmt::format("{} carries no garage parts: the garage data has faults", root.name()));
    return;
  }
  const GarageData& data = *garage.data;
  // The bus's vehicle comes from the store: the nearest one of the catalogue.
  carID = std::clamp(carID, 0, std::max(0, static_cast<int>(data.vehicles.size()) - 1));
  // From here carID is an index into the vehicle list: with five vehicles, a stored 9 has become 4
  // and a stored -3 has become 0. An empty list gives 0 too, which is why the tuning below checks
  // for it.
  AddHolder<T_Exhaust>(scene, root, "Exhaust Parts", mounts.exhaust, data.parts.exhaust, carID,
                       &T_Exhaust::Exhausts);
  AddHolder<T_Guard>(scene, root, "Guard Parts", mounts.guard, data.parts.guard, carID,
                     &T_Guard::Guards);
  AddHolder<T_Horn>(scene, root, "Horn Parts", mounts.horn, data.parts.horn, carID, &T_Horn::Horns);
  AddHolder<T_Roof>(scene, root, "Roof Parts", mounts.roof, data.parts.roof, carID, &T_Roof::Roofs);
  AddRings(scene, root, mounts.rings, data.parts.ring, carID);

  auto& paint = root.AddComponent<ColorLoader>();
  paint.Colors = data.palette;
  paint.CarID = std::to_string(carID);
  if (auto* renderer = mounts.body ? mounts.body->GetComponent<engine::MeshRenderer>() : nullptr;
      renderer && renderer->sharedMaterial()) {
    const auto& made = renderer->sharedMaterial();
    // The body gives up its own material for the shared one of the same name, so painting that one
    // recolours every copy. Its present colour counts only if the name is new.
    paint.mat = scene.engine().System<BodyPaints>().For(made->name(), made->color());
    renderer->SetSharedMaterial(paint.mat);
  }

  auto& upgrades = root.AddComponent<UpgradeLoader>();
  if (!data.vehicles.empty()) {
    const VehicleUpgradeData& tuning = data.vehicles[static_cast<std::size_t>(carID)];
    upgrades.enginePower = tuning.enginePower;
    upgrades.maxSpeed = tuning.maxSpeed;
    upgrades.brakeUpgrade = tuning.brakeUpgrade;
  }
}

GameObject* Child(GameObject& root, const char* name) {
  Transform* found = root.transform().Find(name);
  return found ? &found->gameObject() : nullptr;
}

}  // namespace

std::shared_ptr<engine::Material> BodyPaints::For(const std::string& name,
                                                  const engine::Color& paint) {
  // The lookup inserts an empty entry for a new name, which is then filled. Later calls get the
  // first material whatever `paint` they pass, so the colour of a repainted body is not reset by
  // building another copy.
  auto& material = materials_[name];
  if (!material) material = MakeMaterial(name, paint);
  return material;
}

void AddGarageLooks(Scene& scene, GameObject& root, const TruckData& truck, int vehicleIndex) {
  Mounts mounts;
  mounts.exhaust = truck.mounts.exhaust;
  mounts.guard = truck.mounts.guard;
  mounts.horn = truck.mounts.horn;
  mounts.roof = truck.mounts.roof;
  for (std::size_t i = 0; i < truck.wheelSet.wheelModels.size(); ++i) {
    GameObject* model = Child(root, fmt::format("Wheel Model {}", i).c_str());
    Transform* ring = model ? model->transform().Find("Ring Mount") : nullptr;
    // A wheel without a model or a "Ring Mount" gets no ring; the others are still fitted.
    if (!ring) continue;
    // The sign of the mount's x decides the side; exactly 0 counts as right.
    mounts.rings.push_back({ring, ring->localPosition().x < 0.0f ? -1.0f : 1.0f});
  }
  mounts.body = Child(root, "Body");
  AddLooks(scene, root, vehicleIndex, mounts);
}

void AddGarageLooks(Scene& scene, GameObject& root, const BusData& bus) {
  const float top = bus.groundClearance + bus.bodySize.y;
  const float halfWidth = bus.bodySize.x * 0.5f;
  const float halfLength = bus.bodySize.z * 0.5f;
  Mounts mounts;
  // With a body 2.5 m wide, halfWidth is 1.25 and the exhaust stands at x 0.95.
  mounts.exhaust = {halfWidth - kBusExhaustInset, top, -halfLength + kBusExhaustInset};
  mounts.guard = {0.0f, bus.groundClearance, halfLength};
  mounts.horn = {0.0f, top, halfLength - kBusHornSetBack};
  mounts.roof = {0.0f, top, halfLength - kBusRoofSetBack};
  for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    Transform* hub = root.transform().Find(wheel);
    if (!hub) continue;
    const float side = hub->localPosition().x < 0.0f ? -1.0f : 1.0f;
    // A bus has no ring mounts of its own, so one is made under each hub, pushed outwards: x -0.22
    // on the left, 0.22 on the right.
    GameObject& ring = scene.CreateGameObject("Ring Mount", hub);
    ring.transform().SetLocalPosition({side * kBusRingOut, 0.0f, 0.0f});
    mounts.rings.push_back({&ring.transform(), side});
  }
  mounts.body = Child(root, "Body");
  // The stored number may be out of range for the catalogue; AddLooks clamps it.
  AddLooks(scene, root, engine::PlayerPrefs::GetInt(std::string(Korvane::Utils::PrefKeys::TruckID)),
           mounts);
}

}  // namespace busdrive::scenes
