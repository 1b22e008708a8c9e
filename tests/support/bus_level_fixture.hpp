#pragma once

// A tiny bus scene built in code for the game's tests: a wallet, a UI hub
// with every panel, two stop groups of two stops (each bay with its six
// volumes), two numbered levels with a route of Point waypoints, and a bus
// tagged "Player" with "Front" and "Back" markers. Physics runs for real with
// no gravity, so the bus stays where a test puts it and the volumes report
// through the physics step. Endless levels and the level picker are added on
// request (AddEndlessLevel, AddPicker) before the first frame.
//
// Header-only so that each test program compiles it against the game
// library it links.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/coin_controller.hpp"
#include "game/bus_stop.hpp"
#include "game/bus_stop_trigger_item.hpp"
#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "game/waypoint.hpp"
#include "map/pick_level_ui.hpp"
#include "platform/anim/animation.hpp"
#include "platform/core/random.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/car_builder.hpp"
#include "tests/support/test_world.hpp"
#include "ui/info_box.hpp"
#include "ui/ui_controller.hpp"

namespace testing_support {

using Korvane::Controllers::CoinController;
using Korvane::Game::BusStop;
using Korvane::Game::BusStopContainer;
using Korvane::Game::BusStopTriggerItem;
using Korvane::Game::GameController;
using Korvane::Game::Level;
using Korvane::Game::Waypoint;
using Korvane::Game::WaypointsContainer;
using Korvane::UI::InfoBox;
using Korvane::UI::PickLevelUI;
using Korvane::UI::UIController;
using GameState = GameController::GameState;
using GameMode = GameController::GameMode;

/// The bus of the tests: the runtime's car with its body (12 m long, z from
/// -6 to 6) tagged "Player" and two small solid markers just beyond its ends.
inline engine::GameObject& BuildBus(engine::Scene& scene, const std::string& name = "Bus") {
  engine::CarLayout layout;
  layout.name = name;
  engine::GameObject& bus = engine::BuildCar(scene, layout);
  for (const auto& [tag, z] : {std::pair<const char*, float>{"Front", 6.2f}, {"Back", -6.2f}}) {
    engine::GameObject& marker = scene.CreateGameObject(tag, &bus.transform());
    marker.SetTag(tag);
    marker.transform().SetLocalPosition({0.0f, 1.9f, z});
    marker.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.4f});
  }
  return bus;
}

/// One stop and the parts a test looks at.
struct StopParts {
  engine::Ref<BusStop> stop;
  engine::Ref<engine::MeshRenderer> bay;
  engine::Ref<engine::GameObject> startIcon;
  std::vector<engine::Ref<engine::Animation>> passengers;
};

/// One route: its container and its Point waypoints, in order.
struct RouteParts {
  engine::Ref<WaypointsContainer> container;
  std::vector<engine::Ref<Waypoint>> points;
  /// A Forward sign between the first two points.
  engine::Ref<Waypoint> sign;
  std::shared_ptr<engine::Material> markerMaterial;
};

/// The world of TestWorld (its engine, log and bound store) with the bus scene.
class BusLevelTest : public TestWorld {
 protected:
  /// A colour no test expects by chance.
  static constexpr engine::Color kPassedColor{0.2f, 0.4f, 0.6f, 1.0f};

  BusLevelTest() {
    engine::Random::InitState(7);
    engine::PhysicsWorld::Current().SetGravity(engine::Vector3{0.0f});
  }

  /// Builds the whole scene in one build (Awake waits for its end); nothing
  /// has started yet, so a test may still change settings or the store.
  void BuildScene(bool withBus = true) {
    engine.Build([&] {
      BuildWallet();
      BuildHub();
      stops = {BuildStop("StopA", {0.0f, 0.0f, 100.0f}), BuildStop("StopB", {60.0f, 0.0f, 100.0f}),
               BuildStop("StopC", {0.0f, 0.0f, 300.0f}), BuildStop("StopD", {60.0f, 0.0f, 300.0f})};
      routes = {BuildRoute("Route1", 0.0f, {150.0f, 200.0f, 250.0f}),
                BuildRoute("Route2", 60.0f, {250.0f, 200.0f, 150.0f})};
      levels = {BuildLevel("Level1", stops[0], stops[2], routes[0], {-100.0f, 0.0f, 0.0f}),
                BuildLevel("Level2", stops[3], stops[1], routes[1], {-100.0f, 0.0f, 60.0f})};
      if (withBus) bus = &BuildBus(scene());
      BuildController();
    });
  }

