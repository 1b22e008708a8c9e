/*
 * Adds the visible bodywork, lamps and wheel dressing to bus, truck and trailer objects, as boxes
 * and cylinders placed from their body and wheel measurements. The functions look up existing
 * children by name, such as the body, wheels and lights, so those must be in place first; a child
 * that is not found is passed over. Two components keep the result live: one copies a wheel
 * collider's pose to its model, the other switches a lamp's emission by a condition. Both do their
 * work in LateUpdate, and only while a rendered camera has a listener.
 */
#include "scenes/vehicle_looks.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "scenes/scene_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Scene;
using engine::Vector3;

using MaterialPtr = std::shared_ptr<engine::Material>;

// Thin parts sit this far proud of the face they are on, so they draw over it.
constexpr float kProud = 0.02f;
constexpr float kPanel = 0.04f;
// Used for buses only; trucks and trailers take their widths from the catalogue's wheel models.
constexpr float kTyreWidth = 0.35f;
const Color kGlass{0.07f, 0.1f, 0.15f, 1.0f};
const Color kTrim{0.12f, 0.12f, 0.13f, 1.0f};
const Color kRubber{0.08f, 0.08f, 0.08f, 1.0f};
const Color kHubCap{0.72f, 0.74f, 0.76f, 1.0f};
const Color kWheelWell{0.04f, 0.04f, 0.04f, 1.0f};
const Color kHeadlight{0.95f, 0.95f, 0.85f, 1.0f};
// The glow colours are emission colours, added to a lamp's surface colour while it is lit. The
// trailer's stripes also use kBrakeGlow, as a plain surface colour.
const Color kHeadlightGlow{0.5f, 0.5f, 0.42f, 1.0f};
const Color kBrakeLamp{0.45f, 0.05f, 0.04f, 1.0f};
const Color kBrakeGlow{1.0f, 0.12f, 0.08f, 1.0f};
const Color kReverseLamp{0.7f, 0.7f, 0.68f, 1.0f};
const Color kReverseGlow{0.9f, 0.9f, 0.85f, 1.0f};
const Color kSignGlow{1.0f, 0.6f, 0.05f, 1.0f};
const Color kCargo{0.88f, 0.88f, 0.85f, 1.0f};

/// One box under `root`, from its corners' lowest to highest values.
GameObject& Slab(Scene& scene, const char* name, GameObject& root, const Vector3& from,
                 const Vector3& to, MaterialPtr material) {
  // The absolute value lets callers mirror a part by multiplying x by -1, which swaps its corners.
  // From 1.1 to 0.7 gives centre 0.9 and width 0.4; from -1.1 to -0.7 gives centre -0.9 and the
  // same width.
  return AddPiece(scene, name, &root.transform(), MeshKind::Box, (from + to) * 0.5f,
                  glm::abs(to - from), std::move(material));
}

// Made once per vehicle and shared by its parts, so a change to one of these materials shows on
// every part of that vehicle that uses it.
struct Materials {
  MaterialPtr glass = MakeMaterial("Glass", kGlass);
  MaterialPtr trim = MakeMaterial("Trim", kTrim);
  MaterialPtr rubber = MakeMaterial("Tyre", kRubber);
  MaterialPtr hubCap = MakeMaterial("Hub Cap", kHubCap);
};

// The emission is set once here, for parts that stay lit; lamps that switch go through AddLamp.
MaterialPtr Glowing(const char* name, const Color& color, const Color& glow) {
  MaterialPtr material = MakeMaterial(name, color);
  material->SetColor(engine::Material::kEmissionColor, glow);
  return material;
}

// Each lamp gets a material of its own, so that lighting one does not light another. The lamp
// starts dark, and `lit` is asked again in LateUpdate, so whatever it captures must stay valid or
// be tested inside it.
void AddLamp(Scene& scene, GameObject& parent, const char* name, const Vector3& center,
             const Vector3& size, const Color& color, const Color& glow,
             std::function<bool()> lit) {
  GameObject& lamp = AddPiece(scene, name, &parent.transform(), MeshKind::Box, center, size,
                              MakeMaterial(name, color));
  auto& glower = lamp.AddComponent<LampGlow>();
  glower.glow = glow;
  glower.lit = std::move(lit);
}

