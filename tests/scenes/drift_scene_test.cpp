/*
 * Loads the drift scene under different stored settings and checks what is built and how it
 * answers touches, mouse and buttons. Input tests place a pointer on a control's screen position,
 * run frames, and read the result from the truck or its input component. That way the whole path
 * from pointer to vehicle is covered, while menu buttons are clicked through their handlers
 * directly. The last two tests register and load the scene themselves, because Load would suppress
 * the first-entry reload and demands a truck.
 */
#include <gtest/gtest.h>

#include "driving/camera_manager.hpp"
#include "driving/smooth_follow.hpp"
#include "driving/steering_wheel.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_hud.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/hold_button.hpp"
#include "tests/scenes/drift_scene_fixture.hpp"

namespace scene_tests {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;
using engine::GameObject;

// The check is non-fatal because a fatal gtest assertion can only be used in a function that
// returns void.
GameObject& Named(const char* name) {
  GameObject* found = engine::GameObject::Find(name);
  EXPECT_NE(found, nullptr) << name;
  return *found;
}

engine::Vector2 Middle(const char* name) {
  auto* rect = engine::GameObject::Find(name)->GetComponent<engine::RectTransform>();
  const auto corners = rect->GetWorldCorners();
  // Corners 0 and 2 are diagonally opposite, so their average is the centre: (100, 50) and (300,
  // 150) give (200, 100).
  const engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
  return {middle.x, middle.y};
}

TEST_F(DriftSceneTest, TheStoredTruckStandsWhereTheLevelPutsIt) {
  // Only vehicles 0 to 3 exist. The stored 9 falls back to 3 and so must show the same name as the
  // case before it.
  for (const auto& [truck, name] :
       {std::pair{0, "Hauler Truck"}, {3, "Road King Truck"}, {9, "Road King Truck"}}) {
    SCOPED_TRACE(truck);
    ASSERT_NO_FATAL_FAILURE(Load(truck));
    GameObject& player = *engine::GameObject::FindWithTag("Player");
    EXPECT_EQ(player.name(), name);
    const auto yard = busdrive::scenes::LoadBuiltInDriftScene().data;
    const auto& spawn = yard->levels.front().spawn;
    EXPECT_NEAR(player.transform().position().x, spawn.position.x, 0.01f);
    // The spawn point is a ground position, so its y is compared with world z.
    EXPECT_NEAR(player.transform().position().z, spawn.position.y, 0.01f);
    EXPECT_NE(engine::GameObject::FindWithTag("Front"), nullptr);
    EXPECT_NE(engine::GameObject::FindWithTag("Back"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Parking Bay"), nullptr);
  }
  // The log is not cleared between loads, so the warning from the last case is searched for among
  // everything logged.
  EXPECT_NE(Problems().find("Stored vehicle 9 is outside the 4 available; using 3"),
            std::string::npos);
}

TEST_F(DriftSceneTest, ControlsOfTheStoredScheme) {
  struct Case {
    int stored;
    bool wheel;
    bool arrows;
  };
  // Scheme 0 shows only the wheel, 1 only the arrows and 3 neither. The scheme is stored before
  // each Load so that the newly built scene picks it up.
  for (const Case& c : {Case{0, true, false}, Case{1, false, true}, Case{3, false, false}}) {
    SCOPED_TRACE(c.stored);
    engine::PlayerPrefs::SetInt(std::string(PrefKeys::ControlType), c.stored);
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(engine::GameObject::Find("Steering Wheel Control") != nullptr, c.wheel);
    EXPECT_EQ(engine::GameObject::Find("Arrow Keys") != nullptr, c.arrows);
    EXPECT_NE(engine::GameObject::Find("Gas"), nullptr) << "pedals in every scheme";
  }
}

TEST_F(DriftSceneTest, HoldingTheGasPedalDrives) {
  ASSERT_NO_FATAL_FAILURE(Load());
  Step();
  auto& input = engine().System<engine::InputState>();
  // The touch is never moved or renewed: one press must keep the throttle on for the full three
  // seconds.
  input.BeginTouch(0, Middle("Gas"));
  StepSeconds(3.0f);
  EXPECT_GT(Truck().currentSpeed, 5.0f);
  input.EndTouch(0);
  // Leaves two frames for the release to get from the pedal to the motor input.
  Step(2);
  EXPECT_EQ(Input().motorInput, 0.0f);
}

TEST_F(DriftSceneTest, DraggingTheWheelSteersAndTheReverseButtonFlipsItsIndicator) {
  ASSERT_NO_FATAL_FAILURE(Load());
  Step();
  auto& input = engine().System<engine::InputState>();
  const engine::Vector2 centre = Middle("Steering Wheel Control");
  // Grabs the wheel straight above its centre. The offset matters, since the steering comes from
  // the angle around the centre.
  input.BeginTouch(0, centre + engine::Vector2{0.0f, 150.0f});
  Step();
  input.MoveTouch(0, centre + engine::Vector2{150.0f, 0.0f});
  Step(2);
  // From the top to the right is a quarter turn clockwise, so the steering is 90 / 200 = 0.45.
  EXPECT_NEAR(Truck().steerInput, 90.0f / 200.0f, 0.01f);
  input.EndTouch(0);
  Step();

  // Taken before the press, so the last check can show that the sprite really changed and was not
  // the "on" sprite all along.
  const auto before = Input().reverseImage->sprite();
  input.BeginTouch(1, Middle("Reverse"));
  // A frame runs between press and release so that the button sees them as two separate events.
  Step();
  input.EndTouch(1);
  Step();
  EXPECT_TRUE(Input().reversing);
  EXPECT_EQ(Input().reverseImage->sprite(), Input().reverseOnSprite);
  EXPECT_NE(before, Input().reverseOnSprite);
}

TEST_F(DriftSceneTest, TheMouseTurnsTheWheelAndHoldsThePedals) {
  ASSERT_NO_FATAL_FAILURE(Load());
  Step();
  auto& input = engine().System<engine::InputState>();
  const engine::Vector2 centre = Middle("Steering Wheel Control");
  input.MoveMouse(centre + engine::Vector2{0.0f, 150.0f});
  input.PressMouseButton(0);
  Step();
  input.MoveMouse(centre + engine::Vector2{-150.0f, 0.0f});
  Step(2);
  // The mirror of the touch test: from the top to the left is -90 degrees, giving -0.45.
  EXPECT_NEAR(Truck().steerInput, -90.0f / 200.0f, 0.01f) << "dragged anticlockwise";
  input.ReleaseMouseButton(0);
  Step();

  input.MoveMouse(Middle("Brake"));
  input.PressMouseButton(0);
  // The button stays down over several frames, and the hand brake must still be on at the end and
  // go off only after the release.
  Step(3);
  EXPECT_TRUE(Truck().handBrake);
  input.ReleaseMouseButton(0);
  Step(2);
  EXPECT_FALSE(Truck().handBrake);
}

// The pause menu's backdrop lies over the driving controls: a touch on the
// wheel or a pedal reaches neither until the game resumes.
TEST_F(DriftSceneTest, WhilePausedTheWheelAndPedalsTakeNoTouches) {
  ASSERT_NO_FATAL_FAILURE(Load());
  StepSeconds(2.5f);  // the start fade
  Named("Pause Button").GetComponent<engine::Button>()->OnPointerClick({});
  ASSERT_NE(engine::GameObject::Find(busdrive::scenes::kPauseMenuName), nullptr);
  auto& input = engine().System<engine::InputState>();
  const auto& wheel = *Named("Steering Wheel Control").GetComponent<SteeringWheel>();
  const auto& gas = *Named("Gas").GetComponent<busdrive::scenes::HoldButton>();
  // Both controls are still found by name while paused, so they are covered and not switched off.
  // Real touches are used here because a direct call to the handlers would bypass the backdrop.
  input.BeginTouch(0, Middle("Steering Wheel Control") + engine::Vector2{0.0f, 150.0f});
  input.BeginTouch(1, Middle("Gas"));
  Step(2);
  EXPECT_FALSE(wheel.wheelBeingHeld);
  EXPECT_FALSE(gas.held());
  // Both fingers are lifted before resuming, so the later hold comes from a new touch and not from
  // one left over from the pause.
  input.EndTouch(0);
  input.EndTouch(1);
  Step();

  Named("Resume Button").GetComponent<engine::Button>()->OnPointerClick({});
  input.BeginTouch(1, Middle("Gas"));
  Step(2);
  EXPECT_TRUE(gas.held()) << "within reach again";
  input.EndTouch(1);
  Step();
}

TEST_F(DriftSceneTest, TheCameraButtonCyclesChaseCabAndOrbitCameras) {
  ASSERT_NO_FATAL_FAILURE(Load());
  Step();
  const char* names[] = {"Main Camera", "Cab Camera", "Orbit Camera"};
  // Reads all three cameras each time, so a switch that leaves two on, or none, fails as well as
  // one that picks the wrong camera.
  const auto enabled = [&] {
    std::vector<bool> states;
    for (const char* name : names)
      states.push_back(Named(name).GetComponent<engine::Camera>()->enabled());
    return states;
  };
  EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false}));
  auto& cameras = *engine::GameObject::FindWithTag("Player")->GetComponent<CameraManager>();
  // The third step wraps round from the orbit camera to the chase camera.
  for (const std::vector<bool>& expected :
       {std::vector<bool>{false, true, false}, {false, false, true}, {true, false, false}}) {
    cameras.NextCam();
    EXPECT_EQ(enabled(), expected);
  }
}