  // Frames ------------------------------------------------------------------

  /// Steps until `done` holds, at most `seconds`; returns whether it held.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  /// Starts the scene and waits for the passenger to board.
  void StartAndBoard() {
    ASSERT_TRUE(StepUntil([&] { return controller().State() == GameState::Started; }, 4.0f));
  }

  // Driving -----------------------------------------------------------------

  /// Puts the bus at `position` (facing +z) and lets one physics step report.
  void MoveBus(const engine::Vector3& position) {
    bus->transform().SetPositionAndRotation(position, engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    Step();
  }
  /// Parks the bus in `stop`'s bay, moved by `offset` from the right place.
  void ParkIn(const StopParts& parts, const engine::Vector3& offset = engine::Vector3{0.0f}) {
    MoveBus(parts.stop->transform().position() + offset);
  }
  /// Drives through the Point waypoints of `route`, skipping index `skip`.
  void DriveRoute(const RouteParts& route, int skip = -1) {
    for (std::size_t i = 0; i < route.points.size(); ++i) {
      if (static_cast<int>(i) == skip) continue;
      MoveBus(route.points[i]->transform().position());
    }
  }
  /// Out of every volume of the scene.
  void DriveAway() { MoveBus({-500.0f, 0.0f, -500.0f}); }

  // Endless mode -------------------------------------------------------------

  /// One endless level and its route.
  struct EndlessParts {
    engine::Ref<Level> level;
    RouteParts route;
  };

  /// Adds an endless level offered at stop group `group`, from `stops[start]`
  /// to `stops[end]`, with `pointCount` Point waypoints along x = `x` between
  /// z 110 and 290 and its spawn point at (-100, 0, 200 + 20 * its number),
  /// clear of every stop. Call after BuildScene, before the first frame.
  EndlessParts AddEndlessLevel(std::size_t group, const std::string& name, std::size_t start,
                               std::size_t end, float x, int pointCount = 3) {
    EndlessParts parts;
    engine.Build([&] {
      parts.route = BuildPointRoute(name + "Route", x, pointCount);
      const engine::Vector3 spawn{-100.0f, 0.0f,
                                  200.0f + 20.0f * static_cast<float>(endless.size())};
      parts.level = BuildLevel(name, stops[start], stops[end], parts.route, spawn);
      parts.level->type = Korvane::Game::LevelType::Inifinte;
    });
    controller().stopContainers[group].infiniteLevels.push_back(parts.level);
    endless.push_back(parts);
    return parts;
  }

  /// Gives the hub's level picker panel a PickLevelUI with its three texts;
  /// the panel is hidden first, as a scene builds it.
  PickLevelUI& AddPicker() {
    engine::GameObject& panel = *hub().playLevel;
    panel.SetActive(false);
    PickLevelUI* added = nullptr;
    engine.Build([&] {
      added = &panel.AddComponent<PickLevelUI>();
      added->costText = AddText("CostText", &panel);
      added->distanceText = AddText("DistanceText", &panel);
      added->timerText = AddText("LevelTimerText", &panel);
    });
    picker = added;
    return *added;
  }

  /// What the picker's close control does in a scene: decline, then hide
  /// the panel and the pause overlay.
  void ClosePicker() {
    picker->Close();
    hub().ShowPlayLevel(false);
    hub().ShowPauseOverlay(false);
  }

  // Looking at the scene ---------------------------------------------------

  GameController& controller() { return *controllerRef; }
  UIController& hub() { return *hubRef; }
  CoinController& wallet() { return *walletRef; }
  engine::CarController& car() { return *bus->GetComponent<engine::CarController>(); }
  static bool Shown(const engine::Ref<engine::GameObject>& panel) {
    return panel && panel->activeSelf();
  }
  std::string TimerText() { return hub().timerText->text(); }
  std::string CountDownText() { return hub().countDownText->text(); }
  std::string InfoText() { return infoText->text(); }
  /// The texts the game shows in the info box.
  static constexpr const char* kLevelMessage =
      "In order to pass this level,\nYou have to follow the path and\nbring up the passenger "
      "in time.\nGood luck.";
  static constexpr const char* kRouteWarning =
      "WARNING,\nYou have to follow the path in the map\nOpen the map and look for the white "
      "dots\nAnd Cross over them.";

  const engine::QuietConsole quiet;
  engine::Ref<GameController> controllerRef;
  engine::Ref<UIController> hubRef;
  engine::Ref<CoinController> walletRef;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Text> infoText;
  engine::Ref<engine::GameObject> bus;
  std::vector<StopParts> stops;
  std::vector<RouteParts> routes;
  std::vector<engine::Ref<Level>> levels;
  std::vector<EndlessParts> endless;
  engine::Ref<PickLevelUI> picker;

 private:
  using TestWorld::Create;
  engine::GameObject& Create(const std::string& name, engine::GameObject* parent) {
    return TestWorld::Create(name, parent ? &parent->transform() : nullptr);
  }
  engine::Ref<engine::Text> AddText(const std::string& name, engine::GameObject* parent) {
    return &Create(name, parent).AddComponent<engine::Text>();
  }

  void BuildWallet() {
    engine::GameObject& object = Create("Wallet");
    auto& coins = object.AddComponent<CoinController>();
    coinsText = AddText("CoinsText", &object);
    coins.coinsText = coinsText;
    walletRef = &coins;
  }

  void BuildHub() {
    engine::GameObject& object = Create("UI");
    auto& ui = object.AddComponent<UIController>();
    const auto panel = [&](const char* name) { return engine::Ref(&Create(name, &object)); };
    ui.pauseOverlay = panel("PauseOverlay");
    ui.finishSuccess = panel("FinishSuccess");
    ui.finishSuccess1Star = panel("Star1");
    ui.finishSuccess2Star = panel("Star2");
    ui.finishSuccess3Star = panel("Star3");
    ui.finishFailed = panel("FinishFailed");
    ui.playLevel = panel("PlayLevel");
    ui.buyGas = panel("BuyGas");
    ui.fuelIndicatior = panel("FuelIndicator");
    ui.minimapIndicatior = panel("MinimapIndicator");
    ui.timeDown = panel("TimeDown");
    ui.timerText = AddText("TimerText", ui.timeDown.get());
    ui.timerCount = panel("TimerCount");
    ui.countDownText = AddText("CountDownText", ui.timerCount.get());
    engine::GameObject& box = Create("InfoBox", &object);
    auto& info = box.AddComponent<InfoBox>();
    infoText = &box.AddComponent<engine::Text>();
    info.infoText = infoText;
    box.SetActive(false);
    ui.infoBox = &info;
    ui.damageFilledImage = &Create("DamageGauge", &object).AddComponent<engine::Image>();
    ui.fuelFilledImage = &Create("FuelGauge", &object).AddComponent<engine::Image>();
    hubRef = &ui;
  }

  /// A bay facing +z around the stop's origin: the bus parked with its root
  /// there covers the four corners and has its markers in the front and back
  /// volumes. The back volume is long, so a bus up to 1 m short of the bay
  /// still has its rear marker inside.
  StopParts BuildStop(const std::string& name, const engine::Vector3& position) {
    using Type = BusStopTriggerItem::BusStopTriggerType;
    struct Volume {
      Type type;
      engine::Vector3 center;
      engine::Vector3 size;
    };
    static const std::array<Volume, 6> kVolumes = {{
        {Type::Front, {0.0f, 1.9f, 6.2f}, {1.0f, 1.0f, 1.0f}},
        {Type::Back, {0.0f, 1.9f, -6.7f}, {1.0f, 1.0f, 2.0f}},
        {Type::FrontLeft, {-0.9f, 1.9f, 5.0f}, {0.4f, 0.4f, 0.4f}},
        {Type::FrontRight, {0.9f, 1.9f, 5.0f}, {0.4f, 0.4f, 0.4f}},
        {Type::BackLeft, {-0.9f, 1.9f, -5.0f}, {0.4f, 0.4f, 0.4f}},
        {Type::BackRight, {0.9f, 1.9f, -5.0f}, {0.4f, 0.4f, 0.4f}},
    }};
    engine::GameObject& object = Create(name);
    object.transform().SetPosition(position);
    auto& stop = object.AddComponent<BusStop>();
    StopParts parts;
    parts.stop = &stop;
    for (const Volume& volume : kVolumes) {
      engine::GameObject& item = Create(name + "Volume", &object);
      item.transform().SetLocalPosition(volume.center);
      auto& box = item.AddComponent<engine::BoxCollider>();
      box.SetIsTrigger(true);
      box.SetSize(volume.size);
      auto& trigger = item.AddComponent<BusStopTriggerItem>();
      trigger.triggerType = volume.type;
      trigger.busStop = &stop;
    }
    engine::GameObject& bay = Create(name + "Bay", &object);
    parts.bay = &bay.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box,
                                                        std::make_shared<engine::Material>("Bay"));
    stop.parkRenderer = parts.bay;
    parts.startIcon = &Create(name + "Icon", &object);
    stop.startIcon = parts.startIcon;
    engine::GameObject& waiting = Create(name + "Passengers", &object);
    stop.passengers = &waiting;
    for (int i = 0; i < 3; ++i) {
      auto& clip = Create("Passenger", &waiting).AddComponent<engine::Animation>();
      for (const char* clipName : {"idle", "celebration2", "celebration3"}) {
        clip.AddClip(clipName, {});
      }
      parts.passengers.emplace_back(&clip);
    }
    return parts;
  }

