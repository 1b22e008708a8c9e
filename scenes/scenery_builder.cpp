#include "scenes/scenery_builder.hpp"

#include <fmt/format.h>

#include <tuple>

#include "platform/core/debug_log.hpp"
#include "platform/render/light.hpp"
#include "platform/render/light_effects.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skybox.hpp"
#include "scenery/flare_fader.hpp"
#include "scenery/parallax_facade.hpp"
#include "scenery/road_material.hpp"
#include "scenery/rotating_prop.hpp"
#include "scenery/scenery_quality.hpp"
#include "scenery/scrolling_water.hpp"
#include "scenes/scene_parts.hpp"

namespace busdrive::scenes {
namespace {

using engine::MeshKind;
using engine::Vector3;
using Korvane::Scenery::SceneryQuality;

// The water sits a little above the ground, below the road paint.
constexpr float kWaterHeight = 0.015f;
const engine::Color kPropGrey{0.55f, 0.55f, 0.58f, 1.0f};
const engine::Color kSailWhite{0.9f, 0.88f, 0.82f, 1.0f};
const engine::Color kSignRed{0.8f, 0.2f, 0.15f, 1.0f};
const engine::Color kLampOff{0.5f, 0.5f, 0.45f, 1.0f};

engine::GameObject& Place(engine::Scene& scene, std::string name, engine::Transform& parent,
                          const GroundPose& pose) {
  engine::GameObject& place = scene.CreateGameObject(std::move(name), &parent);
  place.transform().SetLocalPosition({pose.position.x, 0.0f, pose.position.y});
  place.transform().SetLocalRotation(Facing(pose.heading));
  return place;
}

void AddFlare(engine::GameObject& object, const FlareData& data, SceneryQuality& quality,
              int minimumLevel) {
  auto& flare = object.AddComponent<engine::LensFlare>();
  flare.brightness = data.brightness;
  flare.size = data.size;
  flare.color = data.color;
  flare.visibility = 0.0f;  // fades in once it is seen
  auto& fader = object.AddComponent<Korvane::Scenery::FlareFader>();
  quality.Gate(flare, minimumLevel);
  quality.Gate(fader, minimumLevel);
}

void BuildWater(engine::Scene& scene, engine::Transform& root, const WaterData& water) {
  // The plane is 10 m a side.
  engine::GameObject& surface = AddPiece(scene, water.name, &root, MeshKind::Plane,
                                         {water.position.x, kWaterHeight, water.position.y},
                                         {water.size.x / 10.0f, 1.0f, water.size.y / 10.0f},
                                         MakeMaterial(water.name, water.deepColor));
  auto& scroll = surface.AddComponent<Korvane::Scenery::ScrollingWater>();
  scroll.scrollSpeed = water.scrollSpeed;
  scroll.waveLength = water.waveLength;
  scroll.deepColor = water.deepColor;
  scroll.shallowColor = water.shallowColor;
}

/// Blades round a hub at `height`, turning about the way the prop faces.
void AddBlades(engine::Scene& scene, engine::GameObject& prop, const PropData& data, float height,
               int count, Vector3 blade, const std::shared_ptr<engine::Material>& paint) {
  engine::GameObject& rotor = scene.CreateGameObject("Rotor", &prop.transform());
  rotor.transform().SetLocalPosition({0.0f, height, 0.0f});
  for (int i = 0; i < count; ++i) {
    engine::GameObject& arm =
        scene.CreateGameObject(fmt::format("Blade {}", i + 1), &rotor.transform());
    arm.transform().SetLocalRotation(engine::Euler(0.0f, 0.0f, 360.0f * i / count));
    AddPiece(scene, "Blade", &arm.transform(), MeshKind::Box, {0.0f, blade.y * 0.5f, 0.0f}, blade,
             paint);
  }
  auto& turn = rotor.AddComponent<Korvane::Scenery::RotatingProp>();
  turn.axis = {0.0f, 0.0f, 1.0f};
  turn.degreesPerSecond = data.degreesPerSecond;
}

void BuildProp(engine::Scene& scene, engine::Transform& root, const PropData& data,
               std::size_t index) {
  engine::GameObject& prop =
      Place(scene, fmt::format("{} {}", data.kind, index + 1), root, data.place);
  const auto grey = MakeMaterial("Prop", kPropGrey);
  if (data.kind == "windmill") {
    AddPiece(scene, "Tower", &prop.transform(), MeshKind::Cylinder, {0.0f, 6.0f, 0.0f},
             {1.6f, 6.0f, 1.6f}, grey, Solidity::Solid);
    AddBlades(scene, prop, data, 12.0f, 4, {0.7f, 6.0f, 0.1f}, MakeMaterial("Sails", kSailWhite));
  } else if (data.kind == "fan") {
    AddPiece(scene, "Stand", &prop.transform(), MeshKind::Box, {0.0f, 1.25f, 0.0f},
             {0.3f, 2.5f, 0.3f}, grey);
    AddBlades(scene, prop, data, 2.6f, 3, {0.35f, 1.2f, 0.05f}, grey);
  } else {  // a sign: a board turning about its pole
    AddPiece(scene, "Pole", &prop.transform(), MeshKind::Cylinder, {0.0f, 2.5f, 0.0f},
             {0.25f, 2.5f, 0.25f}, grey);
    engine::GameObject& board = scene.CreateGameObject("Board", &prop.transform());
    board.transform().SetLocalPosition({0.0f, 5.75f, 0.0f});
    AddPiece(scene, "Face", &board.transform(), MeshKind::Box, {0.0f, 0.0f, 0.0f},
             {3.0f, 1.5f, 0.2f}, MakeMaterial("Sign", kSignRed));
    auto& turn = board.AddComponent<Korvane::Scenery::RotatingProp>();
    turn.degreesPerSecond = data.degreesPerSecond;
  }
}

void BuildLamps(engine::Scene& scene, engine::Transform& root, const LampsData& lamps, bool lit,
                SceneryQuality& quality, const SceneryQualityData& levels) {
  const auto pole = MakeMaterial("Lamp Pole", kPropGrey);
  const auto head = MakeMaterial("Lamp Head", lit ? lamps.color : kLampOff);
  for (std::size_t i = 0; i < lamps.places.size(); ++i) {
    engine::GameObject& lamp = Place(scene, fmt::format("Lamp {}", i + 1), root, lamps.places[i]);
    AddPiece(scene, "Pole", &lamp.transform(), MeshKind::Cylinder,
             {0.0f, lamps.height * 0.5f, 0.0f}, {0.18f, lamps.height * 0.5f, 0.18f}, pole);
    AddPiece(scene, "Arm", &lamp.transform(), MeshKind::Box, {0.0f, lamps.height, 0.75f},
             {0.12f, 0.12f, 1.5f}, pole);
    AddPiece(scene, "Head", &lamp.transform(), MeshKind::Box, {0.0f, lamps.height - 0.1f, 1.5f},
             {0.5f, 0.15f, 0.7f}, head);
    engine::GameObject& bulb = scene.CreateGameObject("Light", &lamp.transform());
    bulb.transform().SetLocalPosition({0.0f, lamps.height - 0.25f, 1.5f});
    bulb.transform().SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));  // shining down
    auto& light = bulb.AddComponent<engine::Light>(engine::LightType::Spot);
    light.SetColor(lamps.color);
    light.SetRange(lamps.shaftLength);
    light.SetIntensity(lit ? lamps.intensity : 0.0f);
    if (!lit) continue;
    AddFlare(bulb, lamps.flare, quality, levels.flares);
    auto& shafts = bulb.AddComponent<engine::LightShafts>();
    shafts.length = lamps.shaftLength;
    shafts.radius = lamps.shaftRadius;
    shafts.intensity = lamps.shaftIntensity;
    shafts.color = lamps.color;
    quality.Gate(shafts, levels.lightShafts);
  }
}