/// A tyre with a hub cap and a bar across it, so its turning shows.
void DressWheel(Scene& scene, GameObject& model, float radius, float width, const Materials& m,
                bool withTyre) {
  // A cylinder's axis is its y axis; the quarter turn about z lays it along x, the axle. That is
  // why the diameters are on x and z and the width is on y.
  const auto side = engine::Euler(0.0f, 0.0f, 90.0f);
  // Trucks and trailers pass false and get only the cap and the bar on their wheel models.
  if (withTyre) {
    AddPiece(scene, "Tyre", &model.transform(), MeshKind::Cylinder, Vector3{0.0f},
             {radius * 2.0f, width * 0.5f, radius * 2.0f}, m.rubber)
        .transform()
        .SetLocalRotation(side);
  }
  AddPiece(scene, "Hub Cap", &model.transform(), MeshKind::Cylinder, Vector3{0.0f},
           {radius * 1.1f, width * 0.5f + kProud, radius * 1.1f}, m.hubCap)
      .transform()
      .SetLocalRotation(side);
  // Not turned, so here x is the axle. At 1.5 radii the bar is longer than the cap's 1.1 across
  // and sticks out past its edge, where its turning can be seen.
  AddPiece(scene, "Hub Bar", &model.transform(), MeshKind::Box, Vector3{0.0f},
           {width + kPanel, radius * 0.22f, radius * 1.5f}, m.trim);
}

void FollowWheel(GameObject& model, engine::WheelCollider& wheel) {
  model.AddComponent<WheelPoseFollower>().wheel = wheel;
}

/// Dark glass on both long sides between `fromZ` and `toZ`, with pillars in
/// the paint every `pillarEvery` metres.
void SideWindows(Scene& scene, GameObject& root, float halfWidth, float bottom, float top,
                 float fromZ, float toZ, float pillarEvery, const MaterialPtr& paint,
                 const Materials& m) {
  for (const float side : {-1.0f, 1.0f}) {
    // For a half width of 1.25 the glass runs from 1.26 to 1.28 and the pillars from 1.26 to 1.30,
    // so they stand out in front of it.
    const float x = side * (halfWidth + kProud * 0.5f);
    Slab(scene, "Side Windows", root, {x, bottom, fromZ}, {x + side * kProud, top, toZ}, m.glass);
    // The number of bays, at least one, so the division below is never by zero. A band 10 long
    // with a pillar every 1.6 gives 6.25, cut to 6 bays of about 1.67.
    const int pillars = std::max(1, static_cast<int>((toZ - fromZ) / pillarEvery));
    const float step = (toZ - fromZ) / static_cast<float>(pillars);
    // Starts at 1 and stops short of the count, as pillars stand only between bays: 6 bays have 5
    // pillars, and a single bay has none.
    for (int i = 1; i < pillars; ++i) {
      const float z = fromZ + step * static_cast<float>(i);
      Slab(scene, "Pillar", root, {x, bottom, z - 0.07f},
           {x + side * kProud * 2.0f, top, z + 0.07f}, paint);
    }
  }
}

/// How high the top of a tyre stands at rest, half way down its travel.
float TyreTop(const WheelData& wheel, const WheelSetData& set) {
  // The stored centre is the one at full compression, so the wheel hangs below it. A centre at 0,
  // travel 0.25 and radius 0.5 give 0 - 0.125 + 0.5 = 0.375.
  return wheel.position.y - set.suspensionDistance * 0.5f + wheel.radius;
}

}  // namespace

