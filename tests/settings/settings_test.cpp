/*
 * Runs the settings panel and its loader on a preference store of the test's own. Stored values
 * reach the switches, lists and effects while the scene starts, so a test sets them before
 * BuildScene. Later it changes a control and calls the panel's handler by hand. Switches are
 * stored as 3 for on and 0 for off at the end of the frame, so they need a Step before the store
 * is read; the lists store at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <fmt/format.h>

#include <iterator>

#include "driving/smooth_follow.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/app/screen.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_effects.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/selectable.hpp"
#include "settings/settings.hpp"
#include "tests/support/bus_level_fixture.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Bloom;
using engine::SunShafts;

/// A main camera with both effects, the scene's loader with a looping
/// ambient source, and the panel with its switches and lists.
class SettingsTest : public testing_support::TestWorld {
 protected:
  // The console switch is static and outlives the fixture, so the destructor turns it on again for
  // later tests.
  SettingsTest() { engine::Debug::SetConsoleEnabled(false); }
  ~SettingsTest() override { engine::Debug::SetConsoleEnabled(true); }

  void BuildScene() {
    // The loader and the panel get their references inside this one build, before the Step below
    // runs a frame that uses them.
    engine.Build([&] {
      engine::GameObject& cameraObject = Create("Main Camera");
      cameraObject.SetTag("MainCamera");
      cameraObject.AddComponent<engine::Camera>();
      shafts = &cameraObject.AddComponent<SunShafts>();
      bloom = &cameraObject.AddComponent<Bloom>();

      engine::GameObject& loaderObject = Create("Settings Loader");
      loader = &loaderObject.AddComponent<SettingsLoader>();
      auto& ambient = loaderObject.AddComponent<engine::AudioSource>();
      ambient.SetClip(std::make_shared<engine::AudioClip>("Ambient", 10.0f));
      ambient.SetLoop(true);
      loader->AmbiantSound = &ambient;

      panel = &Create("Settings Panel").AddComponent<Settings>();
      panel->AmbientSound = &Create("Ambient Switch").AddComponent<engine::Toggle>();
      panel->Shaft = &Create("Shaft Switch").AddComponent<engine::Toggle>();
      panel->amplifyColor = &Create("Bloom Switch").AddComponent<engine::Toggle>();
      panel->qualityDrop = &Create("Quality List").AddComponent<engine::Dropdown>();
      panel->qualityDrop->AddOptions({"Low", "Medium", "High"});
      panel->resolutionDrop = &Create("Resolution List").AddComponent<engine::Dropdown>();
      panel->resolutionDrop->AddOptions({"900 x 506", "1280 x 720", "1920 x 1080"});
    });
    Step();
  }
  // Gives -1 for a missing key, a value that neither a switch nor a list stores, so "not stored"
  // differs from "stored as off".
  int Stored(const char* key) { return store.GetInt(key, -1); }

  engine::LogCapture log;
  engine::PreferenceStore store;
  // Makes the static PlayerPrefs calls use this store. It refers to the store and so must stay
  // declared after it, to be destroyed first.
  engine::PlayerPrefsBinding binding{store};
  engine::Ref<SunShafts> shafts;
  engine::Ref<Bloom> bloom;
  engine::Ref<SettingsLoader> loader;
  engine::Ref<Settings> panel;
};

TEST_F(SettingsTest, AFreshInstallShowsAmbientSoundOnAndBothEffectsOff) {
  // Only the ambient key is written; the keys of the effects and the lists stay absent, which
  // reads as off and as the first entry.
  store.SetInt("AmbientSound", 3);
  BuildScene();
  EXPECT_TRUE(panel->AmbientSound->isOn());
  EXPECT_FALSE(panel->Shaft->isOn());
  EXPECT_FALSE(panel->amplifyColor->isOn());
  EXPECT_FALSE(shafts->enabled());
  EXPECT_FALSE(bloom->enabled());
  EXPECT_EQ(panel->qualityDrop->value(), 0);
  EXPECT_EQ(panel->resolutionDrop->value(), 0);
}

struct SwitchCase {
  int stored;
  bool on;
};

// SettingsTest is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class StoredSwitchTest : public SettingsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(StoredSwitchTest, OnlyThreeReadsAsOn) {
  for (const char* key : {"AmbientSound", "Shaft", "amplifyColor"})
    store.SetInt(key, GetParam().stored);
  BuildScene();
  EXPECT_EQ(panel->AmbientSound->isOn(), GetParam().on);
  EXPECT_EQ(panel->Shaft->isOn(), GetParam().on);
  EXPECT_EQ(panel->amplifyColor->isOn(), GetParam().on);
  EXPECT_EQ(shafts->enabled(), GetParam().on);
  EXPECT_EQ(bloom->enabled(), GetParam().on);
}

// 1 and -3 are there to catch a reading that takes any non-zero value, or the size without the
// sign, as on.
INSTANTIATE_TEST_SUITE_P(Values, StoredSwitchTest,
                         ::testing::Values(SwitchCase{3, true}, SwitchCase{0, false},
                                           SwitchCase{1, false}, SwitchCase{-3, false}),
                         [](const auto& info) {
                           // A test name may not contain a minus sign, so the value is shifted: -3
                           // becomes Stored0, 0 becomes Stored3, 1 becomes Stored4 and 3 becomes
                           // Stored6.
                           return "Stored" + std::to_string(info.param.stored + 3);
                         });

TEST_F(SettingsTest, SwitchingBloomOnStoresItAtTheFramesEndAndLeavesTheShaftsToTheirKey) {
  store.SetInt("Shaft", 3);
  BuildScene();
  // The handler takes no argument and goes by the state of the switch, so the switch has to be set
  // first.
  panel->amplifyColor->SetIsOn(true);
  panel->Set_AmplifyColor();
  EXPECT_EQ(Stored("amplifyColor"), -1) << "stored only at the end of the frame";
  Step();
  EXPECT_EQ(Stored("amplifyColor"), 3);
  EXPECT_TRUE(bloom->enabled());
  EXPECT_TRUE(shafts->enabled());

  // The other way round: switching the shafts off must leave the bloom on.
  panel->Shaft->SetIsOn(false);
  panel->Set_Shaft();
  Step();
  EXPECT_EQ(Stored("Shaft"), 0);
  EXPECT_FALSE(shafts->enabled());
  EXPECT_TRUE(bloom->enabled());
}

TEST_F(SettingsTest, TheAmbientSwitchStartsAndStopsTheScenesSound) {
  BuildScene();
  panel->AmbientSound->SetIsOn(true);
  panel->Set_AmbientSound();
  Step();
  EXPECT_EQ(Stored("AmbientSound"), 3);
  EXPECT_TRUE(loader->AmbiantSound->isPlaying());
  panel->AmbientSound->SetIsOn(false);
  panel->Set_AmbientSound();
  Step();
  EXPECT_EQ(Stored("AmbientSound"), 0);
  EXPECT_FALSE(loader->AmbiantSound->isPlaying());
}

TEST_F(SettingsTest, TheQualityListStoresItsChoiceAndTheDirectChoicesStoreNothing) {
  BuildScene();
  panel->qualityDrop->SetValue(1);
  panel->SetQualityLevel();
  // No Step is needed before this, unlike with the switches.
  EXPECT_EQ(Stored("Quality"), 1);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);

  const struct {
    // The order matters: the level stands at 1, so going through 0, 2 and 1 makes every call
    // change it, and a handler that did nothing would be noticed.
    void (Settings::*choice)();
    int level;
  } direct[] = {{&Settings::dusuk, 0}, {&Settings::yuksek, 2}, {&Settings::orta, 1}};
  for (const auto& [choice, level] : direct) {
    ((*panel).*choice)();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), level);
    EXPECT_EQ(Stored("Quality"), 1);
  }
}

// The list stores the height of its screen mode, the value the chase camera
// acts on, and shows the entry of a stored height; the screen is left alone.
TEST_F(SettingsTest, TheResolutionListStoresTheHeightOfItsScreenMode) {
  BuildScene();
  const int width = engine::Screen::width();
  // The list opens at 0, so this order makes each pass pick an entry other than the one shown.
  for (const int index : {2, 0, 1}) {
    SCOPED_TRACE(index);
    panel->resolutionDrop->SetValue(index);
    panel->SetResolution();
    EXPECT_EQ(Stored("Resolution"), kResolutionChoices[index].height);
    EXPECT_EQ(engine::Screen::width(), width);
  }
  // The loop left the list at entry 1, so the 2 expected below can come only from Start finding
  // 1080 among the heights.
  store.SetInt("Resolution", 1080);
  panel->Start();
  EXPECT_EQ(panel->resolutionDrop->value(), 2);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 0u);
}

// What the panel stores is what the chase camera turns into a screen mode:
// each entry's label names the size the screen gets.
TEST_F(SettingsTest, EveryResolutionChoiceIsAModeOfTheChaseCamera) {
  BuildScene();
  for (int index = 0; index < static_cast<int>(std::size(kResolutionChoices)); ++index) {
    const ResolutionChoice& choice = kResolutionChoices[index];
    SCOPED_TRACE(choice.label);
    panel->resolutionDrop->SetValue(index);
    panel->SetResolution();
    // A windowed size that no choice has, so the size and the full screen seen below must come
    // from the chase camera.
    engine::Screen::SetResolution(640, 480, false);
    store.SetInt("Loaded", 3);  // so that the camera's start does not reload the scene
    engine::GameObject& chase = Create("Chase Camera");
    chase.AddComponent<engine::Camera>();
    chase.AddComponent<SmoothFollow>();
    Step(2);
    EXPECT_EQ(fmt::format("{} x {}", engine::Screen::width(), engine::Screen::height()),
              choice.label);
    EXPECT_TRUE(engine::Screen::fullScreen());
    // Removed at once, so that the next pass is not served by this pass's camera as well.
    engine::DestroyImmediate(chase);
  }
}

TEST_F(SettingsTest, AStoredChoiceOutsideItsListShowsTheFirstWithAWarning) {
  // Three entries allow 0 to 2. The resolution below fails differently: 2 would be a valid index,
  // but it is compared with heights and matches none.
  store.SetInt("Quality", 7);
  store.SetInt("Resolution", 2);  // an index, as earlier builds stored it
  BuildScene();
  EXPECT_EQ(panel->qualityDrop->value(), 0);
  EXPECT_EQ(panel->resolutionDrop->value(), 0);
  EXPECT_TRUE(log.Contains("Stored Quality 7 is outside the 3 choices; showing the first"));
  EXPECT_TRUE(
      log.Contains("Stored Resolution 2 is none of the 3 choices' heights; showing the first"));
  EXPECT_EQ(Stored("Quality"), 7) << "the stored value is kept";
}

TEST_F(SettingsTest, ACameraWithoutTheEffectsStillStoresTheSwitch) {
  BuildScene();
  // Only the bloom goes, so the handler has no effect left to switch and must still store the 3.
  engine::DestroyImmediate(*bloom);
  panel->amplifyColor->SetIsOn(true);
  panel->Set_AmplifyColor();
  Step();
  EXPECT_EQ(Stored("amplifyColor"), 3);
}

}  // namespace
