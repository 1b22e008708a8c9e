/*
 * Checks the truck controller: brakes, lights, reversing, gears, drag, steering lock and
 * revolutions. One fixture lets a truck settle on a road and drives it with Move(), which hands
 * over throttle, steering and handbrake, followed by a step in which wheels and lights react. The
 * other lets it float without gravity at a speed set from outside, so that everything depending on
 * speed can be checked against exact numbers. Wheels 0 and 1 are the front pair, 2 and 3 the rear
 * pair.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/physics/physics_world.hpp"
#include "tests/driving/driving_fixture.hpp"

namespace driving_tests {
namespace {

using engine::Vector3;

/// A truck standing on a road.
class TruckOnRoad : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    BuildRoad(scene());
    truck = BuildTestTruck(scene());
    StepSeconds(1.0f);  // settles on its springs
  }
  /// Frames of `throttle` until `done` or `seconds` ran out; whether `done`.
  template <class Done>
  bool DriveUntil(float throttle, Done done, float seconds = 30.0f) {
    // The condition is tested before each frame and once more after the last, so nothing is driven
    // once it holds, and a success in the final frame still counts.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      if (done()) return true;
      truck.controller->Move(throttle, 0.0f, false);
      Step();
    }
    return done();
  }
  TestTruck truck;
};

TEST_F(TruckOnRoad, AtRestIdleThrottleHoldsEveryWheelOnAFifthOfTheBrake) {
  // Throttles as small as 0.05 and -0.07 count as none, in either direction, so a stick that rests
  // slightly off centre does not drive the truck.
  for (const float throttle : {0.0f, 0.05f, -0.07f}) {
    SCOPED_TRACE(throttle);
    truck.controller->Move(throttle, 0.0f, false);
    Step();
    for (std::size_t wheel = 0; wheel < 4; ++wheel) {
      EXPECT_FLOAT_EQ(truck.Wheel(wheel).brakeTorque(), 1400.0f / 5.0f) << "wheel " << wheel;
    }
    // The holding brake does not light the brake lamp, unlike the handbrake and braking by reverse
    // throttle.
    EXPECT_EQ(truck.BrakeLight(), 0.0f);
  }
  EXPECT_LT(truck.controller->currentSpeed, 0.1f);
}

TEST_F(TruckOnRoad, HandbrakeBrakesTheRearWheelsOnly) {
  // Without this frame of idle throttle the front wheels would not yet hold the 1400 / 5 = 280
  // that is compared below.
  truck.controller->Move(0.0f, 0.0f, false);
  Step();
  truck.controller->Move(0.0f, 0.0f, true);
  Step();
  EXPECT_FLOAT_EQ(truck.Wheel(2).brakeTorque(), 1400.0f);
  EXPECT_FLOAT_EQ(truck.Wheel(3).brakeTorque(), 1400.0f);
  EXPECT_FLOAT_EQ(truck.Wheel(0).brakeTorque(), 1400.0f / 5.0f) << "front wheels unchanged";
  EXPECT_EQ(truck.BrakeLight(), 1.0f);
}

TEST_F(TruckOnRoad, ReverseWhileRollingForwardsBrakesAndDrivesBackwards) {
  ASSERT_TRUE(DriveUntil(1.0f, [&] { return truck.controller->currentSpeed > 10.0f; }));
  truck.controller->Move(-1.0f, 0.0f, false);
  Step();
  // Reversing depends on the actual direction of travel, not on the throttle, so it stays false
  // while the truck still rolls forwards.
  EXPECT_FALSE(truck.controller->reversing);
  EXPECT_FLOAT_EQ(truck.Wheel(0).brakeTorque(), 1400.0f);
  EXPECT_FLOAT_EQ(truck.Wheel(1).brakeTorque(), 1400.0f);
  // The front wheels brake with the full 1400, the rear ones with half, while the motor already
  // pulls the rear wheels backwards.
  EXPECT_FLOAT_EQ(truck.Wheel(2).brakeTorque(), 700.0f);
  EXPECT_FLOAT_EQ(truck.Wheel(3).brakeTorque(), 700.0f);
  EXPECT_LT(truck.Wheel(2).motorTorque(), 0.0f);
  EXPECT_GE(truck.Wheel(2).motorTorque(), -0.5f * 1400.0f) << "reverse drive is capped at half";
  EXPECT_EQ(truck.BrakeLight(), 1.0f);
  EXPECT_FALSE(truck.beeper->isPlaying());
}

TEST_F(TruckOnRoad, RollingBackwardsOnReverseReleasesTheBrakesAndBeeps) {
  ASSERT_TRUE(DriveUntil(1.0f, [&] { return truck.controller->currentSpeed > 10.0f; }));
  ASSERT_TRUE(DriveUntil(-1.0f, [&] { return truck.controller->reversing; }));
  StepSeconds(0.5f);  // the gearbox wakes every 0.01 s
  // The wait above passes without a call to Move, so one more frame of reverse throttle comes
  // before brakes, lights and beeper are read.
  truck.controller->Move(-1.0f, 0.0f, false);
  Step();
  ASSERT_TRUE(truck.controller->reversing);
  for (std::size_t wheel = 0; wheel < 4; ++wheel) EXPECT_EQ(truck.Wheel(wheel).brakeTorque(), 0.0f);
  EXPECT_EQ(truck.ReverseLight(), 1.0f);
  EXPECT_EQ(truck.BrakeLight(), 0.0f);
  EXPECT_TRUE(truck.beeper->isPlaying());
  EXPECT_EQ(truck.controller->currentGear, 0);

  truck.controller->Move(0.0f, 0.0f, false);
  Step();
  EXPECT_FALSE(truck.beeper->isPlaying()) << "the beeper stops with the throttle";
}

TEST_F(TruckOnRoad, ForwardDriveTurnsTheReverseLightsOff) {
  ASSERT_TRUE(DriveUntil(1.0f, [&] { return truck.controller->currentSpeed > 3.0f; }));
  ASSERT_TRUE(DriveUntil(-1.0f, [&] { return truck.controller->reversing; }));
  // The lamp may come on some frames after the flag. Waiting for it makes sure there is a lit lamp
  // to turn off.
  ASSERT_TRUE(DriveUntil(
      -1.0f, [&] { return truck.ReverseLight() == 1.0f; }, 1.0f));
  ASSERT_TRUE(DriveUntil(1.0f, [&] { return !truck.controller->reversing; }));
  truck.controller->Move(1.0f, 0.0f, false);
  Step();
  EXPECT_EQ(truck.ReverseLight(), 0.0f);
}

TEST_F(TruckOnRoad, WheelModelsFollowTheirWheels) {
  StepSeconds(0.1f);
  for (std::size_t i = 0; i < 4; ++i) {
    Vector3 position;
    engine::Quaternion rotation;
    // The pose includes the travel of the suspension, which the models have to follow as well.
    truck.Wheel(i).GetWorldPose(position, rotation);
    const Vector3 model = truck.controller->Wheel_Transforms[i]->transform().position();
    EXPECT_LT(glm::length(model - position), 1e-4f) << "wheel " << i;
  }
}

/// A truck floating in a world without gravity, moved at a set speed.
class TruckAtSpeed : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    // Floating 50 m up, the truck neither falls nor touches anything, so no contact alters the
    // speed that Hold() sets.
    engine::PhysicsWorld::Current().SetGravity(Vector3{0.0f});
    truck = BuildTestTruck(scene(), {0.0f, 50.0f, 0.0f});
    // A gear's band is a tenth of this, 30 mph: gear 0 covers 0 to 30, gear 1 30 to 60, and gear 3
    // starts at 90.
    truck.controller->nextGearSpeed = 300.0f;
  }
  /// Frames at `mph` for `seconds`, the velocity set before each.
  void Hold(float mph, float seconds) {
    // Rounds instead of truncating, since a quotient that falls just short of a whole number would
    // lose a frame, and the shift delays are checked to within a few frames.
    for (long frame = 0; frame < std::lround(seconds / kFrame); ++frame) {
      truck.body->SetVelocity(VelocityForMph(mph));
      Step();
    }
  }
  TestTruck truck;
};

TEST_F(TruckAtSpeed, ThirtyMphHoldsGearZeroUntilTheBandIsLeftThenShiftsAfterTheDelay) {
  truck.controller->canControll = false;  // no drag: the speed stays as set
  // 29.9 / 300 = 0.0997 stays inside the first band, while 30.3 / 300 = 0.101 is just past it.
  Hold(29.9f, 2.0f);
  EXPECT_EQ(truck.controller->currentGear, 0) << "f is below 0.1";
  Hold(30.3f, 0.28f);
  EXPECT_EQ(truck.controller->currentGear, 0) << "the up-shift waits 0.3 s";
  // 0.28 + 0.08 = 0.36 s in the new band, which is past the delay.
  Hold(30.3f, 0.08f);
  EXPECT_EQ(truck.controller->currentGear, 1);
  Hold(30.3f, 2.0f);
  EXPECT_EQ(truck.controller->currentGear, 1) << "one gear per band";
}

TEST_F(TruckAtSpeed, SlowingDownShiftsDownOneGearAtATime) {
  truck.controller->canControll = false;
  Hold(100.0f, 4.0f);
  EXPECT_EQ(truck.controller->currentGear, 3);
  // 35 mph belongs to gear 1, two below gear 3. Two hundredths more than the first shift needs
  // must not already reach it.
  Hold(35.0f, 0.04f);
  EXPECT_EQ(truck.controller->currentGear, 2) << "a down-shift waits a frame";
  Hold(35.0f, 1.0f);
  EXPECT_EQ(truck.controller->currentGear, 1);
}

TEST_F(TruckAtSpeed, HighDragStartsAtExactlyTheTopSpeed) {
  Hold(70.0f, 0.1f);
  // The limit is compared with the speed the controller measured, as the conversion from mph may
  // not give 70 to the last bit.
  const float measured = truck.controller->currentSpeed;
  struct Case {
    float maxSpeed;
    float drag;
  };
  for (const Case& c : {Case{measured, 0.3f},
                        Case{std::nextafter(measured, std::numeric_limits<float>::max()), 0.1f},
                        Case{measured - 1.0f, 0.3f}}) {
    SCOPED_TRACE(c.maxSpeed);
    truck.controller->maxSpeed = c.maxSpeed;
    truck.controller->currentSpeed = measured;
    truck.controller->Update();
    EXPECT_FLOAT_EQ(truck.body->drag(), c.drag);
  }
}

TEST_F(TruckAtSpeed, SteeringLockShrinksWithSpeed) {
  struct Case {
    float mph;
    float angle;
  };
  for (const Case& c :
       {Case{0.0f, 43.0f}, Case{5.0f, 43.0f}, Case{20.0f, 21.5f}, Case{40.0f, 10.75f}}) {
    SCOPED_TRACE(c.mph);
    for (const float steer : {1.0f, -1.0f}) {
      truck.controller->Move(0.0f, steer, false);
      // Written after Move and right before Update, so that the lock is worked out from this speed
      // and not from the motionless body.
      truck.controller->currentSpeed = c.mph;
      truck.controller->Update();
      EXPECT_NEAR(truck.Wheel(0).steerAngle(), steer * c.angle, 1e-3f);
      EXPECT_NEAR(truck.Wheel(1).steerAngle(), steer * c.angle, 1e-3f);
      EXPECT_EQ(truck.Wheel(2).steerAngle(), 0.0f) << "rear wheels never steer";
    }
  }
}

TEST_F(TruckAtSpeed, RevolutionsSweepTheLowestGearAndStartHigherInTheNext) {
  truck.controller->canControll = false;
  // Three seconds let the revolutions settle on their goal, here 15 / 30 = 0.5 of the band,
  // counted from zero in the lowest gear.
  Hold(15.0f, 3.0f);  // the middle of gear 0's band (0..30 mph)
  EXPECT_NEAR(truck.controller->Revs, 0.5f, 0.01f);
  Hold(45.0f, 3.0f);  // the middle of gear 1's band
  ASSERT_EQ(truck.controller->currentGear, 1);
  // ULerp(CurveFactor(0.1), 1, 0.5) = (0.19 + 1) / 2.
  EXPECT_NEAR(truck.controller->Revs, 0.595f, 0.01f);
}

TEST_F(TruckAtSpeed, TooFewGearFactorsDriveNothingAndSayWhy) {
  truck.controller->gearsPower = {1.0f};
  // Gear 3 has no entry in a list of one. The drive must come out as zero rather than read past
  // the end.
  truck.controller->currentGear = 3;
  truck.controller->Move(1.0f, 0.0f, false);
  truck.controller->Update();
  // Runs into the same problem again, to show that the error is not logged once per frame.
  truck.controller->Update();
  EXPECT_EQ(truck.Wheel(2).motorTorque(), 0.0f);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u) << "reported once";
}

}  // namespace
}  // namespace driving_tests
