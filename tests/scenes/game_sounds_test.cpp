/*
 * Covers the game's sounds as raw samples and as playback. The sample tests measure the shared
 * clips from GetGameSounds with Peak and step no frames. The playback tests work in a small test
 * world, in each playable scene and in the loaded day scene: they click a control, show a screen
 * or run the bus, then read the state of an AudioSource. Clips are compared by shared pointer, so
 * a source must hold the very clip object that GetGameSounds returns. Tests that stop the time
 * scale set it back to one, because it is changed through a static call.
 */
#include "scenes/game_sounds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/headless_session.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/runtime.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/game_sound_synth.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"
#include "tests/scenes/day_scene_fixture.hpp"
#include "tests/support/test_world.hpp"
#include "ui/ui_controller.hpp"

namespace {

using busdrive::scenes::GetGameSounds;
using busdrive::scenes::synth::kSynthRate;

// Largest absolute sample in the half-open range from `from` to `to`; an empty range gives 0.
// Indices are not checked, so `to` must not exceed samples.size().
float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  float peak = 0.0f;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

TEST(GameSounds, EveryOneShotSoundsInRangeAndStartsAndEndsSilent) {
  const auto& sounds = GetGameSounds();
  // The bounds are in the unit of the clip's length(). The click's upper bound of 0.1 also
  // supports the interface test below, which expects a click to be over after StepSeconds(0.2f).
  const struct {
    std::shared_ptr<engine::AudioClip> clip;
    float shortest;
    float longest;
  } cases[] = {
      {sounds.click, 0.01f, 0.1f}, {sounds.success, 0.5f, 2.0f},  {sounds.failure, 0.5f, 2.0f},
      {sounds.alarm, 0.5f, 2.0f},  {sounds.purchase, 0.2f, 1.0f}, {sounds.refused, 0.2f, 1.0f},
      {sounds.box, 0.2f, 1.0f},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.clip->name());
    const std::vector<float>& samples = test.clip->samples();
    // Must stop the test: an empty vector has no front(), and size() - 3 below would wrap round to
    // a huge index.
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(test.clip->frequency(), kSynthRate);
    EXPECT_GE(test.clip->length(), test.shortest);
    EXPECT_LE(test.clip->length(), test.longest);
    EXPECT_GT(Peak(samples, 0, samples.size()), 0.2f) << "audible";
    EXPECT_LE(Peak(samples, 0, samples.size()), 1.0f);
    // No click at either end (and the alarm loops without one).
    EXPECT_LT(std::abs(samples.front()), 0.01f);
    EXPECT_LT(Peak(samples, samples.size() - 3, samples.size()), 0.05f);
  }
  // Two separate calls must give equal results, so the synthesis may not depend on an unseeded
  // random source or on state left by an earlier call.
  EXPECT_EQ(busdrive::scenes::synth::Success(), busdrive::scenes::synth::Success()) << "the same";
}

TEST(GameSounds, TheAmbienceIsQuietAndLoopsWithoutAJump) {
  const std::vector<float>& samples = GetGameSounds().ambience->samples();
  // Fatal because front() and back() below need samples to read.
  ASSERT_GE(samples.size(), static_cast<std::size_t>(2 * kSynthRate));
  EXPECT_GT(Peak(samples, 0, samples.size()), 0.05f) << "audible";
  EXPECT_LE(Peak(samples, 0, samples.size()), 0.3f) << "under the engines";
  // The largest step from one sample to the next, and the step round the loop.
  float step = 0.0f;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    step = std::max(step, std::abs(samples[i] - samples[i - 1]));
  }
  // The seam is judged against the clip's own steepest step, not a fixed limit. If neighbouring
  // samples differ by up to 0.02, the wrap from the last sample to the first may also differ by
  // 0.02 and stands out no more than the rest.
  EXPECT_LE(std::abs(samples.front() - samples.back()), step);
}

// Builds the interface sounds before each test body runs. The controls are added afterwards, so
// the sounds must also hear clicks on controls that did not exist when they were built.
class InterfaceSoundsTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    sounds = busdrive::scenes::BuildInterfaceSounds(scene()).GetComponent<engine::AudioSource>();
  }
  template <class Control>
  Control& Add(const char* name) {
    return Create(name).AddComponent<Control>();
  }

  // Not owned: the object belongs to the scene. DestroyedClickSoundsHearNoMoreClicks destroys it
  // and must not use this pointer afterwards.
  engine::AudioSource* sounds = nullptr;
};

TEST_F(InterfaceSoundsTest, EveryClickThatCountsClicksInAPausedGameToo) {
  auto& button = Add<engine::Button>("Button");
  auto& toggle = Add<engine::Toggle>("Toggle");
  auto& list = Add<engine::Dropdown>("List");
  Step(1);
  engine::Time::SetTimeScale(0.0f);
  engine::Selectable* controls[] = {&button, &toggle, &list};
  for (engine::Selectable* control : controls) {
    SCOPED_TRACE(control->name());
    // Selectable does not itself offer the click interface here, so the pointer is cast across to
    // it; each control in the list has to implement IPointerClickHandler.
    dynamic_cast<engine::IPointerClickHandler*>(control)->OnPointerClick({});
    ASSERT_TRUE(sounds->isPlaying());
    const auto voices = sounds->voices();
    // One voice means that one click sounds once. Each pass ends with the source silent, so no
    // voice is left over from the previous control.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, GetGameSounds().click);
    StepSeconds(0.2f);
    EXPECT_FALSE(sounds->isPlaying()) << "over on the real clock";
  }
  engine::Time::SetTimeScale(1.0f);

  // The loop left the source silent, so only this click could make isPlaying() true again.
  button.SetInteractable(false);
  button.OnPointerClick({});
  EXPECT_FALSE(sounds->isPlaying()) << "a click that does not count is silent";
}

