/*
 * Registers a scene callback that, on each load, asks its source for data and either turns it into
 * game objects or logs the faults and builds nothing. Built carries results between the steps:
 * stops and routes are filed by name, levels look them up there, and the controller takes over the
 * finished lists. Stops and routes must therefore come before the levels, and the levels before
 * the controller. The interface builders in between share one canvas, and several also need the
 * hub that BuildHud returns.
 */
#include "scenes/day_scene.hpp"

#include <fmt/format.h>

#include <map>
#include <string>

#include "game/bus_stop.hpp"
#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "scenes/advert_builder.hpp"
#include "scenes/bus_templates.hpp"
#include "scenes/game_sounds.hpp"
#include "scenes/hud_builder.hpp"
#include "scenes/minimap_builder.hpp"
#include "scenes/picker_builder.hpp"
#include "scenes/route_builder.hpp"
#include "scenes/route_layout.hpp"
#include "scenes/scene_parts.hpp"
#include "scenes/scenery_builder.hpp"
#include "scenes/service_panel_builder.hpp"
#include "scenes/settings_builder.hpp"
#include "scenes/shop_window_builder.hpp"
#include "scenes/stop_builder.hpp"
#include "scenes/town_builder.hpp"

namespace busdrive::scenes {
namespace {

using Korvane::Game::BusStop;
using Korvane::Game::BusStopContainer;
using Korvane::Game::GameController;
using Korvane::Game::Level;
using Korvane::Game::WaypointsContainer;

Korvane::Game::SpawnPoint SpawnAt(const GroundPose& pose) {
  return {OnGround(pose.position), Facing(pose.heading)};
}

/// What the levels and the controller refer to, by the data file's names.
struct Built {
  // Stops of all groups share this one map, so their names must be unique across the scene; a
  // repeated name would replace the earlier stop for every level that refers to it.
  std::map<std::string, engine::Ref<BusStop>> stops;
  std::map<std::string, engine::Ref<WaypointsContainer>> routes;
  std::vector<BusStopContainer> containers;
  // Holds a position in `containers` and not a pointer, because that vector moves its elements as
  // it grows.
  std::map<std::string, std::size_t> containerOfGroup;
  std::vector<engine::Ref<Level>> levels;
};

void BuildScenery(engine::Scene& scene, const DaySceneData& data) {
  BuildTown(scene, data.town);
  // The shop window comes before the scenery effects because they take its mirror, along with the
  // sun made below.
  MirrorReflection* mirror = BuildShopWindow(scene, data.town);
  engine::GameObject& sun = scene.CreateGameObject("Sun");
  sun.transform().SetRotation(engine::Euler(data.light.angles.x, data.light.angles.y, 0.0f));
  sun.AddComponent<engine::Light>(engine::LightType::Directional)
      .SetIntensity(data.light.intensity);
  BuildSceneryEffects(scene, data, sun, mirror);

  engine::GameObject& eye = scene.CreateGameObject("Main Camera");
  eye.SetTag(engine::Camera::kMainCameraTag);
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.SetFieldOfView(data.camera.fieldOfView);
  // Clears one bit and keeps the others, so this camera leaves out whatever is on the map layer.
  // For a layer numbered 3, 1 << 3 is 8 and the mask is every bit but that one.
  camera.SetCullingMask(~(1 << kMapLayer));
  BuildSky(eye, data);
  auto& follow = eye.AddComponent<engine::CarCamera>();
  // Only distance and height come from the data; the other settings keep the defaults of the
  // struct.
  engine::CarCameraSettings settings;
  settings.thirdPersonDistance = data.camera.distance;
  settings.thirdPersonHeight = data.camera.height;
  follow.SetSettings(settings);
  BuildSettingsLoader(scene, eye);
}

void BuildStops(engine::Scene& scene, const DaySceneData& data, Built& built) {
  engine::GameObject& root = scene.CreateGameObject("Stops");
  for (const StopGroupData& group : data.stopGroups) {
    engine::GameObject& place = scene.CreateGameObject(group.name, &root.transform());
    BusStopContainer container;
    for (const StopData& stop : group.stops) {
      BusStop& madeStop = BuildStop(scene, place.transform(), stop, data.bay);
      built.stops[stop.name] = madeStop;
      // Stops are added in the file's order, which has to be kept because the first two of a group
      // have a special role in the level flow.
      container.stops.emplace_back(madeStop);
    }
    // The size before the push is the index the new container is about to get: 0 for the first
    // group, 1 for the second. Recording it after the push would point one past it.
    built.containerOfGroup[group.name] = built.containers.size();
    built.containers.push_back(std::move(container));
  }
}

void BuildRoutes(engine::Scene& scene, const DaySceneData& data, Built& built) {
  engine::GameObject& root = scene.CreateGameObject("Routes");
  // Made once and handed to every route, so the routes share one set of materials.
  const RouteMaterials materials = RouteMaterials::Make();
  for (const RouteData& route : data.routes) {
    built.routes[route.name] =
        BuildRoute(scene, root.transform(), route, data.checkpoints, materials);
  }
}

Level& BuildLevel(engine::Scene& scene, engine::Transform& parent, std::string name,
                  const LevelData& data, Korvane::Game::LevelType type, const Built& built) {
  auto& level = scene.CreateGameObject(std::move(name), &parent).AddComponent<Level>();
  level.type = type;
  level.coins = data.coins;
  level.minutes = data.minutes;
  level.seconds = data.seconds;
  level.spawnPoint = SpawnAt(data.spawn);
  // The lookups use at, which throws std::out_of_range for a name that was not built. The data
  // must therefore name only existing routes and stops by the time it gets here.
  level.path = built.routes.at(data.route);
  level.start = built.stops.at(data.start);
  level.end = built.stops.at(data.end);
  return level;
}

void BuildLevels(engine::Scene& scene, const DaySceneData& data, Built& built) {
  engine::GameObject& numbered = scene.CreateGameObject("Levels");
  for (std::size_t i = 0; i < data.levels.size(); ++i) {
    // Names count from 1, so index 0 becomes "Level 1". The list keeps the file's order.
    built.levels.emplace_back(BuildLevel(scene, numbered.transform(),
                                         fmt::format("Level {}", i + 1), data.levels[i],
                                         Korvane::Game::LevelType::Default, built));
  }
  engine::GameObject& endless = scene.CreateGameObject("Endless Levels");
  for (std::size_t i = 0; i < data.endlessLevels.size(); ++i) {
    const LevelData& level = data.endlessLevels[i];
    Level& made = BuildLevel(scene, endless.transform(),
                             fmt::format("Endless Level {} ({})", i + 1, level.group), level,
                             Korvane::Game::LevelType::Inifinte, built);
    // An endless level does not join `built.levels`; it goes to the container of the group that
    // offers it. With groups "Market" and "Harbour" in that order, a level of "Harbour" lands in
    // containers[1]. This has to happen before BuildController moves the containers away.
    built.containers[built.containerOfGroup.at(level.group)].infiniteLevels.emplace_back(made);
  }
}

void BuildController(engine::Scene& scene, const DaySceneData& data, Built& built) {
  auto& controller = scene.CreateGameObject("Game Controller").AddComponent<GameController>();
  controller.defaultSpawnPoint = SpawnAt(data.defaultSpawn);
  for (const BusData& bus : data.buses) controller.vehicles.push_back(bus.templateName);
  // Both lists are moved out, so nothing may read them from `built` after this step. A level added
  // later would not reach the controller.
  controller.levels = std::move(built.levels);
  controller.stopContainers = std::move(built.containers);
}

void BuildDayScene(engine::Scene& scene, const DaySceneSource& source) {
  // Kept in a local for the whole build, because `data` below is a reference into it. The source
  // runs again at every load, so changed content shows up at the next one.
  const DaySceneLoad load = source();
  if (!load.data) {
    for (const std::string& error : load.errors) engine::Debug::LogError(error);
    // The summary follows the individual faults and matches its plural to the count: "1 fault", "3
    // faults".
    engine::Debug::LogError(fmt::format("{} was not built: its data has {} fault{}", kDaySceneName,
                                        load.errors.size(), load.errors.size() == 1 ? "" : "s"));
    return;
  }
  const DaySceneData& data = *load.data;
  // The maps and the map icon live on pointer events, also where the host
  // (a headless session) made no event system of its own.
  scene.engine().System<engine::UIEventSystem>();
  RegisterBusTemplates(scene.engine(), data.buses);
  BuildScenery(scene, data);
  Built built;
  BuildStops(scene, data, built);
  BuildRoutes(scene, data, built);
  BuildLevels(scene, data, built);
  engine::RectTransform& hud = BuildHudCanvas(scene);
  BuildWallet(scene, hud, data.coinsToStart);
  Korvane::UI::UIController& hub = BuildHud(scene, hud, data.infoBoxCoolDownTime);
  BuildServicePanel(scene, hud, hub);
  BuildAdverts(scene, hud, hub);
  BuildMinimap(scene, hud, hub, data.minimap);
  BuildLevelPicker(scene, hud, hub, data.picker);
  // Callbacks run in creation order, so making the controller after the levels and the interface
  // lets their callbacks run before its own.
  BuildController(scene, data, built);
  BuildInterfaceSounds(scene);
}

}  // namespace

void RegisterDayScene(engine::Engine& engine) { RegisterDayScene(engine, LoadBuiltInDayScene); }

void RegisterDayScene(engine::Engine& engine, DaySceneSource source) {
  // The lambda takes ownership of the source because it is called after this function has
  // returned. Registering reads no data, so faults in it appear only when the scene loads.
  engine.RegisterScene(kDaySceneName, [source = std::move(source)](engine::Scene& scene) {
    BuildDayScene(scene, source);
  });
}

}  // namespace busdrive::scenes
