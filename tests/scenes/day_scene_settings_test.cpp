/*
 * Walks through the pause menu of Day_Scene by taps: pause, open the settings, switch the bloom
 * on, close, resume. Each step is checked by what it changes, namely which panel is visible, the
 * time scale, the camera's bloom component and the stored preference. The steps depend on each
 * other, because each button can be reached only through the screen opened before it.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera_effects.hpp"
#include "platform/ui/selectable.hpp"
#include "settings/settings.hpp"
#include "tests/scenes/day_scene_fixture.hpp"

namespace scene_tests {
namespace {

class DaySceneSettingsTest : public DaySceneTest {
 protected:
  engine::RectTransform& Rect(const char* name) {
    engine::GameObject* object = engine().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<engine::RectTransform>();
  }
  // An object that cannot be found counts as not shown, just like one hidden by itself or by a
  // parent. Checks for a closed panel therefore pass either way.
  static bool Shown(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object != nullptr && object->activeInHierarchy();
  }
};

// Pause, open the settings, switch the bloom on: the main camera's bloom
// is on and the choice stored; resuming lets game time run again.
TEST_F(DaySceneSettingsTest, ThePauseMenuOpensTheSettingsWhoseSwitchesActOnTheMainCamera) {
  ASSERT_NO_FATAL_FAILURE(Load(1));
  engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  auto* bloom = camera->GetComponent<engine::Bloom>();
  ASSERT_NE(bloom, nullptr);
  EXPECT_FALSE(bloom->enabled()) << "off on a fresh save";

  Tap(Rect("Pause Button"));
  ASSERT_TRUE(Shown("Pause Menu"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Tap(Rect("Settings Button"));
  ASSERT_TRUE(Shown("Settings Panel"));
  Tap(Rect("Bloom"));
  // The switch is tapped while game time stands still, so the frame run here must apply it without
  // any game time passing.
  engine().Tick(kFrame);
  EXPECT_TRUE(bloom->enabled());
  // The choice is kept under this key, and switching the bloom on from a fresh save stores 3, not
  // 1.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("amplifyColor"), 3);

  // Searched inside the settings panel because the service panel has a button of the same name,
  // which a search of the whole scene could return.
  engine::Transform* close = engine().Find("Settings Panel")->transform().Find("Close Button");
  ASSERT_NE(close, nullptr);
  Tap(*close->gameObject().GetComponent<engine::RectTransform>());
  EXPECT_FALSE(Shown("Settings Panel"));
  Tap(Rect("Resume Button"));
  EXPECT_FALSE(Shown("Pause Menu"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace scene_tests
