/*
 * Checks the sounds of a truck: engine loop, crash, gear shift, horn and air brake. The truck
 * tests build a road and a test truck, step one frame so that the audio component has started, and
 * then either call its methods directly or drive the truck and watch its sources. The garage test
 * makes an engine of its own because there the scene's name decides whether the truck sounds at
 * all. The horn tests need no truck, just one source shared by the horn clips and the air brake.
 */
#include <gtest/gtest.h>

#include "driving/vehicle_horn.hpp"
#include "platform/physics/collider.hpp"
#include "save/pref_keys.hpp"
#include "tests/driving/driving_fixture.hpp"

namespace driving_tests {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;

class TruckAudioTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    BuildRoad(scene());
    truck = BuildTestTruck(scene());
    Step();
  }
  static engine::Collision At(float metresPerSecond) {
    engine::Collision collision;
    collision.relativeVelocity = {metresPerSecond, 0.0f, 0.0f};
    return collision;
  }
  TestTruck truck;
};

TEST_F(TruckAudioTest, EngineLoopsFromTheStartWithThePitchOfTheRevolutions) {
  EXPECT_TRUE(truck.engine->isPlaying());
  EXPECT_TRUE(truck.engine->loop());
  EXPECT_EQ(truck.engine->clip(), truck.audio->EngineSound);
  struct Case {
    float revs;
    float pitch;
  };
  // The pitch rises in a straight line from 0.4343 to 1.7, so half the revolutions give (0.4343 +
  // 1.7) / 2 = 1.06715.
  for (const Case& c : {Case{0.0f, 0.4343f}, Case{1.0f, 1.7f}, Case{0.5f, 1.06715f}}) {
    SCOPED_TRACE(c.revs);
    truck.controller->Revs = c.revs;
    // Called directly rather than through a step, in which the controller could work out its own
    // Revs and overwrite the value set above.
    truck.audio->Update();
    EXPECT_NEAR(truck.engine->pitch(), c.pitch, 1e-4f);
  }
}

TEST_F(TruckAudioTest, AHardCollisionPlaysTheCrashOnceWhileItSounds) {
  truck.audio->OnCollisionEnter(At(9.0f));
  EXPECT_FALSE(truck.crash->isPlaying()) << "below the crash speed of 10 m/s";
  truck.audio->OnCollisionEnter(At(12.0f));
  ASSERT_TRUE(truck.crash->isPlaying());
  StepSeconds(0.5f);
  // The playback position tells a sound that plays on from one that was restarted, which would be
  // back at zero; isPlaying() is true for both.
  const float position = truck.crash->time();
  truck.audio->OnCollisionEnter(At(12.0f));
  EXPECT_FLOAT_EQ(truck.crash->time(), position) << "not restarted";
  StepSeconds(1.0f);
  EXPECT_FALSE(truck.crash->isPlaying());
  truck.audio->OnCollisionEnter(At(12.0f));
  EXPECT_TRUE(truck.crash->isPlaying()) << "plays again once it ended";
}

TEST_F(TruckAudioTest, DrivingIntoAWallSoundsTheCrash) {
  engine::GameObject& wall = Create("Wall");
  wall.transform().SetPosition({0.0f, 1.5f, 30.0f});
  // Stands on the ground from y = 0 to 3 with its near face at z = 29.5, and is wide enough that a
  // slight drift still hits it.
  wall.AddComponent<engine::BoxCollider>().SetSize({20.0f, 3.0f, 1.0f});
  truck.controller->enginePower = 40000.0f;  // a fast run-up
  for (int frame = 0; frame < 400 && !truck.crash->isPlaying(); ++frame) {
    truck.controller->Move(1.0f, 0.0f, false);
    Step();
  }
  EXPECT_TRUE(truck.crash->isPlaying());
}

TEST_F(TruckAudioTest, GearChangePlaysTheShiftClipOnItsOwnSource) {
  ASSERT_TRUE(truck.audio->gearSource);
  EXPECT_NE(truck.audio->gearSource.get(), truck.engine);
  EXPECT_FALSE(truck.audio->gearSource->loop());
  EXPECT_EQ(truck.audio->gearSource->spatialBlend(), 0.0f);
  // The clip is given after the start, so the component has to read it at the moment of the gear
  // change.
  truck.audio->gearShiftClip = std::make_shared<engine::AudioClip>("Shift", 0.3f);
  truck.audio->ChangeGear();
  EXPECT_TRUE(truck.audio->gearSource->isPlaying());
}

TEST(TruckAudioGarage, DisplayTrucksOfTheGarageAreSilent) {
  // The first two names silence the truck although garageSceneName says "Showroom", so that field
  // is not the sole test; the third matches the field alone.
  for (const char* scene : {"Garage", "Garage_Night", "Showroom"}) {
    SCOPED_TRACE(scene);
    engine::Engine world;
    TestTruck truck;
    world.RegisterScene(scene, [&](engine::Scene& made) {
      truck = BuildTestTruck(made);
      // Set while the scene is being built, before the tick in which the audio component starts
      // and decides whether to stay enabled.
      truck.audio->garageSceneName = "Showroom";
    });
    world.LoadScene(scene);
    world.Tick(0.02f);
    EXPECT_FALSE(truck.engine->isPlaying());
    EXPECT_FALSE(truck.audio->enabled());
  }
}

/// A horn on its own source with three horn clips and the air brake.
class HornTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    engine::GameObject& object = Create("Truck");
    source = &object.AddComponent<engine::AudioSource>();
    // A source that began to play by itself would make HornOn do nothing, since the horn leaves a
    // playing source alone.
    source->SetPlayOnAwake(false);
    horn = &object.AddComponent<VehicleHorn>();
    horn->audioSource = *source;
    for (int i = 0; i < 3; ++i) {
      // The clips share one name, so the tests tell them apart by pointer.
      horn->hornClips.push_back(std::make_shared<engine::AudioClip>("Horn", 1.0f));
    }
    horn->airBrakeClip = std::make_shared<engine::AudioClip>("Air Brake", 0.8f);
    Step();
  }
  engine::AudioSource* source = nullptr;
  VehicleHorn* horn = nullptr;
};

TEST_F(HornTest, PlaysTheHornFittedToTheCurrentTruck) {
  engine::PlayerPrefs::SetInt(std::string(PrefKeys::TruckID), 2);
  engine::PlayerPrefs::SetInt("2HornID", 1);
  // A decoy: if the truck's number were ignored, this entry would select clip 2 instead of clip 1.
  engine::PlayerPrefs::SetInt("0HornID", 2);
  horn->HornOn();
  EXPECT_EQ(source->clip(), horn->hornClips[1]);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(HornTest, HornOnWhilePlayingChangesNothing) {
  horn->HornOff();
  horn->HornOn();
  EXPECT_EQ(source->clip(), horn->airBrakeClip) << "the air brake plays on";
}

TEST_F(HornTest, HornOffSoundsTheAirBrake) {
  horn->HornOn();
  horn->HornOff();
  EXPECT_EQ(source->clip(), horn->airBrakeClip);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(HornTest, AStoredHornWithNoClipPlaysTheFirstAndSaysSo) {
  // No truck is stored, so the key starts with truck 0. Clips 0 to 2 exist, which leaves 7 without
  // one.
  engine::PlayerPrefs::SetInt("0HornID", 7);
  horn->HornOn();
  EXPECT_EQ(source->clip(), horn->hornClips[0]);
  EXPECT_TRUE(log.Contains("stored horn 7 under \"0HornID\" has no clip"));
}

}  // namespace
}  // namespace driving_tests