  /// Point waypoints at `zs` along x = `x`, plus (with `withSign`) a Forward
  /// sign between the first two (never required). The point markers share
  /// one material.
  RouteParts BuildRoute(const std::string& name, float x, const std::vector<float>& zs,
                        bool withSign = true) {
    engine::GameObject& object = Create(name);
    RouteParts parts;
    parts.container = &object.AddComponent<WaypointsContainer>();
    parts.markerMaterial = std::make_shared<engine::Material>(name + "Marker");
    const auto add = [&](float z, Waypoint::WaypointType type) -> Waypoint& {
      engine::GameObject& point = Create(name + "Point", &object);
      point.transform().SetPosition({x, 1.9f, z});
      auto& box = point.AddComponent<engine::BoxCollider>();
      box.SetIsTrigger(true);
      box.SetSize(engine::Vector3{4.0f});
      auto& waypoint = point.AddComponent<Waypoint>();
      waypoint.type = type;
      waypoint.pointColor = kPassedColor;
      engine::GameObject& marker = Create("point", &point);
      marker.AddComponent<engine::MeshRenderer>(engine::MeshKind::Sphere, parts.markerMaterial);
      waypoint.point = &marker;
      waypoint.forward = &Create("forward", &point);
      return waypoint;
    };
    for (float z : zs) parts.points.emplace_back(&add(z, Waypoint::WaypointType::Point));
    if (withSign) parts.sign = &add((zs[0] + zs[1]) / 2.0f, Waypoint::WaypointType::Forward);
    return parts;
  }

