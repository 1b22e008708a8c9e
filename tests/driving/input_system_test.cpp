/*
 * Checks how stored settings, keys, tilt, a steering wheel and button calls become the truck
 * controller's throttle, steering and handbrake. The fixture puts the input component on the
 * truck's root object beside the horn and the camera manager. Timing runs through the tests: the
 * first step ends with the controller found and the input type set to Mobile, and from the second
 * step on the input's values reach the controller. A stored control type must therefore be written
 * before the first step, and the mobile tests take two steps before they read the controller.
 */
#include <gtest/gtest.h>

#include "driving/camera_manager.hpp"
#include "driving/input_system.hpp"
#include "driving/steering_wheel.hpp"
#include "driving/vehicle_horn.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/sprite.hpp"
#include "save/pref_keys.hpp"
#include "tests/driving/driving_fixture.hpp"

namespace driving_tests {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;

/// A truck object with the input, its horn and camera manager, both control
/// groups (shown at first) and a reverse indicator.
class InputSystemTest : public DrivingTest {
 protected:
  // With sceneGivesController the controller is linked from the outset, so the keys can act in the
  // very first frame; otherwise the input has to find it during that frame.
  void Build(bool sceneGivesController = false) {
    BuildRoad(scene());
    truck = BuildTestTruck(scene());
    engine::GameObject& root = truck.controller->gameObject();
    hornSource = &root.AddComponent<engine::AudioSource>();
    hornSource->SetPlayOnAwake(false);
    horn = &root.AddComponent<VehicleHorn>();
    horn->audioSource = *hornSource;
    horn->hornClips = {std::make_shared<engine::AudioClip>("Horn", 1.0f)};
    horn->airBrakeClip = std::make_shared<engine::AudioClip>("Air Brake", 0.8f);
    cameras = &root.AddComponent<CameraManager>();
    input = &root.AddComponent<InputSystem>();
    wheelGroup = &Create("Steering Wheel Control");
    arrowGroup = &Create("Arrow Keys");
    input->sWheel = *wheelGroup;
    input->arrowKeys = *arrowGroup;
    indicator = &Create("Reverse").AddComponent<engine::Image>();
    input->reverseImage = *indicator;
    input->reverseOffSprite = Picture();
    input->reverseOnSprite = Picture();
    if (sceneGivesController) input->controller = *truck.controller;
  }
  // Makes a new sprite on each call, so the on and off pictures can be told apart by comparing
  // pointers.
  static std::shared_ptr<engine::Sprite> Picture() {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), {0, 0, 2, 2});
  }
  engine::InputState& keys() { return engine.System<engine::InputState>(); }

  TestTruck truck;
  engine::AudioSource* hornSource = nullptr;
  VehicleHorn* horn = nullptr;
  CameraManager* cameras = nullptr;
  InputSystem* input = nullptr;
  engine::GameObject* wheelGroup = nullptr;
  engine::GameObject* arrowGroup = nullptr;
  engine::Image* indicator = nullptr;
};

TEST_F(InputSystemTest, StoredControlTypeChoosesTheScheme) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    bool wheelShown;
    bool arrowsShown;
    bool wheelControl;
    bool tilt;
  };
  // Both groups are shown when built, so two trues in the last two rows mean that the start left
  // them alone.
  const Case cases[] = {
      {"none stored: wheel", std::nullopt, true, false, true, false},
      {"0: wheel", 0, true, false, true, false},
      {"1: arrows", 1, false, true, false, false},
      {"3: tilt", 3, false, false, false, true},
      {"2: nothing changes", 2, true, true, false, false},
      {"-1: nothing changes", -1, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the row before stored; the first row needs a store without the key.
    engine::PlayerPrefs::DeleteAll();
    if (c.stored) engine::PlayerPrefs::SetInt(std::string(PrefKeys::ControlType), *c.stored);
    Build();
    Step();
    EXPECT_EQ(wheelGroup->activeSelf(), c.wheelShown);
    EXPECT_EQ(arrowGroup->activeSelf(), c.arrowsShown);
    EXPECT_EQ(input->sWheelControl, c.wheelControl);
    EXPECT_EQ(input->accelInput, c.tilt);
    EXPECT_EQ(input->controller.get(), truck.controller);
    EXPECT_EQ(input->controllType, InputType::Mobile);
    EXPECT_EQ(input->hornComponent.get(), horn);
    EXPECT_EQ(input->camManager.get(), cameras);
    // Removes this row's truck, road and control groups at once, since the next Build makes a full
    // new set in the same scene.
    for (engine::GameObject* root : scene().GetRootGameObjects()) engine::DestroyImmediate(*root);
    Step();
  }
}

