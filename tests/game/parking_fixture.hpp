/*
 * Sets up in its constructor the complete scene that the collision and manager tests share. A test
 * first adjusts the manager, for example its time limit, then calls Step so that the manager
 * starts, and after that sets the parking flags with Park or reports knocks. The small helpers
 * read panels, texts and stored numbers without failing on an absent one.
 */
#pragma once

#include <string>

#include "game/parking_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "save/pref_keys.hpp"
#include "tests/support/test_world.hpp"

namespace parking_tests {

namespace PrefKeys = Korvane::Utils::PrefKeys;
using engine::PlayerPrefs;

/// A parking level of its own: the manager (tagged "Manager") with every
/// panel and text it shows, and a truck body tagged "Player" on a flat
/// ground. The level stored is 0, the first-run "TruckLevelNum" is 1.
class TruckParkingTest : public testing_support::TestWorld {
 protected:
  TruckParkingTest() {
    // Written before the manager exists. With level 0 being played, 1 means that the newest open
    // level is finished, so a finish raises the number to 2.
    PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelNum), 1);
    engine::GameObject& ground = Create("Ground");
    // The box is 1 high, so its top lies at y 0. The truck, 2 high and centred at y 1, rests on it
    // from the first frame.
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});

    engine::GameObject& level = Create("Level");
    level.SetTag("Manager");
    manager = &level.AddComponent<ParkingManager>();
    manager->FinishMenu = &Panel("Finish Menu", false);
    manager->FailedMenu = &Panel("Failed Menu", false);
    manager->PauseOverlay = &Panel("Pause Overlay", false);
    manager->TimerCountMen = &Panel("Timer Count", false);
    // The one panel that starts visible, so that a test can see the end of a level hide it.
    manager->Controller = &Panel("Controller", true);
    manager->TimeDownMenu = &Panel("Time Down", false);
    manager->star1 = &Panel("Star 1", false);
    manager->star2 = &Panel("Star 2", false);
    manager->star3 = &Panel("Star 3", false);
    manager->CountDownText = &Label("Count Down");
    manager->CollistionCountText = &Label("Collisions");
    manager->FinishScoreText = &Label("Coins");
    manager->bestTime = &Label("Best Time");
    manager->currentTime = &Label("Current Time");
    manager->_text = &Label("Clock");

    engine::GameObject& truck = Create("Truck");
    truck.SetTag("Player");
    truck.transform().SetPosition({0.0f, 1.0f, 0.0f});
    truckBody = &truck.AddComponent<engine::Rigidbody>();
    truckBody->SetMass(4000.0f);
    truckCollider = &truck.AddComponent<engine::BoxCollider>();
    truckCollider->SetSize({2.5f, 2.0f, 7.0f});
  }

  engine::GameObject& Panel(const std::string& name, bool shown) {
    engine::GameObject& panel = Create(name);
    panel.SetActive(shown);
    return panel;
  }
  engine::Text& Label(const std::string& name) { return Create(name).AddComponent<engine::Text>(); }
  /// All six flags set or cleared, as the bay's volumes would.
  void Park(bool parked) {
    // Writes through the manager, so it can't be called once a failure has destroyed it. Setting
    // the flags directly leaves out the volumes and their physics.
    ParkingManager& m = *manager;
    m.t0 = m.t1 = m.t2 = m.t3 = m.tFront = m.tBack = parked;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& object) {
    // An empty reference counts as hidden, so a check for false also passes for a panel that was
    // never assigned.
    return object && object->activeSelf();
  }
  static std::string TextOf(const engine::Ref<engine::Text>& text) {
    return text ? text->text() : "(none)";
  }
  // An absent key reads as 0. Where a test must tell a stored 0 from no entry, it asks HasKey.
  static int Stored(std::string_view key) { return PlayerPrefs::GetInt(std::string(key)); }

  // Turns false when the manager is destroyed, which is how the collision tests detect it.
  engine::Ref<ParkingManager> manager;
  // Plain pointers, valid as long as the truck exists; no test destroys it.
  engine::Rigidbody* truckBody = nullptr;
  engine::BoxCollider* truckCollider = nullptr;
};

}  // namespace parking_tests
