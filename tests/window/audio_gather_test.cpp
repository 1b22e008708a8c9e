/*
 * Tests how the playing audio sources of a scene become the list of voices and the listener pose
 * that the mixer takes. Each test sets sources up, steps the world, and gathers a report, which is
 * either checked field by field or passed through a mixer to hear the result. Playback time
 * advances with the frames, on the game's clock or on one that ignores the time scale, so expected
 * positions are counted in frames.
 */
#include "platform/window/audio_gather.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Vector3;

// Clips and mixer share this rate, so at pitch 1 one output sample takes one clip sample.
constexpr int kRate = 1000;

class AudioGatherTest : public testing_support::TestWorld {
 protected:
  AudioSource& Source(const char* name, Vector3 place = Vector3{0.0f}) {
    engine::GameObject& object = Create(name);
    object.transform().SetPosition(place);
    auto& source = object.AddComponent<AudioSource>();
    // Nothing sounds until a test calls Play, so the number of voices follows from the test alone.
    source.SetPlayOnAwake(false);
    source.SetClip(tone);
    return source;
  }
  /// The left channel of `frames` frames mixed from what sounds now.
  std::vector<float> Hear(engine::AudioMixer& mixer, int frames) {
    // Takes a fresh report before mixing. The mixer belongs to the caller and keeps its voices
    // from one call to the next.
    const engine::AudioMix sounds = engine::GatherSounds(engine);
    mixer.Take(sounds);
    std::vector<float> stereo(static_cast<std::size_t>(frames) * 2);
    mixer.Mix(stereo);
    std::vector<float> left;
    // Samples alternate left and right, so each even index belongs to the left ear.
    for (std::size_t i = 0; i < stereo.size(); i += 2) left.push_back(stereo[i]);
    return left;
  }

  std::shared_ptr<AudioClip> tone =
      std::make_shared<AudioClip>("tone", std::vector<float>(2 * kRate, 0.5f), kRate);
};