// False without a render system as well as without a listener, so a run that shows nothing skips
// the pose and lamp updates.
bool WindowDraws(engine::Engine& engine) {
  const auto* render = engine.FindSystem<engine::RenderSystem>();
  return render && render->cameraRendered.listenerCount() > 0;
}

void WheelPoseFollower::LateUpdate() {
  // The check is made here and not in Follow, so a direct call to Follow places the model even
  // when nothing is drawn.
  if (WindowDraws(gameObject().scene()->engine())) Follow();
}

void WheelPoseFollower::Follow() {
  if (!wheel) return;
  Vector3 position;
  engine::Quaternion rotation;
  // The collider gives a world pose, and it is set as one, so the model's parent does not matter.
  wheel->GetWorldPose(position, rotation);
  transform().SetPositionAndRotation(position, rotation);
}

void LampGlow::LateUpdate() {
  // While nothing is drawn, `shown_` keeps its last value, so the lamp catches up on the first
  // update once drawing resumes.
  if (!lit || !WindowDraws(gameObject().scene()->engine())) return;
  const bool on = lit();
  // The material is touched only when the state changes, not on every frame.
  if (on == shown_) return;
  shown_ = on;
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    renderer->material()->SetColor(engine::Material::kEmissionColor, on ? glow : Color::black());
  }
}

