/*
 * Plays clips on an audio source in a stepped world and checks when playback ends and which
 * position and voices it reports. Most tests work on one source holding a 2 s clip, and their
 * frame counts derive from that length. Ends are tested to the frame: playback must still run one
 * frame before the computed end and have stopped on it. Time passes only through Step, so the
 * results do not depend on the real clock.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/runtime.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;

class AudioTest : public testing_support::TestWorld {
 protected:
  void SetUp() override {
    source = &Create("speaker").AddComponent<AudioSource>();
    // Turned off so that each test starts silent and decides itself when to play.
    source->SetPlayOnAwake(false);
    source->SetClip(horn);
  }
  /// Frames of kFrame in `seconds`.
  static int Frames(float seconds) { return static_cast<int>(seconds / kFrame + 0.5f); }

  std::shared_ptr<AudioClip> horn = std::make_shared<AudioClip>("horn", 2.0f);
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlayingEndsAfterTheLengthOverThePitch) {
  struct Case {
    float pitch;
    float seconds;
  };
  // The time is the 2 s length divided by the pitch: a pitch of 0.5 takes 4 s, and 1.7 takes about
  // 1.176 s, rounded up to 1.18.
  for (const Case& c : {Case{1.0f, 2.0f}, Case{2.0f, 1.0f}, Case{0.5f, 4.0f}, Case{1.7f, 1.18f}}) {
    SCOPED_TRACE(c.pitch);
    source->SetPitch(c.pitch);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Step(Frames(c.seconds) - 1);
    EXPECT_TRUE(source->isPlaying()) << "one frame before the end";
    // The position counts seconds of the clip, not of the world, so elapsed time is multiplied by
    // the pitch.
    EXPECT_NEAR(source->time(), (c.seconds - kFrame) * c.pitch, 1e-3f);
    Step(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    Step(5);
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(AudioTest, ALoopKeepsPlayingAndWraps) {
  source->SetLoop(true);
  source->Play();
  Step(Frames(7.0f));
  EXPECT_TRUE(source->isPlaying());
  // 7 s is three full rounds of 2 s plus 1 s.
  EXPECT_NEAR(source->time(), 1.0f, 1e-3f);

  // Ending the loop lets the current round finish.
  source->SetLoop(false);
  Step(Frames(1.0f) - 1);
  EXPECT_TRUE(source->isPlaying());
  Step(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ChangingThePitchMidwayKeepsThePosition) {
  source->Play();
  Step(Frames(1.0f));
  source->SetPitch(2.0f);
  EXPECT_NEAR(source->time(), 1.0f, 1e-3f);
  // 1 s of the clip is left, and at double pitch that takes 0.5 s.
  Step(Frames(0.5f) - 1);
  EXPECT_TRUE(source->isPlaying());
  Step(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, StopEndsEverythingAtOnce) {
  source->SetLoop(true);
  source->Play();
  // Longer than the ten frames below, so only Stop can have ended it.
  source->PlayOneShot(std::make_shared<AudioClip>("box", 3.0f));
  Step(10);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->voices().empty());
  Step(10);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, TimeScaleZeroHoldsPlayback) {
  source->Play();
  Step(Frames(1.0f));
  engine::Time::SetTimeScale(0.0f);
  // Many frames run, but at scale 0 none of them moves the position.
  Step(500);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 1.0f, 1e-3f);

  engine::Time::SetTimeScale(1.0f);
  Step(Frames(1.0f) - 1);
  EXPECT_TRUE(source->isPlaying());
  Step(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionUntilUnPause) {
  source->Play();
  Step(Frames(0.5f));
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->voices().empty());
  // Longer than the whole clip, so the position would not survive if paused time counted.
  Step(Frames(5.0f));
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  // Continuing from 0.5 s, the 2 s clip has 1.5 s left.
  Step(Frames(1.5f));
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AOneShotPlaysBesideTheClipAtItsScale) {
  auto buy = std::make_shared<AudioClip>("buy", 0.5f);
  source->SetVolume(0.8f);
  source->PlayOneShot(buy, 0.5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f) << "a one-shot is not the source's clip";
  ASSERT_EQ(source->voices().size(), 1u);
  EXPECT_EQ(source->voices()[0].clip, buy);
  // The voice's volume is the source's times the one-shot's scale: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(source->voices()[0].volume, 0.4f);

  source->Play();
  Step(Frames(0.5f));
  ASSERT_EQ(source->voices().size(), 1u) << "the one-shot has ended";
  EXPECT_EQ(source->voices()[0].clip, horn);
  // The horn started 0.5 s ago, so 1.5 s takes it to its end.
  Step(Frames(1.5f));
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, AnotherClipStopsWhatPlays) {
  source->Play();
  Step(5);
  source->SetClip(std::make_shared<AudioClip>("air brake", 1.0f));
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, EnablingPlaysOnAwakeAndDisablingStops) {
  auto& ambient = Create("ambient").AddComponent<AudioSource>();
  ambient.SetLoop(true);
  ambient.SetClip(horn);
  // The clip was set after the component was added, so it takes a switch off and on again to
  // trigger play-on-awake.
  ambient.gameObject().SetActive(false);
  EXPECT_FALSE(ambient.isPlaying());
  ambient.gameObject().SetActive(true);
  EXPECT_TRUE(ambient.isPlaying()) << "plays on awake";

  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "a disabled source cannot play";
  EXPECT_TRUE(log.Contains("can not play a disabled audio source"));
  source->SetEnabled(true);
  EXPECT_FALSE(source->isPlaying()) << "play-on-awake is off";
}

TEST_F(AudioTest, SettingsStayInRange) {
  struct Case {
    float value;
    float volume;
    float pitch;
    float blend;
  };
  // One value goes to all three setters: volume and blend are held to 0 to 1, pitch to 0 to 3, so
  // 5 gives 1, 3 and 1.
  for (const Case& c : {Case{-1.0f, 0.0f, 0.0f, 0.0f}, Case{0.5f, 0.5f, 0.5f, 0.5f},
                        Case{5.0f, 1.0f, 3.0f, 1.0f}}) {
    SCOPED_TRACE(c.value);
    source->SetVolume(c.value);
    source->SetPitch(c.value);
    source->SetSpatialBlend(c.value);
    EXPECT_EQ(source->volume(), c.volume);
    EXPECT_EQ(source->pitch(), c.pitch);
    EXPECT_EQ(source->spatialBlend(), c.blend);
  }
}

TEST_F(AudioTest, ABadClipLengthIsLoggedAndPlaysAsEmpty) {
  auto broken = std::make_shared<AudioClip>("broken", -3.0f);
  EXPECT_EQ(broken->length(), 0.0f);
  EXPECT_TRUE(log.Contains("Audio clip 'broken' has an invalid length"));
  source->SetClip(broken);
  source->SetLoop(true);
  source->Play();
  // A clip of length 0 does not play even when looped.
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  // The bad length is the only error; playing the empty clip and the null one-shot add none.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