  /// `count` Point waypoints along x = `x` from z 110 to 290 (no signs).
  RouteParts BuildPointRoute(const std::string& name, float x, int count) {
    std::vector<float> zs;
    for (int i = 0; i < count; ++i) {
      zs.push_back(count > 1 ? 110.0f + 180.0f * static_cast<float>(i) / (count - 1) : 200.0f);
    }
    return BuildRoute(name, x, zs, false);
  }

  engine::Ref<Level> BuildLevel(const std::string& name, const StopParts& start,
                                const StopParts& end, const RouteParts& route,
                                const engine::Vector3& spawn) {
    auto& level = Create(name).AddComponent<Level>();
    level.start = start.stop;
    level.end = end.stop;
    level.path = route.container;
    level.spawnPoint.position = spawn;
    return &level;
  }

  void BuildController() {
    auto& game = Create("GameController").AddComponent<GameController>();
    game.levels = levels;
    game.stopContainers = {BusStopContainer{{stops[0].stop, stops[1].stop}, {}},
                           BusStopContainer{{stops[2].stop, stops[3].stop}, {}}};
    game.defaultSpawnPoint.position = {-200.0f, 0.0f, 0.0f};
    game.vehicles = {"BusA", "BusB"};
    for (const char* name : {"BusA", "BusB"}) {
      engine.RegisterTemplate(
          name, [name = std::string(name)](engine::Scene& scene) -> engine::GameObject& {
            return BuildBus(scene, name);
          });
    }
    controllerRef = &game;
  }
};

}  // namespace testing_support
