#pragma once

// A small world for the garage's tests: a fresh in-memory store bound for
// the game, a log capture, and helpers that build the garage's components
// the way the scenes wire them, on plain objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/coin_controller.hpp"
#include "garage/part_holders.hpp"
#include "garage/part_selections.hpp"
#include "garage/t_money.hpp"
#include "garage/t_shop.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "save/pref_keys.hpp"
#include "tests/support/bus_level_fixture.hpp"

namespace garage_tests {

namespace Keys = Korvane::Utils::PrefKeys;

class GarageTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  GarageTest() { engine::Debug::SetConsoleEnabled(false); }
  ~GarageTest() override { engine::Debug::SetConsoleEnabled(true); }

  engine::Scene& scene() { return engine.activeScene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
  }
  /// Presses `key` for one frame.
  void Tap(engine::KeyCode key) {
    engine.System<engine::InputState>().PressKey(key);
    Step();
    engine.System<engine::InputState>().ReleaseKey(key);
    Step();
  }
  static int Stored(const std::string& key) { return engine::PlayerPrefs::GetInt(key); }
  static int Stored(std::string_view key) { return engine::PlayerPrefs::GetInt(std::string(key)); }
  static void Store(const std::string& key, int value) { engine::PlayerPrefs::SetInt(key, value); }
  static void Store(std::string_view key, int value) {
    engine::PlayerPrefs::SetInt(std::string(key), value);
  }

  /// A hidden-or-shown panel object.
  engine::GameObject& Panel(const std::string& name, bool shown = false) {
    engine::GameObject& object = scene().CreateGameObject(name);
    object.SetActive(shown);
    return object;
  }

  /// Registers `count` truck templates "Truck 0".. : each a root with an
  /// exhaust holder of `items` objects and a ring holder of eleven designs
  /// (two objects each), carID = its index.
  void RegisterTrucks(int count, int items = 4) {
    for (int index = 0; index < count; ++index) {
      engine.RegisterTemplate("Truck " + std::to_string(index),
                              [index, items](engine::Scene& scene) -> engine::GameObject& {
                                return BuildTruck(scene, index, items);
                              });
    }
  }
  static engine::GameObject& BuildTruck(engine::Scene& scene, int carID, int items) {
    engine::GameObject& root = scene.CreateGameObject("Truck " + std::to_string(carID));
    auto& exhaust = root.AddComponent<T_Exhaust>();
    exhaust.carID = carID;
    for (int i = 0; i < items; ++i) {
      exhaust.Exhausts.emplace_back(
          scene.CreateGameObject("Exhaust " + std::to_string(i), &root.transform()));
    }
    auto& rings = root.AddComponent<T_Rings>();
    rings.carID = carID;
    for (int design = 0; design < T_Rings::kDesigns; ++design) {
      for (int wheel = 0; wheel < 2; ++wheel) {
        rings.Design(design)->emplace_back(
            scene.CreateGameObject("Ring " + std::to_string(design), &root.transform()));
      }
    }
    return root;
  }

  /// The coin wallet with `coins` in memory (and stored), started.
  Korvane::Controllers::CoinController& StartCoins(int coins) {
    Korvane::Controllers::CoinController* wallet = nullptr;
    engine.Build([&] {
      wallet = &scene()
                    .CreateGameObject("Coin Wallet")
                    .AddComponent<Korvane::Controllers::CoinController>();
    });
    Step();
    wallet->GiveCoins(coins - wallet->Coins());
    return *wallet;
  }

  /// The garage wallet with `money` stored under "Coins", started, with its
  /// text and offer window.
  T_Money& StartMoney(int money) {
    Store(Keys::Coins, money);
    T_Money* wallet = nullptr;
    engine.Build([&] {
      engine::GameObject& object = scene().CreateGameObject("Garage Wallet");
      wallet = &object.AddComponent<T_Money>();
      wallet->totalMoneyText = &object.AddComponent<engine::Text>();
      wallet->showOfferWindow = Panel("Offer");
    });
    Step();
    return *wallet;
  }

  engine::LogCapture log;
  engine::PreferenceStore store;
  engine::PlayerPrefsBinding binding{store};
  engine::Engine engine;
};

}  // namespace garage_tests