/// The child `name` of the town's root, or null.
engine::Transform* TownPart(engine::Scene& scene, std::string_view name) {
  engine::GameObject* town = scene.engine().Find("Town");
  return town ? town->transform().Find(name) : nullptr;
}

void BuildFacades(engine::Scene& scene, const FacadeData& data, SceneryQuality& quality,
                  int minimumLevel) {
  engine::Transform* buildings = TownPart(scene, "Buildings");
  if (!buildings) return;
  std::shared_ptr<engine::Material> facade;
  for (engine::Transform* child : buildings->children()) {
    auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) continue;
    if (!facade) {
      Korvane::Scenery::FacadeStyle style;
      if (renderer->sharedMaterial()) style.wallColor = renderer->sharedMaterial()->color();
      style.windowColor = data.windowColor;
      style.interiorColor = data.interiorColor;
      style.spacing = data.windowSpacing;
      style.windowSize = data.windowSize;
      style.depth = data.depth;
      facade = Korvane::Scenery::ParallaxFacade::MakeMaterial(style);
    }
    auto& windows = child->gameObject().AddComponent<Korvane::Scenery::ParallaxFacade>();
    windows.facade = facade;
    quality.Gate(windows, minimumLevel);
  }
}

void Dress(engine::GameObject& piece, const RoadLookData& look) {
  auto& road = piece.AddComponent<Korvane::Scenery::RoadMaterial>();
  road.asphalt = look.asphalt;
  road.markings = Korvane::Scenery::RoadMarkingsNamed(look.markings)
                      .value_or(Korvane::Scenery::RoadMarkings::None);
}

