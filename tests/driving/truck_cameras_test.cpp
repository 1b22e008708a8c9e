/*
 * Checks the cameras that look at a truck: the chase camera with its framings, damping, stored
 * resolution and scene reload, then the two components that switch between cameras, and the angle
 * interpolation. The chase tests register a scene whose builder counts its runs and refills the
 * fixture's pointers, so after a reload they refer to the newest objects. Enter() stores the value
 * that keeps the scene from reloading, loads it and steps one frame. The switcher tests work in
 * the plain test scene and compare which cameras or objects are on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "driving/camera_manager.hpp"
#include "driving/smooth_follow.hpp"
#include "platform/app/screen.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/camera.hpp"
#include "save/pref_keys.hpp"
#include "tests/driving/driving_fixture.hpp"

namespace driving_tests {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;
using engine::Vector3;

/// Horizontal distance between two points.
float Across(const Vector3& a, const Vector3& b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

/// A truck scene whose builds are counted: the truck and the chase camera.
class ChaseCameraTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    engine.RegisterScene("drift", [this](engine::Scene& scene) {
      ++builds;
      BuildRoad(scene);
      truck = BuildTestTruck(scene);
      engine::GameObject& eye = scene.CreateGameObject("Main Camera");
      camera = &eye.AddComponent<engine::Camera>();
      follow = &eye.AddComponent<SmoothFollow>();
    });
  }
  // With 3 stored under Loaded, the scene takes itself as already reloaded and is built once. Pass
  // false to start with nothing stored and see the reload happen.
  void Enter(bool seen = true) {
    if (seen) engine::PlayerPrefs::SetInt(std::string(PrefKeys::Loaded), 3);
    engine.LoadScene("drift");
    Step();
  }
  int builds = 0;
  TestTruck truck;
  engine::Camera* camera = nullptr;
  SmoothFollow* follow = nullptr;
};

TEST_F(ChaseCameraTest, FindsThePlayerAndTakesTheTruckFramingAtStart) {
  Enter();
  EXPECT_EQ(follow->target.get(), &truck.controller->gameObject());
  EXPECT_EQ(follow->CarRigidBody.get(), truck.body);
  EXPECT_EQ(follow->cameraMode, CameraMode::NonTrailer);
  EXPECT_FLOAT_EQ(follow->distance, 10.76f);
  EXPECT_FLOAT_EQ(follow->height, 3.2f);
}

TEST_F(ChaseCameraTest, FramingsByMode) {
  Enter();
  struct Case {
    CameraMode mode;
    float distance;
    float height;
  };
  // The scene starts in NonTrailer, so the trailer row comes first; otherwise the first row would
  // pass without changing anything.
  for (const Case& c :
       {Case{CameraMode::WithTrailer, 25.71f, 7.25f}, Case{CameraMode::NonTrailer, 10.76f, 3.2f}}) {
    follow->UpdateCameraMode(c.mode);
    EXPECT_EQ(follow->cameraMode, c.mode);
    EXPECT_FLOAT_EQ(follow->distance, c.distance);
    EXPECT_FLOAT_EQ(follow->height, c.height);
  }
  // The last row left the distance at 10.76, and a value outside the two named modes has to leave
  // it there.
  follow->UpdateCameraMode(static_cast<CameraMode>(5));
  EXPECT_EQ(static_cast<int>(follow->cameraMode), 5);
  EXPECT_FLOAT_EQ(follow->distance, 10.76f) << "another value changes only the mode";
}

TEST_F(ChaseCameraTest, TrailerFramingMovesOutAtOnceAndRisesSmoothly) {
  Enter();
  // Lets the truck settle and the camera reach its resting height, 3.2 above the truck, so that
  // the rise starts from a known place.
  StepSeconds(5.0f);
  const Vector3 truckAt = truck.controller->transform().position();
  follow->UpdateCameraMode(CameraMode::WithTrailer);
  Step();
  const Vector3 eye = follow->transform().position();
  EXPECT_NEAR(Across(eye, truckAt), 25.71f, 0.01f) << "distance at once";
  // The goal moves from 3.2 to 7.25 above the truck. After one frame the camera must still be
  // below 4, so it has covered less than 0.8 of the 4.05 to go.
  EXPECT_LT(eye.y, truckAt.y + 4.0f) << "height smoothly";
  StepSeconds(5.0f);
  EXPECT_NEAR(follow->transform().position().y, truckAt.y + 7.25f, 0.05f);
}

TEST_F(ChaseCameraTest, ATruckTurningOnTheSpotDoesNotTurnTheCamera) {
  Enter();
  StepSeconds(2.0f);
  const float before = follow->transform().eulerAngles().y;
  truck.controller->transform().SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
  StepSeconds(2.0f);
  // DeltaAngle compares across the 0/360 seam, where a plain difference of 359.9 and 0.1 would
  // look like almost a full turn.
  EXPECT_LT(std::abs(engine::DeltaAngle(follow->transform().eulerAngles().y, before)), 0.5f);
  EXPECT_LT(follow->rotationDamping, 1e-3f);
}

TEST_F(ChaseCameraTest, TurningDampingGrowsWithSpeedToItsFullRate) {
  Enter();
  // Without gravity the truck does not drop or bounce, so its speed is the one set here.
  engine::PhysicsWorld::Current().SetGravity(Vector3{0.0f});
  // A third of the higher speed already gives half the damping, so the damping is not simply
  // proportional up to 20.
  for (const auto& [speed, damping] : {std::pair{20.0f / 3.0f, 1.5f}, {20.0f, 3.0f}}) {
    truck.body->SetVelocity({0.0f, 0.0f, speed});
    Step();
    EXPECT_NEAR(follow->rotationDamping, damping, 0.01f) << speed;
  }
}

TEST_F(ChaseCameraTest, StoredResolutionsOfTheSettings) {
  struct Case {
    int stored;
    int width;
    int height;
    bool wide;
  };
  // The first three rows select a resolution by its height. The value 2 stands for none of them
  // and must leave the screen as it was.
  for (const Case& c : {Case{720, 1280, 720, true}, Case{506, 900, 506, true},
                        Case{1080, 1920, 1080, true}, Case{2, 640, 480, false}}) {
    SCOPED_TRACE(c.stored);
    // Puts back a size that no stored setting produces, so a row cannot pass on what the row
    // before it left behind.
    engine::Screen::SetResolution(640, 480, false);
    engine::PlayerPrefs::SetInt(std::string(PrefKeys::Resolution), c.stored);
    // Stores 3 again on every pass. The previous entry left 7 there, which would make the scene
    // reload.
    Enter();
    EXPECT_EQ(engine::Screen::width(), c.width);
    EXPECT_EQ(engine::Screen::height(), c.height);
    EXPECT_EQ(engine::Screen::fullScreen(), c.wide);
    if (c.wide) {
      // 900 / 506 is 1.7787, not 1.7778, so the 506 row passes only if the aspect is set to 16:9
      // rather than worked out from the pixels.
      EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9.0f);
    }
  }
}

TEST_F(ChaseCameraTest, EveryEntryReloadsTheSceneOnce) {
  // The first build finds no 3, stores it and loads the scene again; the second build finds the 3
  // and stores 7.
  Enter(false);  // a fresh install: nothing stored
  Step();
  EXPECT_EQ(builds, 2) << "the first start reloads";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Loaded"), 7) << "3, then 7 after the reload";
  Step(5);
  EXPECT_EQ(builds, 2);
  // Builds 3 and 4 repeat the pattern: the 7 left behind leads to a reload, and the 3 stored for
  // it ends the chain.
  engine.LoadScene("drift");
  Step(3);
  EXPECT_EQ(builds, 4) << "7 is not 3: entering again reloads again";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Loaded"), 7);
}

class CameraSwitchersTest : public DrivingTest {
 protected:
  engine::Camera& Camera(const char* name, bool enabled) {
    auto& camera = Create(name).AddComponent<engine::Camera>();
    camera.SetEnabled(enabled);
    return camera;
  }
  static std::vector<bool> Enabled(const std::vector<engine::Camera*>& cameras) {
    std::vector<bool> states;
    states.reserve(cameras.size());
    for (const auto* camera : cameras) states.push_back(camera->enabled());
    return states;
  }
};

TEST_F(CameraSwitchersTest, NextCamCyclesTheNamedCamerasAndWraps) {
  std::vector<engine::Camera*> cams = {&Camera("Chase", true), &Camera("Cab", false),
                                       &Camera("Orbit", false)};
  auto& manager = Create("Truck").AddComponent<CameraManager>();
  // The names are looked up at the start, so both the cameras and this list must exist before the
  // step.
  manager.camerasName = {"Chase", "Cab", "Orbit"};
  manager.NextCam();
  EXPECT_EQ(manager.CameraID, 0) << "changes wait for the start";
  Step();
  ASSERT_EQ(manager.Cams.size(), 3u);
  EXPECT_TRUE(manager.canChangeCamera);
  manager.NextCam();
  EXPECT_EQ(Enabled(cams), (std::vector<bool>{false, true, false}));
  manager.NextCam();
  manager.NextCam();
  EXPECT_EQ(manager.CameraID, 0) << "wraps after the last";
  EXPECT_EQ(Enabled(cams), (std::vector<bool>{true, false, false}));
  manager.canChangeCamera = false;
  // Clearing canChangeCamera blocks NextCam alone: ActivateCam(2) below still switches while it is
  // false.
  manager.NextCam();
  EXPECT_EQ(manager.CameraID, 0);
  manager.ActivateCam(2);
  EXPECT_EQ(Enabled(cams), (std::vector<bool>{false, false, true}));
  manager.ActivateCam(3);
  EXPECT_TRUE(log.Contains("CameraManager: no camera 3 of 3"));
}

TEST_F(CameraSwitchersTest, AMissingCameraNameIsReported) {
  auto& manager = Create("Truck").AddComponent<CameraManager>();
  // With a single entry NextCam wraps round to the same empty one, so it must get past the entry
  // without using a camera.
  manager.camerasName = {"Nowhere"};
  Step();
  EXPECT_TRUE(log.Contains("CameraManager: no camera named \"Nowhere\" for entry 0"));
  manager.NextCam();  // an empty entry is skipped
}

TEST_F(CameraSwitchersTest, CameraSwitchActivatesOneObject) {
  engine::GameObject& main = Create("Main Camera");
  std::vector<engine::GameObject*> objects = {&Create("A"), &Create("B")};
  auto& switcher = Create("Switch").AddComponent<CameraSwitch>();
  for (auto* object : objects) switcher.cameras.emplace_back(*object);
  Step();
  EXPECT_EQ(switcher.mainCamera.get(), &main);
  // The switcher starts at object 0, so the first call turns that one off and object 1 on, and the
  // second wraps back to 0.
  switcher.NextCamera();
  EXPECT_FALSE(objects[0]->activeSelf());
  EXPECT_TRUE(objects[1]->activeSelf());
  switcher.NextCamera();
  EXPECT_EQ(switcher.currentCamera, 0);
  EXPECT_TRUE(objects[0]->activeSelf());
  switcher.SelectCamera(1);
  EXPECT_TRUE(objects[1]->activeSelf());
  EXPECT_FALSE(objects[0]->activeSelf());
}

TEST(LerpAngleTest, TakesTheShorterWayRound) {
  // From 350 to 10 the short way is +20, so halfway is 350 + 10 = 360. The result is not folded
  // back into 0..360.
  EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  // The same arc backwards is -20: 10 - 10 = 0, the same direction as the 360 above.
  EXPECT_FLOAT_EQ(LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(LerpAngle(0.0f, 90.0f, 2.0f), 90.0f) << "t is clamped";
}

}  // namespace
}  // namespace driving_tests
