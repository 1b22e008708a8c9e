/*
 * Drives simulated vehicles on a flat road and checks how they move, use fuel, take damage and are
 * framed by the player's camera. The tests share a fixture that lays the road, builds a car and
 * lets it settle; they then set controls, advance the world in fixed steps and read back speed,
 * position or events. Controls keep their last value between steps, so a test that reuses a car
 * must set them again. One test instead ticks two separate engines with the same scripted inputs
 * and compares the results bit for bit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/physics/collider.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/vehicle/car_builder.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::BoxCollider;
using engine::CarCamera;
using engine::CarCameraMode;
using engine::CarController;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

constexpr float kFrame = 0.02f;

/// A flat road and a bus on it.
void BuildRoad(engine::Scene& scene) {
  // The box is 1 m thick and centred at y = -0.5, so its top face lies at exactly y = 0. The other
  // heights in these tests count from that surface.
  GameObject& road = scene.CreateGameObject("Road");
  road.SetTag("Road");
  road.transform().SetPosition({0.0f, -0.5f, 0.0f});
  road.AddComponent<BoxCollider>().SetSize({4000.0f, 1.0f, 4000.0f});
}

class VehicleTest : public testing_support::TestWorld {
 protected:
  // Builds the road as well as the car, so a test calls it once; a second call would lay another
  // road in the same place. The car is returned after a second of simulation, which keeps the drop
  // onto its springs out of what the tests measure.
  CarController& Bus(const engine::CarLayout& layout = {}) {
    BuildRoad(scene());
    GameObject& bus = engine::BuildCar(scene(), layout);
    CarController& car = *bus.GetComponent<CarController>();
    StepSeconds(1.0f);  // settles on its springs
    return car;
  }
  /// Seconds of full throttle from rest until `kmh`, or -1 if not within 40 s.
  float SecondsTo(CarController& car, float kmh) {
    car.StartEngine(true);
    car.SetThrottle(1.0f);
    // 2000 steps of 0.02 s make the 40 s limit. The result is the number of steps taken times the
    // frame length, so it is accurate to one step, and the throttle is still fully open when the
    // method returns.
    for (int step = 1; step <= 2000; ++step) {
      Step();
      if (car.speed() >= kmh) return static_cast<float>(step) * kFrame;
    }
    // The negative value makes a timeout fail in the callers, which ask for more than 13 s or more
    // than 0 s.
    return -1.0f;
  }
};

TEST_F(VehicleTest, BusReaches50KmhInAbout15Seconds) {
  CarController& bus = Bus();
  EXPECT_LT(bus.speed(), 0.1f) << "at rest on its springs";
  const float seconds = SecondsTo(bus, 50.0f);
  EXPECT_GT(seconds, 13.0f);
  EXPECT_LT(seconds, 17.0f);
}

TEST_F(VehicleTest, BusStopsFrom50KmhWithin40Metres) {
  CarController& bus = Bus();
  ASSERT_GT(SecondsTo(bus, 50.0f), 0.0f);
  bus.SetThrottle(0.0f);
  bus.SetBrake(1.0f);
  // Read once the throttle is off and the brake is on, so the distance covers braking only. The
  // bus has not been steered and runs along z. Stopping from 50 km/h (13.9 m/s) within 40 m needs
  // a mean deceleration of about 13.9² / 80 = 2.4 m/s² and takes under 6 s, so 8 s is enough.
  const float start = bus.transform().position().z;
  StepSeconds(8.0f);
  EXPECT_LT(bus.speed(), 0.5f);
  EXPECT_LT(bus.transform().position().z - start, 40.0f);
}

/// Ten seconds of a scripted drive in an engine of its own: the bus's pose every step.
std::vector<Vector3> ScriptedDrive() {
  // Each step adds two entries, the position and then the angles, so 500 steps give 1000 entries.
  // Entry 7, for example, holds the angles of step 3, counting from 0.
  engine::Engine engine;
  BuildRoad(engine.activeScene());
  GameObject& bus = engine::BuildCar(engine.activeScene());
  CarController& car = *bus.GetComponent<CarController>();
  car.StartEngine(true);
  std::vector<Vector3> trace;
  for (int step = 0; step < 500; ++step) {
    // Time comes from the step number and not from a running sum or a clock, so both runs get
    // identical inputs. The script covers full throttle, a weaving stretch from 3 s and, after 8
    // s, braking against a part-open throttle.
    const float t = static_cast<float>(step) * kFrame;
    car.SetThrottle(t < 6.0f ? 1.0f : 0.3f);
    car.SetSteering(t < 3.0f ? 0.0f : std::sin(t));
    car.SetBrake(t > 8.0f ? 0.5f : 0.0f);
    engine.Tick(kFrame);
    trace.push_back(bus.transform().position());
    trace.push_back(bus.transform().eulerAngles());
  }
  return trace;
}

TEST_F(VehicleTest, TheSameDriveTwiceEndsInTheSamePlaceExactly) {
  const std::vector<Vector3> first = ScriptedDrive();
  const std::vector<Vector3> second = ScriptedDrive();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_GT(glm::length(first.back() - first.front()), 1.0f) << "the bus turned";
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Compares floats exactly, with no tolerance, because the claim is determinism. It stops at
    // the first difference, since every later entry would probably differ too and hide where the
    // runs parted.
    ASSERT_EQ(first[i], second[i]) << "diverged at entry " << i;
  }
}

TEST_F(VehicleTest, TheBusDrivesOnlyWithControlEngineAndFuel) {
  struct Case {
    const char* label;
    std::function<void(CarController&)> spoil;
  };
  const Case cases[] = {
      {"control taken away", [](CarController& car) { car.SetCanControl(false); }},
      {"engine killed", [](CarController& car) { car.KillEngine(); }},
      {"tank empty", [](CarController& car) { car.SetFuelTank(0.0f); }},
  };
  CarController& bus = Bus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // One bus serves all the cases, so every control that a case may have spoiled is set again
    // before the next one. The spoiling comes last, or these lines would undo it.
    bus.transform().SetPosition(Vector3(0.0f));
    bus.StartEngine(true);
    bus.SetCanControl(true);
    bus.SetFuelTank(bus.fuelTankCapacity());
    bus.SetThrottle(1.0f);
    c.spoil(bus);
    StepSeconds(3.0f);
    // A bus that reaches 50 km/h in about 15 s would be doing roughly 10 km/h after 3 s, so a
    // limit of 1 km/h clearly tells a driving bus from a standing one.
    EXPECT_LT(bus.speed(), 1.0f);
  }
}

TEST_F(VehicleTest, ANormalStartTakesTheStartTimeAndAnInstantOneDoesNot) {
  CarController& bus = Bus();
  bus.StartEngine();
  EXPECT_FALSE(bus.engineRunning());
  EXPECT_TRUE(bus.engineStarting());
  // Checks both sides of the start time: first 0.1 s before it, then 0.1 s after it. That margin
  // is five steps, so rounding to whole steps cannot change the outcome.
  StepSeconds(bus.tuning().engineStartTime - 0.1f);
  EXPECT_FALSE(bus.engineRunning());
  StepSeconds(0.2f);
  EXPECT_TRUE(bus.engineRunning());
  bus.KillEngine();
  EXPECT_FALSE(bus.engineRunning());
  bus.StartEngine(true);
  EXPECT_TRUE(bus.engineRunning());
}

TEST_F(VehicleTest, FuelIsUsedByThrottleAndRevolutionsAndAnEmptyTankStopsTheEngine) {
  CarController& bus = Bus();
  bus.StartEngine(true);
  const float full = bus.fuelTank();
  StepSeconds(2.0f);
  EXPECT_EQ(bus.fuelTank(), full) << "idling uses nothing";

  bus.SetThrottle(1.0f);
  StepSeconds(1.0f);
  // Compares the fuel burnt in the first second of throttle with that burnt in the tenth. The
  // throttle is the same in both, so the difference must come from the engine turning faster.
  const float early = full - bus.fuelTank();
  StepSeconds(8.0f);
  const float before = bus.fuelTank();
  StepSeconds(1.0f);
  const float late = before - bus.fuelTank();
  EXPECT_GT(early, 0.0f);
  EXPECT_GT(late, early) << "more revolutions at speed, more fuel a second";
  EXPECT_LT(late, bus.tuning().fuelPerSecondAtFullLoad);

  // So little fuel runs out within the second. The tank must then read exactly 0, so the last step
  // may not take it below zero.
  bus.SetFuelTank(0.01f);
  StepSeconds(1.0f);
  EXPECT_EQ(bus.fuelTank(), 0.0f);
  EXPECT_FALSE(bus.engineRunning());
}

TEST_F(VehicleTest, CollisionsDamageTheBusAndARepairResetsIt) {
  CarController& bus = Bus();
  GameObject& wall = Create("Wall");
  // The wall is 1 m thick, so its near face is at z = 39.5, and it stands on the road from y = 0
  // to y = 4. The bus needs that run-up to pass the 5 m/s asked for below.
  wall.transform().SetPosition({0.0f, 2.0f, 40.0f});
  wall.AddComponent<BoxCollider>().SetSize({20.0f, 4.0f, 1.0f});
  EXPECT_TRUE(bus.repaired());

  bus.StartEngine(true);
  bus.SetThrottle(1.0f);
  float impactSpeed = 0.0f;
  for (int step = 0; step < 600 && bus.damage() == 0.0f; ++step) {
    // Taken before the step, because the step in which the bus hits also changes its speed.
    // Dividing by 3.6 turns km/h into m/s, so 36 becomes 10. The value can lag the real impact by
    // a step, which the 10 % tolerance below allows for.
    impactSpeed = bus.speed() / 3.6f;
    Step();
  }
  const engine::CarTuning& tuning = bus.tuning();
  ASSERT_GT(impactSpeed, 5.0f);
  EXPECT_NEAR(bus.damage(), (impactSpeed - tuning.damageThresholdSpeed) * tuning.damagePerSpeed,
              0.1f * bus.damage());
  EXPECT_FALSE(bus.repaired());

  // The repair is a request that the next step carries out and then clears, which is why the flag
  // must read false afterwards.
  bus.SetRepairNow(true);
  Step();
  EXPECT_EQ(bus.damage(), 0.0f);
  EXPECT_TRUE(bus.repaired());
  EXPECT_FALSE(bus.repairNow());
}

TEST_F(VehicleTest, TheFirstCarEnabledBecomesThePlayerVehicle) {
  // Subscribes before any car exists, so that the first car's own announcement is caught too.
  std::vector<CarController*> announced;
  auto connection = CarController::PlayerVehicleChanged().Subscribe(
      [&](CarController* car) { announced.push_back(car); });
  BuildRoad(scene());
  CarController& first = *engine::BuildCar(scene()).GetComponent<CarController>();
  CarController& second = *engine::BuildCar(scene()).GetComponent<CarController>();
  EXPECT_EQ(CarController::currentPlayerVehicle(), &first);

  CarController::SetPlayerVehicle(&second);
  CarController::SetPlayerVehicle(&second);
  engine::DestroyImmediate(second.gameObject());
  EXPECT_EQ(CarController::currentPlayerVehicle(), nullptr);
  // Setting the second car twice gives one event, and destroying it announces null instead of
  // handing the role back to the first car, which still exists.
  EXPECT_EQ(announced, (std::vector<CarController*>{&first, &second, nullptr}));
}

// Camera ---------------------------------------------------------------------

class CarCameraTest : public VehicleTest {
 protected:
  CarCamera& Camera() {
    GameObject& object = Create("PlayerCamera");
    return object.AddComponent<CarCamera>();
  }
};

TEST_F(CarCameraTest, ChangeCameraWalksTheSixModesInOrderAndAnnouncesEach) {
  std::vector<int> announced;
  auto connection = CarCamera::ModeChanged().Subscribe(
      [&](CarCameraMode mode) { announced.push_back(static_cast<int>(mode)); });
  CarCamera& camera = Camera();
  EXPECT_EQ(CarCamera::current(), &camera);
  EXPECT_EQ(camera.mode(), CarCameraMode::ThirdPerson);
  for (int i = 0; i < 6; ++i) camera.ChangeCamera();
  camera.SetMode(CarCameraMode::ThirdPerson);
  // Creating the camera announces nothing, although the subscription was already there. The list
  // therefore starts at 1, and the sixth change wraps round to 0.
  EXPECT_EQ(announced, (std::vector<int>{1, 2, 3, 4, 5, 0})) << "same mode again: no event";
}

TEST_F(CarCameraTest, EachModeFramesThePlayerVehicle) {
  struct Case {
    CarCameraMode mode;
    const char* label;
    std::function<void(const engine::Transform& camera, const engine::Transform& bus)> check;
  };
  const Case cases[] = {
      {CarCameraMode::ThirdPerson, "behind and above",
       [](const auto& camera, const auto& bus) {
         // Positions are judged in the bus's own space, where z points forward, y up and x
         // sideways, so the limits hold whichever way the bus faces.
         const Vector3 local = bus.InverseTransformPoint(camera.position());
         EXPECT_LT(local.z, -5.0f);
         EXPECT_GT(local.y, 2.0f);
         EXPECT_GT(glm::dot(camera.forward(), bus.forward()), 0.8f);
       }},
      {CarCameraMode::FirstPerson, "in the driver's seat",
       [](const auto& camera, const auto& bus) {
         const Vector3 local = bus.InverseTransformPoint(camera.position());
         EXPECT_LT(std::abs(local.x), 1.25f);
         EXPECT_LT(std::abs(local.z), 6.0f);
         EXPECT_GT(glm::dot(camera.forward(), bus.forward()), 0.99f);
       }},
      {CarCameraMode::Wheel, "low at the side",
       [](const auto& camera, const auto& bus) {
         const Vector3 local = bus.InverseTransformPoint(camera.position());
         EXPECT_LT(local.y, 1.0f);
         EXPECT_GT(std::abs(local.x), 1.25f);
       }},
      {CarCameraMode::Fixed, "looking at the bus from a post",
       [](const auto& camera, const auto& bus) {
         const Vector3 toBus = glm::normalize(bus.position() - camera.position());
         EXPECT_GT(glm::dot(camera.forward(), toBus), 0.95f);
       }},
      {CarCameraMode::Cinematic, "circling it",
       [](const auto& camera, const auto& bus) {
         EXPECT_GT(glm::distance(camera.position(), bus.position()), 10.0f);
         const Vector3 toBus = glm::normalize(bus.position() - camera.position());
         EXPECT_GT(glm::dot(camera.forward(), toBus), 0.95f);
       }},
      {CarCameraMode::TopDown, "straight above",
       [](const auto& camera, const auto& bus) {
         EXPECT_GT(camera.position().y - bus.position().y, 20.0f);
         EXPECT_LT(camera.forward().y, -0.99f);
         EXPECT_GT(glm::dot(camera.up(), bus.forward()), 0.99f) << "the bus's front at the top";
       }},
  };
  CarController& bus = Bus();
  // The turn exposes a camera aligned with the world instead of the bus. Looking along world z it
  // would score cos 30° = 0.87 and fail the 0.99 limits of the first-person and top-down cases.
  bus.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
  CarCamera& camera = Camera();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    camera.SetMode(c.mode);
    // A single step follows each mode change, so the camera has to be within the new mode's limits
    // almost at once.
    Step();
    c.check(camera.transform(), bus.transform());
  }
}

// Trailer ----------------------------------------------------------------------

TEST_F(VehicleTest, AJointKeepsATrailerBehindATruck) {
  engine::CarLayout truckLayout;
  truckLayout.name = "Truck";
  truckLayout.bodySize = {2.5f, 3.0f, 6.0f};
  truckLayout.frontAxle = 2.0f;
  truckLayout.rearAxle = -2.0f;
  CarController& truck = Bus(truckLayout);

  // A two-axle trailer hitched 1 m behind the truck's rear.
  GameObject& trailer = Create("Trailer");
  trailer.SetTag("Trailer");
  trailer.transform().SetPosition({0.0f, 0.0f, -8.0f});
  auto& box = trailer.AddComponent<BoxCollider>();
  box.SetSize({2.5f, 2.5f, 8.0f});
  box.SetCenter({0.0f, 1.75f, 0.0f});
  auto& body = trailer.AddComponent<Rigidbody>();
  body.SetMass(4000.0f);
  // Well below the box's centre at 1.75, which helps the trailer stay upright in the bend.
  body.SetCenterOfMass({0.0f, 0.9f, 0.0f});
  for (const Vector3& at : {Vector3{-1.05f, 0.8f, -2.5f}, Vector3{1.05f, 0.8f, -2.5f},
                            Vector3{-1.05f, 0.8f, 2.5f}, Vector3{1.05f, 0.8f, 2.5f}}) {
    GameObject& hub = Create("TrailerWheel", &trailer.transform());
    hub.transform().SetLocalPosition(at);
    auto& wheel = hub.AddComponent<engine::WheelCollider>();
    wheel.SetSuspensionSpring({120000.0f, 9000.0f});
  }
  auto& joint = trailer.AddComponent<engine::ConfigurableJoint>();
  // In the trailer's space this is the middle of the box's front edge in plan. With the trailer at
  // z = -8 the hitch lies at z = -4, and a 6 m truck body centred on its origin ends at -3.
  const Vector3 hitch{0.0f, 1.0f, 4.0f};
  joint.SetAnchor(hitch);
  joint.SetConnectedBody(truck.rigidbody());
  joint.SetLinearMotion({engine::ConfigurableJointMotion::Locked,
                         engine::ConfigurableJointMotion::Locked,
                         engine::ConfigurableJointMotion::Locked});
  StepSeconds(1.0f);
  // Measured after a second of settling, so the drift checked at the end leaves out any offset
  // from the springs taking up the load.
  const Vector3 hitchOnTruck =
      truck.transform().InverseTransformPoint(trailer.transform().TransformPoint(hitch));

  truck.StartEngine(true);
  truck.SetThrottle(0.6f);
  float travelled = 0.0f;
  for (int step = 0; step < 750; ++step) {
    truck.SetSteering(step > 250 ? 0.5f : 0.0f);  // straight ahead, then round a bend
    const Vector3 before = truck.transform().position();
    Step();
    // Adds up the path step by step, since the straight line from start to end would be too short
    // once the truck is in the bend.
    travelled += glm::distance(before, truck.transform().position());
  }
  const engine::Transform& truckPose = truck.transform();
  const engine::Transform& trailerPose = trailer.transform();
  EXPECT_GT(travelled, 30.0f) << "the truck went somewhere";
  const Vector3 drift =
      truckPose.InverseTransformPoint(trailerPose.TransformPoint(hitch)) - hitchOnTruck;
  EXPECT_LT(glm::length(drift), 0.05f) << "the hitch holds";
  // The trailer's origin is 4 m behind the hitch, which is itself at about z = -4 on the truck. In
  // line it sits near -8; at a right angle it would reach -4, so the limit also catches a folded
  // rig.
  EXPECT_LT(truckPose.InverseTransformPoint(trailerPose.position()).z, -4.0f)
      << "the trailer is behind";
  EXPECT_GT(trailerPose.up().y, 0.95f) << "and upright";
}

}  // namespace
