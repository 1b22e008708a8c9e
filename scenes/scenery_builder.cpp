/*
 * Adds the scenery around a town that is already built: sun flare, water, turning props, lamps,
 * building facades and road surfaces. BuildSceneryEffects makes a root with a SceneryQuality on
 * it, and the costlier effects are registered there with the level they need. Props, water and
 * lamp lights become new objects under that root, while facades and road surfaces are components
 * put on the town's own objects, found by name through TownPart. Night decides both the sky in
 * BuildSky and whether the lamps are lit, so the two agree.
 */
#include "scenes/scenery_builder.hpp"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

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
// The head colour of the lamps built here when they are not lit.
const engine::Color kLampOff{0.5f, 0.5f, 0.45f, 1.0f};

engine::GameObject& Place(engine::Scene& scene, std::string name, engine::Transform& parent,
                          const GroundPose& pose) {
  engine::GameObject& place = scene.CreateGameObject(std::move(name), &parent);
  // The pose is on the ground plane: its y becomes the world's z, and the height is 0.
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
  // The flare and the fader that drives its visibility are gated at the same level, so they are
  // switched together.
  quality.Gate(flare, minimumLevel);
  quality.Gate(fader, minimumLevel);
}

void BuildWater(engine::Scene& scene, engine::Transform& root, const WaterData& water) {
  // The plane is 10 m a side.
  engine::GameObject& surface = AddPiece(scene, water.name, &root, MeshKind::Plane,
                                         {water.position.x, kWaterHeight, water.position.y},
                                         {water.size.x / 10.0f, 1.0f, water.size.y / 10.0f},
                                         MakeMaterial(water.name, water.deepColor));
  // The material starts in the deep colour, and the component gets the same one together with the
  // shallow colour.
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
    // Each blade hangs from an arm at the hub, so turning the arm swings the blade about the hub
    // and not about its own middle.
    engine::GameObject& arm =
        scene.CreateGameObject(fmt::format("Blade {}", i + 1), &rotor.transform());
    // Spreads the blades evenly: four stand at 0, 90, 180 and 270 degrees, three at 0, 120 and
    // 240.
    arm.transform().SetLocalRotation(engine::Euler(0.0f, 0.0f, 360.0f * i / count));
    // Shifted out by half its length, so the inner end of the blade meets the hub.
    AddPiece(scene, "Blade", &arm.transform(), MeshKind::Box, {0.0f, blade.y * 0.5f, 0.0f}, blade,
             paint);
  }
  auto& turn = rotor.AddComponent<Korvane::Scenery::RotatingProp>();
  // Local z is the way the prop faces, so the rotor turns like a wheel seen from the front.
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
    // The hub is at 12 and the blades are 6 long, so their tips come down to 6 above the ground.
    AddBlades(scene, prop, data, 12.0f, 4, {0.7f, 6.0f, 0.1f}, MakeMaterial("Sails", kSailWhite));
  } else if (data.kind == "fan") {
    AddPiece(scene, "Stand", &prop.transform(), MeshKind::Box, {0.0f, 1.25f, 0.0f},
             {0.3f, 2.5f, 0.3f}, grey);
    // The hub sits just above the stand, which ends at 2.5; the tips reach down to 1.4. The stand
    // has no collider, unlike the windmill's tower.
    AddBlades(scene, prop, data, 2.6f, 3, {0.35f, 1.2f, 0.05f}, grey);
  } else {  // a sign: a board turning about its pole
    AddPiece(scene, "Pole", &prop.transform(), MeshKind::Cylinder, {0.0f, 2.5f, 0.0f},
             {0.25f, 2.5f, 0.25f}, grey);
    engine::GameObject& board = scene.CreateGameObject("Board", &prop.transform());
    // The face is 1.5 high, so centred at 5.75 it spans 5.0 to 6.5. The board is a separate object
    // so that it can turn while the pole stays still.
    board.transform().SetLocalPosition({0.0f, 5.75f, 0.0f});
    AddPiece(scene, "Face", &board.transform(), MeshKind::Box, {0.0f, 0.0f, 0.0f},
             {3.0f, 1.5f, 0.2f}, MakeMaterial("Sign", kSignRed));
    auto& turn = board.AddComponent<Korvane::Scenery::RotatingProp>();
    turn.degreesPerSecond = data.degreesPerSecond;
  }
}

/// The child `name` of the town's root, or null.
engine::Transform* TownPart(engine::Scene& scene, std::string_view name) {
  // The lookup is by name in the running scene, so the town has to be built before the scenery;
  // otherwise the callers get null and do without it.
  engine::GameObject* town = scene.engine().Find("Town");
  return town ? town->transform().Find(name) : nullptr;
}

