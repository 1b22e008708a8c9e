/*
 * Presses simulated keys in the drift scene and reads the truck's input values after some frames.
 * LoadWithKeys() stores the control type, loads the scene and adds the key component; each test
 * then changes the input and steps the engine before it checks a value, because a key takes effect
 * only when frames run.
 */
#include <gtest/gtest.h>

#include "app/truck_key_controls.hpp"
#include "driving/camera_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_scene.hpp"
#include "tests/scenes/drift_scene_fixture.hpp"

namespace scene_tests {
namespace {

using engine::KeyCode;

/// The drift scene with the window's truck keys.
class DriftKeysTest : public DriftSceneTest {
 protected:
  // The control type is stored before the scene loads, so that it is in place when the scene
  // starts. A fatal failure in here returns from this function alone, which is why callers wrap
  // the call in ASSERT_NO_FATAL_FAILURE too.
  void LoadWithKeys(int controlType) {
    engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::ControlType), controlType);
    ASSERT_NO_FATAL_FAILURE(Load());
    Step();
    engine::GameObject& keys = engine().activeScene().CreateGameObject("Keys");
    keys.AddComponent<busdrive::TruckKeyControls>();
    // Keeps the key object when another scene load clears the active scene; the reload test
    // presses W on this same object.
    engine().DontDestroyOnLoad(keys);
  }
  engine::InputState& input() { return engine().System<engine::InputState>(); }
};

TEST_F(DriftKeysTest, KeysCallTheOnScreenOperations) {
  ASSERT_NO_FATAL_FAILURE(LoadWithKeys(1));
  input().PressKey(KeyCode::W);
  StepSeconds(1.0f);
  EXPECT_EQ(Input().motorInput, 1.0f) << "Throttle while held";
  input().ReleaseKey(KeyCode::W);
  StepSeconds(1.0f);
  EXPECT_EQ(Input().motorInput, 0.0f) << "ThrottleRelease";

  input().PressKey(KeyCode::D);
  StepSeconds(1.0f);
  EXPECT_GT(Input().steerInput, 0.8f) << "Steer(true) every frame";
  input().ReleaseKey(KeyCode::D);
  StepSeconds(0.5f);
  EXPECT_EQ(Input().steerInput, 0.0f) << "SteerRelease";

  input().PressKey(KeyCode::Space);
  Step();
  EXPECT_TRUE(Input().handBrake);
  input().ReleaseKey(KeyCode::Space);
  Step();
  EXPECT_FALSE(Input().handBrake);

  input().PressKey(KeyCode::R);
  Step();
  EXPECT_TRUE(Input().reversing);
  EXPECT_EQ(Input().reverseImage->sprite(), Input().reverseOnSprite);
  input().ReleaseKey(KeyCode::R);
  input().PressKey(KeyCode::C);
  Step();
  EXPECT_EQ(Input().camManager->CameraID, 1);
}

TEST_F(DriftKeysTest, KeysFindTheTruckOfAReloadedScene) {
  ASSERT_NO_FATAL_FAILURE(LoadWithKeys(1));
  engine().LoadScene(busdrive::scenes::kDriftSceneName);
  input().PressKey(KeyCode::W);
  StepSeconds(0.5f);
  EXPECT_EQ(Input().motorInput, 1.0f);
}

// An axis value of -1 gives an acceleration x of only about -0.1, yet the steering must still get
// below -0.99. The test allows 8 seconds for that, against one second for the steering key.
TEST_F(DriftKeysTest, TheStickTiltsInTheTiltScheme) {
  ASSERT_NO_FATAL_FAILURE(LoadWithKeys(3));
  input().SetAxis("Horizontal", -1.0f);
  StepSeconds(8.0f);
  EXPECT_NEAR(engine::Input::acceleration().x, -0.1f, 1e-6f);
  EXPECT_LT(Input().steerInput, -0.99f);
}

}  // namespace
}  // namespace scene_tests