void AddBusLooks(Scene& scene, GameObject& root, const engine::CarLayout& layout,
                 const Color& paintColor) {
  const Materials m;
  const MaterialPtr paint = MakeMaterial(layout.name + " Paint", paintColor);
  const Vector3 size = layout.bodySize;
  const float w = size.x * 0.5f;
  const float front = layout.bodyCenter.z + size.z * 0.5f;
  const float rear = front - size.z;
  const float bottom = layout.bodyCenter.y - size.y * 0.5f;
  const float roof = bottom + size.y;
  // The wheel arches reach a little above the tyres.
  const float archTop = std::max(bottom + 0.2f, layout.wheelRadius * 2.0f + 0.1f);
  // Half the length of a wheel opening, 0.12 more than the tyre on either side of the axle. A
  // radius of 0.5 gives 0.62, an opening of 1.24.
  const float arch = layout.wheelRadius + 0.12f;
  const float frontAxle = layout.frontAxle;
  const float rearAxle = layout.rearAxle;

  // The main box begins at the top of the arches. Below it stand three skirts, behind, between and
  // ahead of the axles, and the gaps they leave are the wheel openings.
  Slab(scene, "Body", root, {-w, archTop, rear}, {w, roof, front}, paint);
  for (const auto& [from, to] : {std::pair{rear, rearAxle - arch},
                                 {rearAxle + arch, frontAxle - arch},
                                 {frontAxle + arch, front}}) {
    Slab(scene, "Skirt", root, {-w, bottom, from}, {w, archTop, to}, paint);
  }
  // Stops 0.03 short of the tyres' inner faces, so that the dark box closes the opening without
  // cutting into them. A track of 2.0 gives 1.0 - 0.175 - 0.03 = 0.795.
  const float well = layout.track * 0.5f - kTyreWidth * 0.5f - 0.03f;
  for (const float axle : {frontAxle, rearAxle}) {
    Slab(scene, "Wheel Well", root, {-well, bottom, axle - arch}, {well, archTop, axle + arch},
         MakeMaterial("Wheel Well", kWheelWell));
  }

  // Windows: the side band, the windscreen and the rear window.
  const float sill = bottom + size.y * 0.42f;
  const float head = roof - 0.3f;
  SideWindows(scene, root, w, sill, head, rear + 0.4f, front - 0.35f, 1.6f, paint, m);
  Slab(scene, "Windscreen", root, {-w + 0.1f, bottom + size.y * 0.3f, front},
       {w - 0.1f, head - 0.1f, front + kProud}, m.glass);
  Slab(scene, "Destination Sign", root, {-w + 0.25f, head - 0.05f, front},
       {w - 0.25f, roof - 0.06f, front + kProud * 2.0f},
       Glowing("Destination Sign", kTrim, kSignGlow));
  Slab(scene, "Rear Window", root, {-w + 0.2f, sill + 0.3f, rear - kProud}, {w - 0.2f, head, rear},
       m.glass);
  // Doors on the kerb side: one ahead of the front wheels, one in the middle.
  const float doorX = w + kProud * 2.0f;
  for (const float centre : {(frontAxle + arch + front) * 0.5f, (frontAxle + rearAxle) * 0.5f}) {
    // The door's face is 0.04 out from the body, past the side windows' 0.03, so it covers them;
    // the seam at 0.06 lies over the door.
    Slab(scene, "Door", root, {w, bottom + 0.1f, centre - 0.55f}, {doorX, head, centre + 0.55f},
         m.glass);
    Slab(scene, "Door Seam", root, {w, bottom + 0.1f, centre - 0.03f},
         {doorX + kProud, head, centre + 0.03f}, m.trim);
  }
  Slab(scene, "Front Bumper", root, {-w, bottom, front}, {w, bottom + 0.3f, front + 0.08f}, m.trim);
  Slab(scene, "Rear Bumper", root, {-w, bottom, rear - 0.08f}, {w, bottom + 0.3f, rear}, m.trim);

  // Lights: head lights always on, brake and reverse lights as the car asks.
  const engine::Ref<engine::CarController> car{root.GetComponent<engine::CarController>()};
  const float lampY = bottom + 0.55f;
  for (const float side : {-1.0f, 1.0f}) {
    Slab(scene, "Headlight", root, {side * (w - 0.15f), bottom + 0.35f, front},
         {side * (w - 0.55f), bottom + 0.6f, front + kProud * 2.0f},
         Glowing("Headlight", kHeadlight, kHeadlightGlow));
    // The condition holds its own reference to the controller and tests it on each call, so a bus
    // without one just keeps its lamps dark.
    AddLamp(scene, root, "Brake Lamp", {side * (w - 0.25f), lampY, rear - kProud},
            {0.3f, 0.4f, kPanel}, kBrakeLamp, kBrakeGlow,
            [car] { return car && car->brake() > 0.0f; });
    AddLamp(scene, root, "Reverse Lamp", {side * (w - 0.6f), lampY, rear - kProud},
            {0.25f, 0.2f, kPanel}, kReverseLamp, kReverseGlow,
            [car] { return car && car->reverse(); });
  }

  // Wheels: meshes beside the colliders, moved to the colliders' poses.
  for (const char* name : {"FL", "FR", "RL", "RR"}) {
    // Looks for "WheelFL" and so on. A wheel with no such child, or whose child has no collider,
    // gets no model.
    engine::Transform* hub = root.transform().Find(std::string("Wheel") + name);
    auto* wheel = hub ? hub->gameObject().GetComponent<engine::WheelCollider>() : nullptr;
    if (!wheel) continue;
    GameObject& model =
        scene.CreateGameObject(fmt::format("Wheel Model {}", name), &root.transform());
    // Starts at the collider's place, so the wheel is roughly right even before the follower first
    // moves it.
    model.transform().SetLocalPosition(hub->localPosition());
    DressWheel(scene, model, layout.wheelRadius, kTyreWidth, m, true);
    FollowWheel(model, *wheel);
  }
}