TEST_F(InputSystemTest, NothingIsSentBeforeTheControllerIsFound) {
  Build();
  // The 0.5 marks the controller's own value and the 1.0 the input's, so the two checks show in
  // which frame the value is handed over.
  truck.controller->throttleInput = 0.5f;
  input->motorInput = 1.0f;
  Step();  // the input finds the controller at the end of this frame
  EXPECT_EQ(truck.controller->throttleInput, 0.5f);
  Step();
  EXPECT_EQ(truck.controller->throttleInput, 1.0f);
}

TEST_F(InputSystemTest, TiltOfATenthOfAGAlreadyGivesFullLock) {
  engine::PlayerPrefs::SetInt(std::string(PrefKeys::ControlType), 3);
  Build();
  keys().SetAcceleration({0.1f, 0.0f, 0.0f});
  // The first step finds the controller and the second begins to steer, so only a small part of
  // the way to full lock is covered.
  Step(2);
  EXPECT_GT(input->steerInput, 0.0f);
  EXPECT_LT(input->steerInput, 0.2f) << "smoothed over half a second";
  StepSeconds(10.0f);
  EXPECT_GT(input->steerInput, 0.999f);
  EXPECT_EQ(input->GetAxisH, input->steerInput);
  // Five times the tilt needed for full lock still has to end at exactly -1, so the steering is
  // limited as well as scaled.
  keys().SetAcceleration({-0.5f, 0.0f, 0.0f});
  StepSeconds(10.0f);
  EXPECT_EQ(input->steerInput, -1.0f);
  EXPECT_EQ(truck.controller->steerInput, -1.0f);
}

TEST_F(InputSystemTest, WheelSchemeSteersByTheWheel) {
  Build();
  auto& wheel = Create("Wheel").AddComponent<SteeringWheel>();
  input->steeringWheel = wheel;
  // An angle of 100 must arrive as 0.5, half of full lock.
  wheel.wheelAngle = 100.0f;
  wheel.wheelBeingHeld = true;
  Step(2);
  EXPECT_FLOAT_EQ(truck.controller->steerInput, 0.5f);
}

TEST_F(InputSystemTest, SteerRampsOneStepPerCallAndReleaseSnapsBack) {
  // Type 1 turns on neither the wheel nor the tilt scheme, so neither of them overwrites the
  // steering set by the calls below.
  engine::PlayerPrefs::SetInt(std::string(PrefKeys::ControlType), 1);
  Build();
  Step(2);
  input->Steer(true);
  // Each call covers a fifth of the way to its side: from 0 towards 1 gives 0.2, and then from 0.2
  // towards -1 gives 0.2 - 0.24 = -0.04.
  EXPECT_FLOAT_EQ(input->steerInput, 0.2f) << "factor 0.02 s x 10";
  input->Steer(false);
  EXPECT_FLOAT_EQ(input->steerInput, 0.2f + (-1.0f - 0.2f) * 0.2f);
  input->SteerRelease();
  EXPECT_EQ(input->steerInput, 0.0f);
  input->Throttle();
  input->ThrottleRelease();
  EXPECT_EQ(input->motorInput, 0.0f);
}