/// The head of a lamp of the town's street furniture within a metre of
/// `place` (x, z), or null.
engine::Transform* TownLampAt(engine::Scene& scene, engine::Vector2 place) {
  engine::Transform* furniture = TownPart(scene, "Street Furniture");
  if (!furniture) return nullptr;
  for (engine::Transform* child : furniture->children()) {
    const Vector3 at = child->position();
    // The name must be exactly "Lamp", and the distance ignores height. The first match is taken.
    if (child->gameObject().name() == "Lamp" &&
        glm::distance(engine::Vector2{at.x, at.z}, place) < 1.0f) {
      return child;
    }
  }
  return nullptr;
}

/// A lamp of our own whose head hangs at `place`, its pole behind it.
Vector3 BuildOwnLamp(engine::Scene& scene, engine::Transform& root, const LampsData& lamps,
                     const GroundPose& place, std::size_t index,
                     const std::shared_ptr<engine::Material>& pole,
                     const std::shared_ptr<engine::Material>& head) {
  engine::GameObject& lamp = Place(scene, fmt::format("Lamp {}", index + 1), root, place);
  // The pole stands 1.5 behind the head, and the arm, 1.5 long and centred at -0.75, bridges the
  // two.
  AddPiece(scene, "Pole", &lamp.transform(), MeshKind::Cylinder, {0.0f, lamps.height * 0.5f, -1.5f},
           {0.18f, lamps.height * 0.5f, 0.18f}, pole);
  AddPiece(scene, "Arm", &lamp.transform(), MeshKind::Box, {0.0f, lamps.height, -0.75f},
           {0.12f, 0.12f, 1.5f}, pole);
  AddPiece(scene, "Head", &lamp.transform(), MeshKind::Box, {0.0f, lamps.height - 0.1f, 0.0f},
           {0.5f, 0.15f, 0.7f}, head);
  // The light's place, a little under the head, whose lower face is at height - 0.175. The heading
  // plays no part because the head hangs right over the place itself.
  return {place.position.x, lamps.height - 0.25f, place.position.y};
}