TEST_F(DriftSceneTest, ChaseCameraFollowsTheTruck) {
  ASSERT_NO_FATAL_FAILURE(Load());
  StepSeconds(3.0f);
  const auto& follow = *Named("Main Camera").GetComponent<SmoothFollow>();
  const engine::Vector3 truck = Truck().transform().position();
  const engine::Vector3 eye = follow.transform().position();
  // Measured on the ground plane from x and z only, so the camera's height does not count towards
  // the distance.
  EXPECT_NEAR(glm::length(glm::vec2(eye.x - truck.x, eye.z - truck.z)), 10.76f, 0.05f);
  // North is +z, so a smaller z puts the camera behind the truck.
  EXPECT_LT(eye.z, truck.z) << "behind a truck facing north";
}

TEST_F(DriftSceneTest, AFirstEntryReloadsTheSceneOnce) {
  // Load is avoided here: by default it stores the value that prevents the reload under test.
  busdrive::scenes::RegisterDriftScene(engine());
  engine().LoadScene(busdrive::scenes::kDriftSceneName);  // outside a frame: at once
  // A rebuilt scene has a new player with a new instance id, which is how a reload is told from
  // the same scene running on.
  const std::uint64_t first = engine::GameObject::FindWithTag("Player")->instanceId();
  Step();
  EXPECT_NE(engine::GameObject::FindWithTag("Player")->instanceId(), first)
      << "the chase camera's first start reloads the scene";
  // The reload leaves 3 behind, the value Load stores to skip it. The next start finds it, moves
  // it on to 7 and does not reload.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(PrefKeys::Loaded)), 3);
  const std::uint64_t second = engine::GameObject::FindWithTag("Player")->instanceId();
  Step(5);
  EXPECT_EQ(engine::GameObject::FindWithTag("Player")->instanceId(), second) << "only once";
  EXPECT_EQ(engine::PlayerPrefs::GetInt(std::string(PrefKeys::Loaded)), 7);
  EXPECT_EQ(Problems(), "");
}

TEST_F(DriftSceneTest, ABrokenCatalogueBuildsNothing) {
  // Replaces only the catalogue loader. The scene data stays good, so the single fault reported
  // must come from the empty array.
  busdrive::scenes::RegisterDriftScene(
      engine(), {busdrive::scenes::LoadBuiltInDriftScene,
                 [] { return busdrive::scenes::LoadVehicleCatalogue("[]", "broken.json"); }});
  engine().LoadScene(busdrive::scenes::kDriftSceneName);
  // Ticks the engine directly, because Load would fail for want of a truck, which is the expected
  // result here.
  engine().Tick(kFrame);
  EXPECT_EQ(engine::GameObject::FindWithTag("Player"), nullptr);
  EXPECT_NE(Problems().find("broken.json: top level: must be an object, not an empty array"),
            std::string::npos);
  EXPECT_NE(Problems().find("drift was not built: its data has 1 fault"), std::string::npos);
}

}  // namespace
}  // namespace scene_tests
