/*
 * Drives the truck through the real scene, first by holding the input controls by hand and then
 * with the autopilot, and measures where it ends up. The manual part repeats an input every frame
 * until a condition on the truck holds or time runs out. The autopilot part gives a list of ground
 * points and a final pose, then waits for the arrived phase and checks distance, heading and
 * speed. The truck has to be stopped and out of reverse before control passes from one to the
 * other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/truck_autopilot.hpp"
#include "driving/vehicle_audio_2017.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "scenes/drift_scene_data.hpp"
#include "tests/scenes/drift_scene_fixture.hpp"

namespace scene_tests {
namespace {

using busdrive::TruckAutopilot;
using busdrive::TruckPose;
using busdrive::TruckRoutePoint;
using engine::Vector2;
using engine::Vector3;

class DriftDriveTest : public DriftSceneTest {
 protected:
  /// Frames while `hold` until `done`, at most `seconds`; whether `done`.
  template <class Hold, class Done>
  bool Until(Hold hold, Done done, float seconds) {
    // The condition is tested before the input is applied, so nothing is pressed and no frame runs
    // if it already holds. The frame count is cut down to a whole number.
    for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
      if (done()) return true;
      hold();
      Step();
    }
    // The last Step may have met the condition after the loop's final test, so it is asked once
    // more.
    return done();
  }
  /// An autopilot made after the truck's input, so its values count.
  TruckAutopilot& Autopilot() {
    auto& pilot =
        engine().activeScene().CreateGameObject("Autopilot").AddComponent<TruckAutopilot>();
    pilot.truck = Truck();
    return pilot;
  }
  static TruckPose Bay() {
    // The loaded data lives only inside this function; the pose is returned by value, so nothing
    // refers to it afterwards.
    const auto load = busdrive::scenes::LoadBuiltInDriftScene();
    const auto& bay = load.data->parkingBay.pose;
    return {bay.position, bay.heading};
  }
  // Ground positions are two-dimensional: world x stays x and world z becomes y. This is why the
  // bay's position.y is used as a z coordinate in the routes.
  static Vector2 Ground(const Vector3& point) { return {point.x, point.z}; }
};

TEST_F(DriftDriveTest, ReachesThirtyMphInGearTwoStopsReversesTenMetresAndParks) {
  ASSERT_NO_FATAL_FAILURE(Load());
  StepSeconds(1.0f);
  VehicleController2017& truck = Truck();
  InputSystem& input = Input();
  ASSERT_EQ(input.controllType, InputType::Mobile);

  ASSERT_TRUE(Until([&] { input.Throttle(); }, [&] { return truck.currentSpeed >= 30.0f; }, 30.0f));
  EXPECT_GE(truck.currentGear, 2);

  // The throttle is let go before braking, so the two inputs do not work against each other while
  // the truck stops.
  input.ThrottleRelease();
  ASSERT_TRUE(Until([&] { input.Brake(true); }, [&] { return truck.currentSpeed < 0.2f; }, 20.0f));
  EXPECT_EQ(truck.brakeLights[0]->intensity(), 1.0f);
  input.Brake(false);
  StepSeconds(0.5f);

  // Position and direction are recorded at rest, before reversing, as the fixed reference for the
  // distance driven backwards.
  const Vector3 stoppedAt = truck.transform().position();
  const Vector3 forward = truck.transform().forward();
  input.ToggleReversing();
  // Projects the movement on the old forward direction, with the sign turned so that backwards is
  // positive. Facing +z, going from z = 50 to z = 40 gives 10; sideways drift adds nothing.
  const auto backwards = [&] {
    return glm::dot(stoppedAt - truck.transform().position(), forward);
  };
  ASSERT_TRUE(Until([&] { input.Throttle(); }, [&] { return backwards() >= 10.0f; }, 30.0f));
  EXPECT_TRUE(truck.reversing);
  EXPECT_EQ(truck.reverseLights[0]->intensity(), 1.0f);
  EXPECT_TRUE(truck.audioTruck->vehicleBackingUp->isPlaying());
  EXPECT_EQ(truck.currentGear, 0);
  input.ThrottleRelease();
  // The call is a toggle, so this second one puts the truck back into forward for the autopilot.
  input.ToggleReversing();

  TruckAutopilot& pilot = Autopilot();
  const TruckPose bay = Bay();
  const Vector2 at = Ground(truck.transform().position());
  // Pulls 6 ahead, moves 8 to the east onto the bay's row, lines up 20 west of the bay and drives
  // straight in, facing east.
  pilot.Drive({{{at.x, at.y + 6.0f}},
               {{at.x + 8.0f, bay.position.y}},
               {bay.position - Vector2{20.0f, 0.0f}},
               {bay.position}},
              bay);
  ASSERT_TRUE(
      session->RunUntil([&] { return pilot.phase() == TruckAutopilot::Phase::Arrived; }, 90.0f))
      << "at " << pilot.DistanceToPose() << " m";
  // The truck gets a second to settle after arrival, so the limits below apply to where it rests
  // and not to the moment the phase changed.
  StepSeconds(1.0f);
  EXPECT_LE(pilot.DistanceToPose(), 0.3f);
  EXPECT_LE(pilot.HeadingErrorToPose(), 3.0f);
  EXPECT_LT(truck.currentSpeed, 0.2f);
  EXPECT_EQ(Problems(), "");
}

TEST_F(DriftDriveTest, AutopilotBacksIntoTheBay) {
  ASSERT_NO_FATAL_FAILURE(Load(2));
  StepSeconds(1.0f);
  TruckAutopilot& pilot = Autopilot();
  const TruckPose bay = Bay();
  // East past the bay, then backwards into it: it ends facing east, as the bay.
  const Vector2 start = Ground(Truck().transform().position());
  // The true flag marks the last leg as driven in reverse. That leg ends 3 west of the bay's
  // position, while the pose to reach, and to be measured against, is the bay itself.
  pilot.Drive({{{start.x, bay.position.y - 8.0f}},
               {{start.x + 8.0f, bay.position.y}},
               {bay.position + Vector2{25.0f, 0.0f}},
               {bay.position + Vector2{-3.0f, 0.0f}, true}},
              TruckPose{bay.position, bay.heading});
  ASSERT_TRUE(
      session->RunUntil([&] { return pilot.phase() == TruckAutopilot::Phase::Arrived; }, 120.0f))
      << "at " << pilot.DistanceToPose() << " m";
  StepSeconds(1.0f);
  EXPECT_LE(pilot.DistanceToPose(), 0.3f);
  EXPECT_LE(pilot.HeadingErrorToPose(), 3.0f);
}

}  // namespace
}  // namespace scene_tests