/// Lights at the lamps' places: on the town's own lamp where one hangs there,
/// else on a lamp built for it; lit at night with a flare and shafts.
void BuildLamps(engine::Scene& scene, engine::Transform& root, const LampsData& lamps, bool lit,
                SceneryQuality& quality, const SceneryQualityData& levels) {
  // Made once and shared by the lamps built here; the town's own lamps keep their materials.
  const auto pole = MakeMaterial("Lamp Pole", kPropGrey);
  const auto head = MakeMaterial("Lamp Head", lit ? lamps.color : kLampOff);
  for (std::size_t i = 0; i < lamps.places.size(); ++i) {
    const GroundPose& place = lamps.places[i];
    Vector3 at;
    if (engine::Transform* town = TownLampAt(scene, place.position)) {
      // `position()` is in the world, yet it is used below as a local position. The two agree as
      // long as the scenery root stays at the origin, unturned and unscaled.
      at = town->position() - Vector3{0.0f, 0.2f, 0.0f};
    } else {
      at = BuildOwnLamp(scene, root, lamps, place, i, pole, head);
    }
    engine::GameObject& bulb = scene.CreateGameObject(fmt::format("Lamp Light {}", i + 1), &root);
    bulb.transform().SetLocalPosition(at);
    bulb.transform().SetLocalRotation(engine::Euler(90.0f, 0.0f, 0.0f));  // shining down
    auto& light = bulb.AddComponent<engine::Light>(engine::LightType::Spot);
    light.SetColor(lamps.color);
    light.SetRange(lamps.shaftLength);
    // An unlit lamp still gets its light, at intensity 0, but no flare or shafts.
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

void BuildFacades(engine::Scene& scene, const FacadeData& data, SceneryQuality& quality,
                  int minimumLevel) {
  engine::Transform* buildings = TownPart(scene, "Buildings");
  if (!buildings) return;
  // One facade material per wall colour, so buildings alike still draw alike.
  std::map<std::tuple<float, float, float>, std::shared_ptr<engine::Material>> facades;
  for (engine::Transform* child : buildings->children()) {
    auto* renderer = child->gameObject().GetComponent<engine::MeshRenderer>();
    // Children without a renderer have no wall to dress.
    if (!renderer) continue;
    Korvane::Scenery::FacadeStyle style;
    // The wall keeps the colour the town gave it; a renderer without a material leaves the style's
    // default.
    if (renderer->sharedMaterial()) style.wallColor = renderer->sharedMaterial()->color();
    std::shared_ptr<engine::Material>& facade =
        facades[{style.wallColor.r, style.wallColor.g, style.wallColor.b}];
    if (!facade) {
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

void Dress(engine::GameObject& piece, const RoadLookData& look, bool crossingAtStart,
           bool crossingAtEnd) {
  auto& road = piece.AddComponent<Korvane::Scenery::RoadMaterial>();
  road.asphalt = look.asphalt;
  // A name that is not known gives a road without markings.
  road.markings = Korvane::Scenery::RoadMarkingsNamed(look.markings)
                      .value_or(Korvane::Scenery::RoadMarkings::None);
  road.crossingAtStart = crossingAtStart;
  road.crossingAtEnd = crossingAtEnd;
}

/// The road (its kind and its x or z) that a piece named "Avenue x=-50" or
/// "Street z=50" belongs to.
std::optional<std::pair<std::string, float>> RoadOf(const std::string& name) {
  for (const auto& [prefix, road] : {std::pair{"Avenue x=", "avenue"}, {"Street z=", "street"}}) {
    if (!name.starts_with(prefix)) continue;
    try {
      // "Avenue x=-50" gives {"avenue", -50}. `stof` reads the leading number and ignores what
      // follows it.
      return std::pair{std::string(road), std::stof(name.substr(std::string_view(prefix).size()))};
    } catch (const std::exception&) {
      // `stof` throws when there is no number or it is out of range; the piece then counts as
      // belonging to no road.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void BuildRoadSurfaces(engine::Scene& scene, const TownData& town, const RoadsData& data) {
  engine::Transform* roads = TownPart(scene, "Roads");
  if (!roads) return;
  auto& surfaces = roads->gameObject().AddComponent<Korvane::Scenery::RoadSurfaces>();
  for (const AsphaltData& asphalt : data.asphalts) surfaces.asphalts[asphalt.name] = asphalt.color;
  surfaces.lines = {data.lineColor, data.lineWidth, data.dashLength, data.gapLength,
                    data.edgeInset};
  const auto lookOf = [&](const std::string& road, float at) -> const RoadLookData& {
    for (const RoadLookData& piece : data.pieces) {
      // The comparison is exact, so `at` in the data must be the same number as in the piece's
      // name. The first match wins, and roads without one get the standard look.
      if (piece.road == road && piece.at == at) return piece;
    }
    return data.standard;
  };
  // A stretch meets a junction at each end but the town's edge.
  const RoadLookData junction{"", 0.0f, data.standard.asphalt, "none"};
  for (engine::Transform* child : roads->children()) {
    engine::GameObject& piece = child->gameObject();
    const auto road = RoadOf(piece.name());
    // A junction is dressed without lines or crossings. Other pieces that name no road are left as
    // they are.
    if (!road) {
      if (piece.name().starts_with("Junction")) Dress(piece, junction, false, false);
      continue;
    }
    const bool avenue = road->first == "avenue";
    // An avenue runs along z and a street along x, so each is measured against the ground's size
    // in its own direction.
    const float half = (avenue ? town.groundSize.y : town.groundSize.x) * 0.5f;
    const engine::Vector3 centre = child->localPosition();
    const float middle = avenue ? centre.z : centre.x;
    // The length is the piece's own z scale for both kinds of road.
    const float halfLength = child->localScale().z * 0.5f;
    constexpr float kEdgeTolerance = 0.01f;
    // On ground 200 long, a stretch 50 long centred at -75 runs from -100 to -50: its start is at
    // the town's edge and gets no crossing, its end gets one. The tolerance keeps rounding from
    // making a crossing at the edge.
    Dress(piece, lookOf(road->first, road->second), middle - halfLength > -half + kEdgeTolerance,
          middle + halfLength < half - kEdgeTolerance);
  }
}

bool Night(const DaySceneData& data) {
  // Without scenery data it counts as day. The sun must be strictly below the limit, so an
  // intensity equal to it is still day.
  return data.scenery && data.light.intensity < data.scenery->lamps.onBelowSunIntensity;
}

}  // namespace

void BuildSky(engine::GameObject& eye, const DaySceneData& data) {
  // Past this line the scenery data is known to exist, as Night is false without it.
  if (!Night(data)) return;
  eye.AddComponent<engine::Skybox>().SetMaterial(
      MakeMaterial("Night Sky", data.scenery->lamps.nightSky));
}

void BuildSceneryEffects(engine::Scene& scene, const DaySceneData& data, engine::GameObject& sun,
                         engine::Component* mirror) {
  if (!data.scenery) return;
  const SceneryData& scenery = *data.scenery;
  engine::GameObject& root = scene.CreateGameObject(kSceneryRootName);
  // Created before the effects, since they register with it as they are built.
  auto& quality = root.AddComponent<SceneryQuality>();
  AddFlare(sun, scenery.sunFlare, quality, scenery.quality.flares);
  for (const WaterData& water : scenery.water) BuildWater(scene, root.transform(), water);
  for (std::size_t i = 0; i < scenery.props.size(); ++i) {
    BuildProp(scene, root.transform(), scenery.props[i], i);
  }
  BuildLamps(scene, root.transform(), scenery.lamps, Night(data), quality, scenery.quality);
  BuildFacades(scene, scenery.facades, quality, scenery.quality.facades);
  // The mirror is optional: a null one is skipped and the rest is built as usual.
  if (mirror) quality.Gate(*mirror, scenery.quality.mirror);
  BuildRoadSurfaces(scene, data.town, scenery.roads);
}

}  // namespace busdrive::scenes
