/*
 * Drives engine::PlayerControls with key presses and reads the effect on a car, a camera and the
 * application's quit state. SetUp builds the car, the camera and the controls in the engine's
 * active scene; a test then changes InputState and ticks the engine, since a key takes effect when
 * a frame is played. Hold and Release let the key axes settle, while single ticks catch the first
 * reaction. Keys stay down until released, and several tests rely on that between steps.
 */
#include "platform/window/player_controls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/application.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/back_handler.hpp"
#include "platform/vehicle/car_builder.hpp"
#include "platform/vehicle/car_camera.hpp"

namespace {

using engine::KeyCode;

class PlayerControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scene& scene = engine.activeScene();
    car = engine::BuildCar(scene).GetComponent<engine::CarController>();
    // A fatal failure here keeps the test body from running, so the tests use car without checking
    // it.
    ASSERT_NE(car, nullptr);
    engine::GameObject& eye = scene.CreateGameObject("Player Camera");
    eye.AddComponent<engine::Camera>();
    camera = &eye.AddComponent<engine::CarCamera>();
    scene.CreateGameObject("Controls").AddComponent<engine::PlayerControls>();
    engine.Tick(0.02f);
  }
  /// Holds the keys for half a second (the key axes take a third to reach full).
  void Hold(std::initializer_list<KeyCode> keys) {
    for (const KeyCode key : keys) input.PressKey(key);
    // 25 frames of 0.02 s make the half second.
    for (int frame = 0; frame < 25; ++frame) engine.Tick(0.02f);
  }
  void Release(std::initializer_list<KeyCode> keys) {
    for (const KeyCode key : keys) input.ReleaseKey(key);
    for (int frame = 0; frame < 25; ++frame) engine.Tick(0.02f);
  }
  void Roll(float metresPerSecond) {
    // Sets the speed directly, without the pedals; a negative value rolls the car backwards.
    car->rigidbody()->SetVelocity(car->transform().forward() * metresPerSecond);
  }

  engine::Engine engine;
  // Bound to the engine's own input state, so engine has to be declared before it.
  engine::InputState& input = engine.System<engine::InputState>();
  engine::CarController* car = nullptr;
  engine::CarCamera* camera = nullptr;
};

TEST_F(PlayerControlsTest, PedalsBrakeAgainstTheRollAndChangeDirectionAtRest) {
  Hold({KeyCode::W});
  EXPECT_NEAR(car->throttle(), 1.0f, 1e-3f);
  EXPECT_FALSE(car->reverse());
  Release({KeyCode::W});
  EXPECT_EQ(car->throttle(), 0.0f);

  Roll(8.0f);
  // One frame is enough here: against a roll of 8 m/s forwards, S has to mean brake and not yet
  // reverse.
  input.PressKey(KeyCode::S);
  engine.Tick(0.02f);
  EXPECT_EQ(car->throttle(), 0.0f);
  EXPECT_GT(car->brake(), 0.0f);
  EXPECT_FALSE(car->reverse());

  // S is still down. With the car at rest the same key now changes direction and becomes the
  // throttle.
  Roll(0.0f);
  engine.Tick(0.02f);
  EXPECT_TRUE(car->reverse());
  EXPECT_GT(car->throttle(), 0.0f);
  EXPECT_EQ(car->brake(), 0.0f);
  Release({KeyCode::S});

  // The car is still in reverse from the step before, so the forward key brakes first and the
  // direction does not change while it rolls.
  Roll(-3.0f);
  input.PressKey(KeyCode::UpArrow);
  engine.Tick(0.02f);
  EXPECT_GT(car->brake(), 0.0f) << "forward while rolling back brakes first";
  EXPECT_TRUE(car->reverse());
}

TEST_F(PlayerControlsTest, SteeringAndHandbrake) {
  Hold({KeyCode::D, KeyCode::Space});
  EXPECT_NEAR(car->steering(), 1.0f, 1e-3f);
  EXPECT_EQ(car->handbrake(), 1.0f);
  // Lets the steering return from the right before the left key is tried; full right is 1 and full
  // left is -1.
  Release({KeyCode::D, KeyCode::Space});
  Hold({KeyCode::LeftArrow});
  EXPECT_NEAR(car->steering(), -1.0f, 1e-3f);
  EXPECT_EQ(car->handbrake(), 0.0f);
}

TEST_F(PlayerControlsTest, CChangesTheCameraAndEscapeAsksToQuit) {
  // The C key is expected to act on the current camera, so that has to be the one SetUp made.
  ASSERT_EQ(engine::CarCamera::current(), camera);
  const engine::CarCameraMode before = camera->mode();
  input.PressKey(KeyCode::C);
  engine.Tick(0.02f);
  EXPECT_NE(camera->mode(), before);
  EXPECT_FALSE(engine::Application::State().isQuitRequested());
  input.PressKey(KeyCode::Escape);
  engine.Tick(0.02f);
  EXPECT_TRUE(engine::Application::State().isQuitRequested());
}

TEST_F(PlayerControlsTest, EscapeGoesToTheNewestLiveBackHandlerInsteadOfQuitting) {
  std::vector<std::string> calls;
  engine::Scene& scene = engine.activeScene();
  scene.CreateGameObject("Older").AddComponent<engine::BackHandler>(
      [&calls] { calls.emplace_back("older"); });
  auto& newer = scene.CreateGameObject("Newer").AddComponent<engine::BackHandler>(
      [&calls] { calls.emplace_back("newer"); });
  // The release gets a frame of its own, so that the next call counts as a new press and not as a
  // key still held.
  const auto escape = [this] {
    input.PressKey(KeyCode::Escape);
    engine.Tick(0.02f);
    input.ReleaseKey(KeyCode::Escape);
    engine.Tick(0.02f);
  };
  escape();
  // The newer handler still exists but is disabled, so the second Escape has to pass it over and
  // reach the older one.
  newer.SetEnabled(false);
  escape();
  EXPECT_EQ(calls, (std::vector<std::string>{"newer", "older"}));
  EXPECT_FALSE(engine::Application::State().isQuitRequested()) << "the scene answered";
}

}  // namespace