TEST_F(InputSystemTest, ReleasesDoNothingBeforeTheInputTurnsMobile) {
  Build();
  // No step has run, so the input is not Mobile yet, and values set by hand must survive both
  // releases.
  input->steerInput = 0.7f;
  input->motorInput = 1.0f;
  input->SteerRelease();
  input->ThrottleRelease();
  EXPECT_EQ(input->steerInput, 0.7f);
  EXPECT_EQ(input->motorInput, 1.0f);
}

TEST_F(InputSystemTest, ReverseTakesEffectAtTheNextThrottle) {
  Build();
  Step(2);
  input->Throttle();
  EXPECT_EQ(input->motorInput, 1.0f);
  input->ToggleReversing();
  EXPECT_EQ(input->motorInput, 1.0f) << "the old sign until the next Throttle";
  EXPECT_EQ(indicator->sprite(), input->reverseOnSprite);
  // The sign is chosen when Throttle is called, so a throttle already held keeps its direction
  // until this second call.
  input->Throttle();
  EXPECT_EQ(input->motorInput, -1.0f);
  input->ToggleReversing();
  EXPECT_EQ(indicator->sprite(), input->reverseOffSprite);
  // The call alone does not reach the controller; the step after it hands the brake over.
  input->Brake(true);
  Step();
  EXPECT_TRUE(truck.controller->handBrake);
}

TEST_F(InputSystemTest, KeysDriveOnlyBeforeTheStartFindsTheController) {
  // The controller is linked beforehand because the keys count only in the first frame, before the
  // start turns the input to Mobile at its end.
  Build(true);
  keys().PressKey(engine::KeyCode::S);
  // Pressed and released before the same step, so that frame sees the release that sounds the air
  // brake.
  keys().PressKey(engine::KeyCode::Space);
  keys().ReleaseKey(engine::KeyCode::Space);
  keys().PressKey(engine::KeyCode::R);
  Step();
  EXPECT_TRUE(truck.controller->handBrake) << "pulling Vertical below 0 is the handbrake";
  EXPECT_EQ(truck.controller->throttleInput, 0.0f);
  EXPECT_TRUE(input->reversing);
  EXPECT_EQ(hornSource->clip(), horn->airBrakeClip) << "releasing Space sounds the air brake";
  EXPECT_EQ(input->controllType, InputType::Mobile);

  // If the keys still counted, W in place of S would let go of the handbrake and set a throttle;
  // ten steps leave both as the first frame set them.
  keys().ReleaseKey(engine::KeyCode::S);
  keys().PressKey(engine::KeyCode::W);
  keys().PressKey(engine::KeyCode::R);
  Step(10);
  EXPECT_EQ(truck.controller->throttleInput, 0.0f) << "the keys no longer drive";
  EXPECT_TRUE(truck.controller->handBrake);
  EXPECT_TRUE(input->reversing);
}

TEST_F(InputSystemTest, KeyboardThrottleFollowsTheReverseGear) {
  Build(true);
  input->reversing = true;
  keys().PressKey(engine::KeyCode::W);
  // A single step, as the keys would be ignored in the next. W alone would give 1, and the reverse
  // gear turns it into -1 without touching the handbrake.
  Step();
  EXPECT_EQ(truck.controller->throttleInput, -1.0f);
  EXPECT_FALSE(truck.controller->handBrake);
}

TEST(ControllSelectionTest, StoresTheChoiceAndClosesThePanel) {
  engine::PreferenceStore store;
  // This test does not use the fixture, so it binds a store of its own before anything is saved.
  engine::PlayerPrefs::Bind(&store);
  engine::Engine world;
  engine::GameObject& panel = world.activeScene().CreateGameObject("Panel");
  auto& selection = panel.AddComponent<ControllSelection>();
  // 3 is the tilt scheme in the table of stored control types above.
  selection.SelectControl(3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ControlType"), 3);
  selection.SetFalse(panel);
  EXPECT_FALSE(panel.activeSelf());
  // The store is a local variable, so it is unbound before it is destroyed; otherwise PlayerPrefs
  // would keep a pointer to a dead object.
  engine::PlayerPrefs::Bind(nullptr);
}

}  // namespace
}  // namespace driving_tests