void BuildRoadSurfaces(engine::Scene& scene, const TownData& town, const RoadsData& data) {
  engine::Transform* roads = TownPart(scene, "Roads");
  if (!roads) return;
  auto& surfaces = roads->gameObject().AddComponent<Korvane::Scenery::RoadSurfaces>();
  for (const AsphaltData& asphalt : data.asphalts) surfaces.asphalts[asphalt.name] = asphalt.color;
  surfaces.lines = {data.lineColor, data.lineWidth, data.dashLength, data.gapLength,
                    data.edgeInset};
  const auto lookOf = [&](std::string_view road, float at) -> const RoadLookData& {
    for (const RoadLookData& piece : data.pieces) {
      if (piece.road == road && piece.at == at) return piece;
    }
    return data.standard;
  };
  for (const auto& [road, name, places] : {std::tuple{"avenue", "Avenue x={}", &town.avenues},
                                           {"street", "Street z={}", &town.streets}}) {
    for (float at : *places) {
      if (engine::Transform* piece = roads->Find(fmt::format(fmt::runtime(name), at))) {
        Dress(piece->gameObject(), lookOf(road, at));
      }
    }
  }
}

bool Night(const DaySceneData& data) {
  return data.scenery && data.light.intensity < data.scenery->lamps.onBelowSunIntensity;
}

}  // namespace

void BuildSky(engine::GameObject& eye, const DaySceneData& data) {
  if (!Night(data)) return;
  eye.AddComponent<engine::Skybox>().SetMaterial(
      MakeMaterial("Night Sky", data.scenery->lamps.nightSky));
}

void BuildSceneryEffects(engine::Scene& scene, const DaySceneData& data, engine::GameObject& sun) {
  if (!data.scenery) return;
  const SceneryData& scenery = *data.scenery;
  engine::GameObject& root = scene.CreateGameObject(kSceneryRootName);
  auto& quality = root.AddComponent<SceneryQuality>();
  AddFlare(sun, scenery.sunFlare, quality, scenery.quality.flares);
  for (const WaterData& water : scenery.water) BuildWater(scene, root.transform(), water);
  for (std::size_t i = 0; i < scenery.props.size(); ++i) {
    BuildProp(scene, root.transform(), scenery.props[i], i);
  }
  BuildLamps(scene, root.transform(), scenery.lamps, Night(data), quality, scenery.quality);
  BuildFacades(scene, scenery.facades, quality, scenery.quality.facades);
  BuildRoadSurfaces(scene, data.town, scenery.roads);
}

}  // namespace busdrive::scenes
