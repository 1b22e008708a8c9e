/*
 * Checks the two level features that change the cameras: hitching a trailer and entering a camera
 * zone. The trailer test drives the truck to the hitch with the autopilot and then follows the
 * effects through checkpoint chain, joint, follow camera and lights. After that, and in the zone
 * test throughout, trigger handlers are called directly with a chosen collider, so no driving is
 * needed. Both tests first let half a second pass and check the state before anything is
 * triggered.
 */
#include <gtest/gtest.h>

#include "app/parking_demo.hpp"
#include "app/truck_autopilot.hpp"
#include "driving/camera_manager.hpp"
#include "driving/smooth_follow.hpp"
#include "game/parking_checkpoints.hpp"
#include "game/parking_manager.hpp"
#include "game/parking_trailer.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/drift_scene_data.hpp"
#include "scenes/vehicle_catalogue.hpp"
#include "tests/scenes/drift_scene_fixture.hpp"

namespace scene_tests {
namespace {

// Level 4 has a trailer, level 5 a camera zone.
constexpr int kTrailerLevel = 3;
// Both constants are zero-based indexes, as Load expects, and so one less than the level number.
constexpr int kZoneLevel = 4;

engine::Collider& Named(const char* name) {
  return *engine::GameObject::Find(name)->GetComponent<engine::Collider>();
}

bool CameraOn(const char* name) {
  return engine::GameObject::Find(name)->GetComponent<engine::Camera>()->enabled();
}

TEST_F(DriftSceneTest, BackingOntoTheTrailerHitchesItAndItsLightsTakeOver) {
  ASSERT_NO_FATAL_FAILURE(Load(0, false, kTrailerLevel));
  const auto yard = busdrive::scenes::LoadBuiltInDriftScene().data;
  const auto catalogue = busdrive::scenes::LoadBuiltInVehicleCatalogue().data;
  const auto& level = yard->levels[kTrailerLevel];
  auto* trailer = engine::FindObjectOfType<Trailer>();
  ASSERT_NE(trailer, nullptr);
  auto* chain = engine::GameObject::FindWithTag("Manager")->GetComponent<CheckpointManager>();
  // Gives the chain time to move on by itself, so that the 0 checked next shows it is really
  // waiting.
  StepSeconds(0.5f);
  EXPECT_EQ(chain->currentCheckpoint, 0) << "the chain waits for the trailer";
  EXPECT_FALSE(trailer->isActive);

  const busdrive::ParkingRoute route =
      busdrive::RouteThrough(level, catalogue->vehicles[0].truck, catalogue->trailer);
  auto& pilot =
      engine().activeScene().CreateGameObject("Autopilot").AddComponent<busdrive::TruckAutopilot>();
  pilot.truck = Truck();
  // Passes just the first point of the route and no final pose: the drive ends at the trailer and
  // does not go on to the bay.
  pilot.Drive({route.points.front()});
  ASSERT_TRUE(session->RunUntil([&] { return trailer->isActive; }, 20.0f));
  // Hitching counts as passing checkpoint 0, so the chain stands at 1 and that checkpoint's object
  // must now be active.
  EXPECT_EQ(chain->currentCheckpoint, 1);
  EXPECT_TRUE(chain->checkpoints[1]->activeSelf());
  auto* joint = trailer->GetComponent<engine::ConfigurableJoint>();
  // The joint has to hold the truck's own rigid body; otherwise the trailer would count as active
  // without being pulled by this truck.
  EXPECT_EQ(joint->connectedBody(), Truck().gameObject().GetComponent<engine::Rigidbody>());
  auto* follow = engine::FindObjectOfType<SmoothFollow>();
  EXPECT_EQ(follow->cameraMode, CameraMode::WithTrailer);
  auto* cameras = Truck().gameObject().GetComponent<CameraManager>();
  EXPECT_TRUE(cameras->canChangeCamera);
  EXPECT_TRUE(CameraOn(busdrive::scenes::kChaseCameraName));
  // The truck's light lists now point at the trailer's lights, so braking and reversing code that
  // uses the lists works on those without knowing about the trailer.
  EXPECT_EQ(Truck().brakeLights[0]->gameObject().name(), "Trailer Brake Light 0");
  EXPECT_EQ(Truck().reverseLights[1]->gameObject().name(), "Trailer Reverse Light 1");
  auto* indicators = Truck().gameObject().GetComponent<FlashLight>();
  EXPECT_EQ(indicators->flashLights[0]->gameObject().name(), "Trailer Indicator 0");

  // Each entry of the truck's hitch volume moves the chain on once more.
  auto* hitch = engine::GameObject::Find("Hitch Volume")->GetComponent<TrailerConnection>();
  // Called by hand with the trigger's collider, this takes the chain from 1 to 2 without moving
  // the truck.
  hitch->OnTriggerEnter(Named(busdrive::scenes::kConnectTriggerName));
  EXPECT_EQ(chain->currentCheckpoint, 2);
  // The truck's own collider goes through the same handler and must leave the count at 2.
  hitch->OnTriggerEnter(*Truck().gameObject().GetComponent<engine::Collider>());
  EXPECT_EQ(chain->currentCheckpoint, 2) << "only the hitch volume counts";
  EXPECT_EQ(Problems(), "");
}

TEST_F(DriftSceneTest, TheCameraZoneShowsTheBayCameraWhileTheTruckIsInside) {
  ASSERT_NO_FATAL_FAILURE(Load(0, false, kZoneLevel));
  StepSeconds(0.5f);
  auto* zone = engine::FindObjectOfType<TrailerCamera>();
  ASSERT_NE(zone, nullptr);
  // Find gives null for a hidden object, so the same lookup serves as the visibility check before
  // and after the zone is entered.
  EXPECT_EQ(engine::GameObject::Find("Bay Guide"), nullptr) << "hidden at start";
  auto* cameras = Truck().gameObject().GetComponent<CameraManager>();
  // Set to true first, so that the zone's switching it off on entry and back on at exit can both
  // be seen.
  cameras->canChangeCamera = true;
  engine::Collider& body = *Truck().gameObject().GetComponent<engine::Collider>();
  zone->OnTriggerEnter(body);
  // A frame runs after the entry before its effects are checked. The effects of the exit are
  // checked straight after the call.
  Step();
  EXPECT_TRUE(CameraOn(busdrive::scenes::kBayCameraName));
  EXPECT_FALSE(CameraOn(busdrive::scenes::kChaseCameraName));
  EXPECT_FALSE(cameras->canChangeCamera);
  EXPECT_NE(engine::GameObject::Find("Bay Guide"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Help Arrow"), nullptr) << "gone for good";
  zone->OnTriggerExit(body);
  // Leaving must undo the camera switch completely: chase camera on, bay camera off, and changing
  // cameras allowed again.
  EXPECT_TRUE(CameraOn(busdrive::scenes::kChaseCameraName));
  EXPECT_FALSE(CameraOn(busdrive::scenes::kBayCameraName));
  EXPECT_TRUE(cameras->canChangeCamera);
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace scene_tests