TEST_F(AudioGatherTest, ReportsEverySoundOfThePlayingSources) {
  AudioSource& engineSound = Source("engine", {1.0f, 2.0f, 3.0f});
  engineSound.SetLoop(true);
  engineSound.SetPitch(1.5f);
  engineSound.SetVolume(0.8f);
  engineSound.SetSpatialBlend(1.0f);
  engineSound.SetMinDistance(3.0f);
  engineSound.Play();
  auto shift = std::make_shared<AudioClip>("shift", std::vector<float>(kRate, 0.2f), kRate);
  engineSound.PlayOneShot(shift, 0.5f);
  Source("silent");  // never played
  AudioSource& muted = Source("muted");
  muted.SetMute(true);
  muted.Play();
  Step(10);

  const engine::AudioMix sounds = engine::GatherSounds(engine);
  // The loop, its one-shot and the muted source. The source that never played gives no voice.
  ASSERT_EQ(sounds.voices.size(), 3u);
  const engine::MixVoice& loop = sounds.voices[0];
  EXPECT_EQ(loop.clip.get(), tone.get());
  // Ten frames at pitch 1.5 move the place in the clip by fifteen frames' time.
  EXPECT_NEAR(loop.position, 10 * kFrame * 1.5f, 1e-4);
  EXPECT_FLOAT_EQ(loop.rate, 1.5f);
  EXPECT_TRUE(loop.loop);
  EXPECT_FLOAT_EQ(loop.volume, 0.8f);
  EXPECT_FLOAT_EQ(loop.spatialBlend, 1.0f);
  EXPECT_EQ(loop.place, Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_FLOAT_EQ(loop.minDistance, 3.0f);
  const engine::MixVoice& oneShot = sounds.voices[1];
  EXPECT_EQ(oneShot.clip.get(), shift.get());
  EXPECT_FALSE(oneShot.loop);
  // The source's volume times the one-shot's own: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(oneShot.volume, 0.4f);
  EXPECT_NE(oneShot.id, loop.id);
  EXPECT_FLOAT_EQ(sounds.voices[2].volume, 0.0f);  // muted plays on, unheard

  // A new Play is a new sound, which the mixer starts from its beginning.
  const std::uint64_t before = loop.id;
  engineSound.Play();
  EXPECT_NE(engine::GatherSounds(engine).voices[0].id, before);
}

TEST_F(AudioGatherTest, TimeScaleZeroHoldsGameSoundsButNotTheInterface) {
  AudioSource& game = Source("game");
  AudioSource& click = Source("click");
  click.SetIgnoresTimeScale(true);
  click.SetVolume(0.25f);
  game.Play();
  click.Play();
  engine::AudioMixer mixer(kRate);
  Step(5);
  // The game sound gives 0.5 and the click 0.5 * 0.25 = 0.125, so both together are heard as
  // 0.625.
  EXPECT_FLOAT_EQ(Hear(mixer, 10)[0], 0.5f + 0.125f);

  engine::Time::SetTimeScale(0.0f);
  Step(5);
  const float held = game.time();
  const engine::AudioMix sounds = engine::GatherSounds(engine);
  ASSERT_EQ(sounds.voices.size(), 2u);
  // A held sound stays in the report at rate 0 instead of leaving it, so it keeps its voice and
  // its place.
  EXPECT_EQ(sounds.voices[0].rate, 0.0f);
  EXPECT_EQ(sounds.voices[1].rate, 1.0f);
  // The click has run through both stretches of five frames, the second at time scale 0.
  EXPECT_NEAR(sounds.voices[1].position, 10 * kFrame, 1e-4);
  for (const float sample : Hear(mixer, 100)) ASSERT_FLOAT_EQ(sample, 0.125f) << "the click only";

  Step(5);
  EXPECT_EQ(game.time(), held);
  engine::Time::SetTimeScale(1.0f);
  Step(1);
  // Only the one frame after time resumes counts; the ten held frames are not caught up.
  EXPECT_NEAR(game.time(), held + kFrame, 1e-5f);
  EXPECT_FLOAT_EQ(Hear(mixer, 10)[0], 0.5f + 0.125f);
}

TEST_F(AudioGatherTest, APausedOrDisabledSourceSoundsNothing) {
  AudioSource& paused = Source("paused");
  paused.Play();
  paused.Pause();
  AudioSource& disabled = Source("disabled");
  disabled.Play();
  disabled.SetEnabled(false);
  Step(1);
  EXPECT_TRUE(engine::GatherSounds(engine).voices.empty());
}

TEST_F(AudioGatherTest, ASourceEnabledAgainIsReportedOnceAndADestroyedOneNever) {
  AudioSource& flicker = Source("flicker");
  // Overrides the helper's setting, so that enabling the source starts it without a call to Play.
  flicker.SetPlayOnAwake(true);
  AudioSource& gone = Source("gone");
  gone.Play();
  flicker.SetEnabled(false);
  flicker.SetEnabled(true);  // plays again on enabling
  // A second round, this time through the game object. Neither way may enter the source twice, or
  // its sound would be reported double.
  flicker.gameObject().SetActive(false);
  flicker.gameObject().SetActive(true);
  engine.DestroyImmediate(gone);
  Step(1);
  const engine::AudioMix sounds = engine::GatherSounds(engine);
  ASSERT_EQ(sounds.voices.size(), 1u);
  EXPECT_EQ(sounds.voices[0].clip.get(), tone.get());
}

TEST_F(AudioGatherTest, TheListenerIsTheListenerComponentElseTheMainCamera) {
  // With neither a listener nor a camera, the pose falls back to the origin.
  EXPECT_EQ(engine::GatherSounds(engine).listener.position, Vector3(0.0f));

  engine::GameObject& camera = Create("Main Camera");
  camera.SetTag(engine::Camera::kMainCameraTag);
  camera.AddComponent<engine::Camera>();
  camera.transform().SetPositionAndRotation({0.0f, 5.0f, -10.0f},
                                            engine::LookRotation({-1.0f, 0.0f, 0.0f}));
  engine::ListenerPose pose = engine::GatherSounds(engine).listener;
  EXPECT_EQ(pose.position, Vector3(0.0f, 5.0f, -10.0f));
  EXPECT_NEAR(pose.right.z, 1.0f, 1e-5f);  // looking along -x, the right ear points to +z

  engine::GameObject& ears = Create("Ears");
  ears.transform().SetPosition({7.0f, 0.0f, 0.0f});
  auto& listener = ears.AddComponent<engine::AudioListener>();
  // The camera is still there, so this shows that the listener component takes precedence.
  // Unrotated, its right ear points along +x.
  pose = engine::GatherSounds(engine).listener;
  EXPECT_EQ(pose.position, Vector3(7.0f, 0.0f, 0.0f));
  EXPECT_NEAR(pose.right.x, 1.0f, 1e-5f);

  // A disabled listener no longer counts, and the main camera takes over again.
  listener.SetEnabled(false);
  EXPECT_EQ(engine::GatherSounds(engine).listener.position, Vector3(0.0f, 5.0f, -10.0f));
}

TEST_F(AudioGatherTest, SwitchingTheClockKeepsThePlace) {
  AudioSource& source = Source("source");
  source.Play();
  Step(10);
  engine::Time::SetTimeScale(0.0f);
  Step(3);
  const float before = source.time();
  // The two clocks now differ by the three frames at time scale 0. The switch must allow for that,
  // or the sound would jump by those frames.
  source.SetIgnoresTimeScale(true);
  EXPECT_NEAR(source.time(), before, 1e-6f);
  Step(5);
  // On the new clock the sound moves on although the time scale is still 0.
  EXPECT_NEAR(source.time(), before + 5 * kFrame, 1e-5f);
  // The time scale is set through a static call and not on this test's engine, so it is put back
  // to 1 at the end.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