void AddTruckLooks(Scene& scene, GameObject& root, const TruckData& truck) {
  const Materials m;
  const Vector3 low = truck.bodyCenter - truck.bodySize * 0.5f;
  const Vector3 high = truck.bodyCenter + truck.bodySize * 0.5f;
  const float w = truck.bodySize.x * 0.5f;
  // Starting from the body's underside gives a usable deck height even with an empty wheel list.
  float tyreTop = low.y;
  for (const WheelData& wheel : truck.wheelSet.wheels) {
    tyreTop = std::max(tyreTop, TyreTop(wheel, truck.wheelSet));
  }
  // The floor of cab and cargo box lies 0.1 above the highest tyre, but is held down to leave at
  // least 1.0 below the roof. With a tyre top of 0.075 and a roof at 1.4 it is min(0.175, 0.4) =
  // 0.175.
  const float deck = std::min(tyreTop + 0.1f, high.y - 1.0f);
  constexpr float kCabLength = 2.3f;
  const float cabBack = high.z - kCabLength;

  // The cab keeps the truck's "Body" and its paint; the cargo box stands behind it.
  if (engine::Transform* body = root.transform().Find("Body")) {
    // Reshaped and not replaced, so the object keeps its material. With a deck at 0.175 and a roof
    // at 1.4 its height is 1.225 and its centre 0.7875; with a front at 3.5 the cab reaches back
    // to 1.2 and is centred on 2.35.
    body->SetLocalPosition({0.0f, (deck + high.y) * 0.5f, (cabBack + high.z) * 0.5f});
    body->SetLocalScale({truck.bodySize.x, high.y - deck, kCabLength});
  }
  // Leaves a gap of 0.15 behind the cab and is 0.03 narrower on each side.
  Slab(scene, "Cargo Box", root, {-w + 0.03f, deck, low.z}, {w - 0.03f, high.y, cabBack - 0.15f},
       MakeMaterial("Cargo Box", kCargo));
  Slab(scene, "Chassis", root, {-0.55f, low.y, low.z}, {0.55f, deck, high.z - 0.2f}, m.trim);
  Slab(scene, "Front Bumper", root, {-w, low.y, high.z - 0.35f}, {w, deck, high.z + 0.05f}, m.trim);

  const float sill = deck + (high.y - deck) * 0.45f;
  const float head = high.y - 0.15f;
  Slab(scene, "Windscreen", root, {-w + 0.12f, sill, high.z}, {w - 0.12f, head, high.z + kProud},
       m.glass);
  // The cab's band is 2.3 - 0.7 - 0.15 = 1.45 long, far below the 10.0 spacing, so it is one bay
  // and no pillar is made from the material passed as paint.
  SideWindows(scene, root, w, sill, head, cabBack + 0.7f, high.z - 0.15f, 10.0f, m.glass, m);
  // The headlights start at the bumper's front face, 0.05 ahead of the body; on the body's own
  // face they would be hidden inside the bumper.
  for (const float side : {-1.0f, 1.0f}) {
    Slab(scene, "Headlight", root, {side * (w - 0.15f), deck - 0.35f, high.z + 0.05f},
         {side * (w - 0.55f), deck - 0.1f, high.z + 0.05f + kProud},
         Glowing("Headlight", kHeadlight, kHeadlightGlow));
  }

  // Lamps under the controller's lights glow while it gives them intensity.
  const std::vector<engine::Transform*> children = root.transform().children();
  // The lamps become children of the lights and not of the root, so they move with them.
  for (engine::Transform* place : children) {
    GameObject* child = &place->gameObject();
    const bool brake = child->name().starts_with("Brake Light");
    if (!brake && !child->name().starts_with("Reverse Light")) continue;
    const engine::Ref<engine::Light> light{child->GetComponent<engine::Light>()};
    // Centred 0.02 behind the light and 0.04 deep, the lamp reaches from the light's own plane
    // back to 0.04.
    AddLamp(scene, *child, brake ? "Brake Lamp" : "Reverse Lamp", Vector3{0.0f, 0.0f, -kProud},
            {brake ? 0.35f : 0.25f, 0.25f, kPanel}, brake ? kBrakeLamp : kReverseLamp,
            brake ? kBrakeGlow : kReverseGlow,
            [light] { return light && light->intensity() > 0.0f; });
  }
  for (std::size_t i = 0; i < truck.wheelSet.wheelModels.size(); ++i) {
    engine::Transform* model = root.transform().Find(fmt::format("Wheel Model {}", i));
    // The two lists are matched by index, so a model without a wheel is skipped before its radius
    // is read.
    if (model && i < truck.wheelSet.wheels.size()) {
      DressWheel(scene, model->gameObject(), truck.wheelSet.wheels[i].radius,
                 truck.wheelSet.wheelModels[i].width, m, false);
    }
  }
}

