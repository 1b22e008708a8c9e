#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "driving/vehicle_audio_2017.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/prefs/preference_store.hpp"
#include "tests/support/test_world.hpp"

namespace driving_tests {

/// A test world with a fresh preference store bound for the game's access.
class DrivingTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    engine::Debug::SetConsoleEnabled(false);  // the capture sees every line
    engine::PlayerPrefs::Bind(&store);
  }
  void TearDown() override {
    engine::PlayerPrefs::Bind(nullptr);
    engine::Debug::SetConsoleEnabled(true);
  }

  engine::PreferenceStore store;
};

/// A 4 t truck of the default tuning (ten gears, 1400 N·m) with its audio,
/// lights and sounds, as the parts of the truck controller need it.
struct TestTruck {
  VehicleController2017* controller = nullptr;
  VehicleAudio2017* audio = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::AudioSource* engine = nullptr;
  engine::AudioSource* beeper = nullptr;
  engine::AudioSource* crash = nullptr;

  [[nodiscard]] engine::WheelCollider& Wheel(std::size_t index) const {
    return *controller->Wheel_Colliders[index];
  }
  [[nodiscard]] float BrakeLight() const { return controller->brakeLights[0]->intensity(); }
  [[nodiscard]] float ReverseLight() const { return controller->reverseLights[0]->intensity(); }
};

/// Builds the truck facing +z with its origin (its centre of mass) at
/// `position`; the default stands it on a road whose top is y = 0.
TestTruck BuildTestTruck(engine::Scene& scene,
                         const engine::Vector3& position = {0.0f, 0.7f, 0.0f});

/// A flat solid road of 4 km a side, its top at y = 0.
void BuildRoad(engine::Scene& scene);

/// The velocity along +z at which the controller reads `mph`.
[[nodiscard]] engine::Vector3 VelocityForMph(float mph);

}  // namespace driving_tests