// The sound is attached while the screen is inactive, so attaching it plays nothing. The checks
// directly after SetActive have no frame in between, so starting and stopping must happen within
// that call.
TEST_F(InterfaceSoundsTest, AScreenSoundsEachTimeItIsShown) {
  engine::GameObject& screen = Create("Screen");
  screen.SetActive(false);
  busdrive::scenes::AddShowSound(screen, GetGameSounds().success);
  auto& source = *screen.GetComponent<engine::AudioSource>();
  Step(1);
  EXPECT_FALSE(source.isPlaying());
  engine::Time::SetTimeScale(0.0f);  // result screens stop game time
  screen.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  StepSeconds(0.5f);
  EXPECT_NEAR(source.time(), 0.5f, 0.03f);
  screen.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  screen.SetActive(true);
  EXPECT_NEAR(source.time(), 0.0f, 1e-6f) << "from the start again";
  engine::Time::SetTimeScale(1.0f);
}

// Has no expectation of its own: it passes when the click and the next frame run through without
// reaching the destroyed object. DestroyImmediate is used so that the sounds are gone before the
// click.
TEST_F(InterfaceSoundsTest, DestroyedClickSoundsHearNoMoreClicks) {
  auto& button = Add<engine::Button>("Button");
  Step(1);
  engine.DestroyImmediate(sounds->gameObject());
  button.OnPointerClick({});  // reaches nobody
  Step(1);
}

TEST(GameSoundsScenes, EveryPlayableSceneClicks) {
  for (const char* name : {busdrive::scenes::kGirisSceneName, busdrive::scenes::kGarageSceneName,
                           busdrive::scenes::kDaySceneName, busdrive::scenes::kDriftSceneName}) {
    SCOPED_TRACE(name);
    const engine::QuietConsole quiet;
    // A new session for each name keeps the ClickSound of one scene from being found while the
    // next is checked.
    busdrive::HeadlessSession session;
    engine::Engine& engine = session.engine();
    busdrive::scenes::RegisterGirisScene(engine);
    busdrive::scenes::RegisterGarageScene(engine);
    busdrive::scenes::RegisterDayScene(engine);
    busdrive::scenes::RegisterDriftScene(engine);
    engine.LoadScene(name);
    engine.Tick(busdrive::HeadlessSession::kFrameSeconds);
    const auto* click = engine.FindObjectOfType<busdrive::scenes::ClickSound>();
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->clip, GetGameSounds().click);
  }
}

using DaySceneSoundsTest = scene_tests::DaySceneTest;

TEST_F(DaySceneSoundsTest, ResultScreensSoundTheirResult) {
  // A fatal assertion inside Load returns only from Load; the wrapper makes it end this test as
  // well.
  ASSERT_NO_FATAL_FAILURE(Load());
  auto& hub = *Korvane::UI::UIController::Instance();
  // Each case holds a pointer to the UIController member that shows or hides one screen, so a
  // single loop can drive both. `screen` refers to the hub's own field and is not a copy.
  const struct {
    const char* name;
    void (Korvane::UI::UIController::*show)(bool);
    const engine::Ref<engine::GameObject>& screen;
    std::shared_ptr<engine::AudioClip> clip;
  } cases[] = {
      {"success", &Korvane::UI::UIController::ShowFinishSuccess, hub.finishSuccess,
       GetGameSounds().success},
      {"failure", &Korvane::UI::UIController::ShowFinishFailed, hub.finishFailed,
       GetGameSounds().failure},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    (hub.*test.show)(true);
    engine().Tick(kFrame);
    const auto* source = test.screen->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), test.clip);
    (hub.*test.show)(false);
  }
}

TEST_F(DaySceneSoundsTest, TheBusEngineSoundsWhileItRunsAndRisesWithTheRevolutions) {
  ASSERT_NO_FATAL_FAILURE(Load());
  engine::CarController* bus = engine::CarController::currentPlayerVehicle();
  ASSERT_NE(bus, nullptr);
  bus->StartEngine(true);
  engine().Tick(kFrame);
  const auto* sound = bus->GetComponent<engine::AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sound->loop());
  ASSERT_FALSE(sound->clip()->samples().empty());
  // The pitch just after starting is the baseline, so the test asks for a rise under throttle and
  // not for a particular pitch.
  const float idle = sound->pitch();

  bus->SetCanControl(true);
  bus->SetThrottle(1.0f);
  for (int i = 0; i < 100; ++i) engine().Tick(kFrame);
  EXPECT_GT(sound->pitch(), idle);

  bus->KillEngine();
  engine().Tick(kFrame);
  EXPECT_FALSE(sound->isPlaying());
}

// Taps the button's rectangle instead of calling OnPointerClick, so the way from a screen position
// to the button is covered along with the sound.
TEST_F(DaySceneSoundsTest, AButtonTappedOnTheScreenClicks) {
  ASSERT_NO_FATAL_FAILURE(Load());
  engine::GameObject* pause = engine::GameObject::Find("Pause Button");
  ASSERT_NE(pause, nullptr);
  engine::GameObject* sounds = engine::GameObject::Find("Interface Sounds");
  ASSERT_NE(sounds, nullptr);
  Tap(*pause->GetComponent<engine::RectTransform>());
  const auto voices = sounds->GetComponent<engine::AudioSource>()->voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].clip, GetGameSounds().click);
}

}  // namespace