void AddTrailerLooks(Scene& scene, GameObject& root, const TrailerData& trailer) {
  const Materials m;
  const Vector3 low = trailer.bodyCenter - trailer.bodySize * 0.5f;
  const Vector3 high = trailer.bodyCenter + trailer.bodySize * 0.5f;
  const float w = trailer.bodySize.x * 0.5f;
  float tyreTop = low.y;
  for (const WheelData& wheel : trailer.wheelSet.wheels) {
    tyreTop = std::max(tyreTop, TyreTop(wheel, trailer.wheelSet));
  }
  // As for the truck, but 0.15 above the tyres, and again with at least 1.0 left under the roof.
  const float deck = std::min(tyreTop + 0.15f, high.y - 1.0f);
  if (engine::Transform* body = root.transform().Find("Body")) {
    // The trailer has no cab, so its body keeps its full length and width and only its underside
    // is raised to the deck.
    body->SetLocalPosition({trailer.bodyCenter.x, (deck + high.y) * 0.5f, trailer.bodyCenter.z});
    body->SetLocalScale({trailer.bodySize.x, high.y - deck, trailer.bodySize.z});
  }
  Slab(scene, "Chassis", root, {-0.6f, low.y + 0.1f, low.z + 0.3f}, {0.6f, deck, high.z - 0.3f},
       m.trim);
  // Mirrored pairs: the legs reach 0.5 below the body, and the stripes and tail lamps have their
  // corners swapped on the left, which Slab allows.
  for (const float side : {-1.0f, 1.0f}) {
    Slab(scene, "Landing Leg", root, {side * 0.9f - 0.08f, low.y - 0.5f, high.z - 2.6f},
         {side * 0.9f + 0.08f, deck, high.z - 2.4f}, m.trim);
    Slab(scene, "Side Stripe", root, {side * w, deck + 0.1f, low.z + 0.2f},
         {side * (w + kProud), deck + 0.3f, high.z - 0.2f}, MakeMaterial("Stripe", kBrakeGlow));
    Slab(scene, "Tail Lamp", root, {side * (w - 0.15f), deck - 0.3f, low.z - kProud},
         {side * (w - 0.5f), deck - 0.05f, low.z}, MakeMaterial("Tail Lamp", kBrakeLamp));
  }
  Slab(scene, "Door Seam", root, {-0.03f, deck + 0.1f, low.z - kProud},
       {0.03f, high.y - 0.1f, low.z}, m.trim);
  Slab(scene, "Rear Bumper", root, {-w + 0.1f, deck - 0.45f, low.z - 0.1f},
       {w - 0.1f, deck - 0.3f, low.z + 0.2f}, m.trim);

  for (std::size_t i = 0; i < trailer.wheelSet.wheelModels.size(); ++i) {
    engine::Transform* model = root.transform().Find(fmt::format("Wheel Model {}", i));
    engine::Transform* hub = root.transform().Find(fmt::format("Wheel {}", i));
    auto* wheel = hub ? hub->gameObject().GetComponent<engine::WheelCollider>() : nullptr;
    // A wheel is dressed only when its model, its collider and its catalogue entry are all there,
    // since the size comes from the entry and the movement from the collider.
    if (!model || !wheel || i >= trailer.wheelSet.wheels.size()) continue;
    DressWheel(scene, model->gameObject(), trailer.wheelSet.wheels[i].radius,
               trailer.wheelSet.wheelModels[i].width, m, false);
    // Keeps the model on the collider's pose; the wheels of a truck are given no follower here.
    FollowWheel(model->gameObject(), *wheel);
  }
}

}  // namespace busdrive::scenes
