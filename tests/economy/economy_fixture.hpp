#pragma once

// A small world for the economy's tests: a fresh in-memory store bound for
// the game, a log capture, the coin wallet with its text, a bus as the
// player vehicle (no gravity, so it stays put), and the simulated advertising
// network with fixed one-second loads and five-second adverts.

#include <gtest/gtest.h>

#include <string>

#include "economy/coin_controller.hpp"
#include "platform/ads/ad_network.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/vehicle/car_builder.hpp"
#include "save/player_prefs_util.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace economy_tests {

class EconomyTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  EconomyTest() {
    engine::Debug::SetConsoleEnabled(false);
    engine::PhysicsWorld::Current().SetGravity(engine::Vector3{0.0f});
    engine::AdNetworkSettings settings;
    settings.minLoadSeconds = 1.0f;
    settings.maxLoadSeconds = 1.0f;
    settings.advertSeconds = 5.0f;
    network().Configure(settings);
  }
  ~EconomyTest() override { engine::Debug::SetConsoleEnabled(true); }

  engine::AdNetwork& network() { return engine.System<engine::AdNetwork>(); }
  engine::Scene& scene() { return engine.activeScene(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

  /// The wallet with `coins` stored, started.
  Korvane::Controllers::CoinController& StartWallet(int coins) {
    Korvane::Utils::PlayerPrefsUtil::SetCoins(coins);
    Korvane::Controllers::CoinController* wallet = nullptr;
    engine.Build([&] {
      engine::GameObject& object = scene().CreateGameObject("Wallet");
      wallet = &object.AddComponent<Korvane::Controllers::CoinController>();
      wallet->coinsText = &object.AddComponent<engine::Text>();
    });
    Step();
    return *wallet;
  }

  /// The player's bus, built and enabled.
  engine::CarController& StartBus() {
    engine::GameObject* bus = nullptr;
    engine.Build([&] { bus = &engine::BuildCar(scene()); });
    Step();
    return *bus->GetComponent<engine::CarController>();
  }

  /// A heavy box runs into the bus until it is damaged.
  void Damage(engine::CarController& bus) {
    engine::GameObject& box = scene().CreateGameObject("Rammer");
    box.transform().SetPosition(bus.transform().position() + engine::Vector3{0.0f, 1.9f, 9.0f});
    box.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{1.0f});
    auto& body = box.AddComponent<engine::Rigidbody>();
    body.SetMass(5000.0f);
    body.SetVelocity({0.0f, 0.0f, -15.0f});
    for (int i = 0; i < 100 && bus.repaired(); ++i) Step();
    engine::DestroyImmediate(box);
    ASSERT_FALSE(bus.repaired());
  }

  engine::LogCapture log;
  engine::PreferenceStore store;
  engine::PlayerPrefsBinding binding{store};
  engine::Engine engine;
};

}  // namespace economy_tests
