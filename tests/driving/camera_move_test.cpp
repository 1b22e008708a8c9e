/*
 * Steps an orbit camera frame by frame under simulated wheel, touch and pointer input and checks
 * its angles, distance and position. The fixture makes a tagged player and a camera object; the
 * input tests first call Started(), so that the start routine has chosen its target and yaw before
 * they feed anything in. Input is set before a step and the camera's public fields are read after
 * it. The last two tests cover smaller components: one that switches itself off when it has no
 * orbit camera, and a menu camera that is hidden in garage scenes.
 */
#include <gtest/gtest.h>

#include "driving/camera_move.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "tests/driving/driving_fixture.hpp"

namespace driving_tests {
namespace {

using engine::Vector2;
using engine::Vector3;

TEST(ClampAngleTest, WrapsOnceThenClamps) {
  struct Case {
    float angle;
    float min;
    float max;
    float result;
  };
  // -1000 gains 360 once and stays at -640, since the limits of 720 either way let it through.
  // -360 is left as it is, so wrapping starts strictly beyond a full turn.
  for (const Case& c :
       {Case{45.0f, 10.0f, 80.0f, 45.0f}, Case{5.0f, 10.0f, 80.0f, 10.0f},
        Case{95.0f, 10.0f, 80.0f, 80.0f}, Case{-370.0f, -720.0f, 720.0f, -10.0f},
        Case{370.0f, -720.0f, 720.0f, 10.0f}, Case{-1000.0f, -720.0f, 720.0f, -640.0f},
        Case{-360.0f, -720.0f, 720.0f, -360.0f}}) {
    SCOPED_TRACE(c.angle);
    EXPECT_FLOAT_EQ(CameraMove::ClampAngle(c.angle, c.min, c.max), c.result);
  }
}

/// An orbit camera round a player at (0, 1, 0), past its start routine.
class CameraMoveTest : public DrivingTest {
 protected:
  void SetUp() override {
    DrivingTest::SetUp();
    player = &Create("Player");
    player->SetTag("Player");
    player->transform().SetPosition({0.0f, 1.0f, 0.0f});
    engine::GameObject& eye = Create("Orbit Camera");
    // This yaw of 120 differs from the -15 that the start routine sets later, so a test can tell
    // the two stages apart.
    eye.transform().SetRotation(engine::Euler(30.0f, 120.0f, 0.0f));
    eye.AddComponent<engine::Camera>();
    orbit = &eye.AddComponent<CameraMove>();
    orbit->canDrag = true;
    orbit->pinchSpeed = 1.0f;
  }
  // Steps past the 0.3 s wait of the start routine. A fatal assertion only leaves this helper, so
  // callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test as well.
  void Started() {
    StepSeconds(0.4f);
    ASSERT_EQ(orbit->target.get(), player);
  }
  engine::InputState& input() { return engine.System<engine::InputState>(); }

  engine::GameObject* player = nullptr;
  CameraMove* orbit = nullptr;
};

TEST_F(CameraMoveTest, StartReadsItsAnglesThenTakesThePlayerAndTheNewYaw) {
  Step();
  EXPECT_NEAR(orbit->x, 120.0f, 1e-3f);
  EXPECT_NEAR(orbit->y, 30.0f, 1e-3f);
  EXPECT_FALSE(orbit->target);
  StepSeconds(0.2f);
  EXPECT_FALSE(orbit->target) << "it waits 0.3 s";
  StepSeconds(0.2f);
  EXPECT_EQ(orbit->target.get(), player);
  EXPECT_EQ(orbit->x, -15.0f);
}

TEST_F(CameraMoveTest, ABodyOnTheCameraNoLongerTurns) {
  auto& body = orbit->gameObject().AddComponent<engine::Rigidbody>();
  // Dragging is off to show that the freeze does not depend on it.
  orbit->canDrag = false;
  Step();
  EXPECT_TRUE(body.freezeRotation());
}

TEST_F(CameraMoveTest, GarageKeepsTheSceneTarget) {
  orbit->isGarage = true;
  engine::GameObject& stand = Create("Stand");
  orbit->target = stand;
  // Long enough for the start routine to have taken the tagged player instead, had this not been a
  // garage.
  StepSeconds(0.4f);
  EXPECT_EQ(orbit->target.get(), &stand);
}

TEST_F(CameraMoveTest, CirclesTheTargetAtItsDistanceAndHeight) {
  ASSERT_NO_FATAL_FAILURE(Started());
  orbit->yOffset = 0.5f;
  Step();
  // The orbit centre is the player raised by yOffset, here (0, 1.5, 0). The camera must look
  // straight at that point, not at the player's own origin.
  const Vector3 centre = player->transform().position() + Vector3{0.0f, 0.5f, 0.0f};
  EXPECT_NEAR(glm::length(orbit->transform().position() - centre), 1.5f, 1e-4f);
  EXPECT_LT(glm::length(orbit->transform().forward() -
                        glm::normalize(centre - orbit->transform().position())),
            1e-4f);
}

TEST_F(CameraMoveTest, WheelZoomIsProportionalAndClamped) {
  ASSERT_NO_FATAL_FAILURE(Started());
  orbit->distance = 1.0f;
  input().SetAxis("Mouse ScrollWheel", 0.1f);
  Step();
  EXPECT_FLOAT_EQ(orbit->distance, 1.1f);
  // Ten more turns of the wheel would carry the distance past 1.5, so it has to stop there; the
  // negative turns must likewise stop at 0.5.
  for (int i = 0; i < 10; ++i) {
    input().SetAxis("Mouse ScrollWheel", 0.1f);
    Step();
  }
  EXPECT_FLOAT_EQ(orbit->distance, 1.5f);
  for (int i = 0; i < 20; ++i) {
    input().SetAxis("Mouse ScrollWheel", -0.5f);
    Step();
  }
  EXPECT_FLOAT_EQ(orbit->distance, 0.5f);
}

TEST_F(CameraMoveTest, OneFingerOrbitsPitchWithinItsLimitsAndYawFreely) {
  ASSERT_NO_FATAL_FAILURE(Started());
  input().BeginTouch(0, {500.0f, 500.0f});
  Step();
  input().MoveTouch(0, {510.0f, 500.0f});
  Step();
  // Ten pixels times 175 times 0.02 is 35 degrees, so the yaw goes from -15 to 20.
  EXPECT_FLOAT_EQ(orbit->x, -15.0f + 10.0f * 175.0f * 0.02f);
  Vector2 at{510.0f, 500.0f};
  // At that rate each 20 pixel step adds 70 degrees, so forty steps bring the yaw to about 2820,
  // far past the 720 checked below.
  for (int i = 0; i < 40; ++i) {
    at += Vector2{20.0f, -20.0f};
    input().MoveTouch(0, at);
    Step();
  }
  EXPECT_EQ(orbit->y, 80.0f) << "dragging down raises the pitch to its limit";
  EXPECT_GT(orbit->x, 720.0f) << "yaw is never wrapped";
  for (int i = 0; i < 40; ++i) {
    at += Vector2{0.0f, 20.0f};
    input().MoveTouch(0, at);
    Step();
  }
  EXPECT_EQ(orbit->y, 10.0f);
}

TEST_F(CameraMoveTest, ParallelPinchTakesTheCloserBranch) {
  ASSERT_NO_FATAL_FAILURE(Started());
  orbit->distance = 1.0f;
  orbit->maxDistance = 10.0f;
  input().BeginTouch(0, {400.0f, 400.0f});
  input().BeginTouch(1, {600.0f, 400.0f});
  Step();
  orbit->lastDist = 200.0f;  // as the previous pinch ended
  // Both fingers go 10 pixels right, so their spacing is still 200 and equals lastDist.
  input().MoveTouch(0, {410.0f, 400.0f});
  input().MoveTouch(1, {610.0f, 400.0f});
  Step();
  EXPECT_FLOAT_EQ(orbit->distance, 1.0f) << "both moved the same way: no difference of movement";
  // The spacing grows only from 200 to about 200.25, yet the distance grows by a whole 1: the
  // amount comes from the 10 pixels of movement, and the spacing only decides the direction.
  input().MoveTouch(0, {410.0f, 410.0f});
  Step();
  EXPECT_FLOAT_EQ(orbit->curDist, glm::length(Vector2{200.0f, 10.0f}));
  EXPECT_NEAR(orbit->distance, 1.0f + 10.0f / 10.0f, 1e-4f) << "apart: farther";
  // The spacing falls to about 160.3, so the 40 pixels of movement are subtracted: 2 - 4 = -2,
  // below the lower limit until the next step.
  input().MoveTouch(0, {450.0f, 410.0f});
  Step();
  EXPECT_NEAR(orbit->distance, 2.0f - 40.0f / 10.0f, 1e-4f) << "closer, not clamped this frame";
  Step();
  EXPECT_FLOAT_EQ(orbit->distance, 0.5f) << "clamped from the next frame";
}

TEST_F(CameraMoveTest, TwoStillFingersOrbitByThePointerAxes) {
  ASSERT_NO_FATAL_FAILURE(Started());
  input().BeginTouch(0, {400.0f, 400.0f});
  input().BeginTouch(1, {600.0f, 400.0f});
  Step();
  const float distance = orbit->distance;
  // The fingers rest, so the pointer axis sets the yaw: 2 x 175 x 0.02 adds 7 degrees, from -15 to
  // -8.
  input().SetAxis("Mouse X", 2.0f);
  input().SetAxis("Mouse Y", -1.0f);
  Step();
  EXPECT_FLOAT_EQ(orbit->x, -15.0f + 2.0f * 175.0f * 0.02f);
  EXPECT_FLOAT_EQ(orbit->distance, distance) << "no pinch without movement";
}

TEST_F(CameraMoveTest, DoesNothingWithoutDragCameraOrTarget) {
  ASSERT_NO_FATAL_FAILURE(Started());
  const Vector3 at = orbit->transform().position();
  orbit->canDrag = false;
  // This scroll would zoom in and so move the camera if dragging were allowed.
  input().SetAxis("Mouse ScrollWheel", -0.5f);
  Step();
  EXPECT_EQ(orbit->transform().position(), at);
  orbit->canDrag = true;
  // The component is gone before the next step, and canDrag is on again, so only the lack of a
  // camera can hold the object still.
  engine::DestroyImmediate(*orbit->gameObject().GetComponent<engine::Camera>());
  input().SetAxis("Mouse ScrollWheel", -0.5f);
  Step();
  EXPECT_EQ(orbit->transform().position(), at) << "a camera object without a camera never moves";
}

TEST_F(CameraMoveTest, DragCameraWithoutItsOrbitCameraSwitchesItselfOff) {
  auto& lonely = Create("Lonely").AddComponent<DragCamera>();
  auto& paired = Create("Paired").AddComponent<DragCamera>();
  // The link must be made before the first step, in which an unpaired component turns itself off.
  paired.cm = *orbit;
  Step();
  EXPECT_FALSE(lonely.enabled());
  EXPECT_TRUE(paired.enabled());
}

TEST(MenuCameraTest, GarageScenesHaveNoMenuCamera) {
  // "Night Garage 2" shows that the word counts anywhere in the scene's name, not just as the
  // whole name.
  for (const auto& [scene, active] :
       {std::pair{"Garage", false}, {"Night Garage 2", false}, {"drift", true}}) {
    SCOPED_TRACE(scene);
    engine::Engine world;
    engine::GameObject* menu = nullptr;
    // The builder runs when the scene is loaded, so menu is set by the time the tick is over and
    // it is read.
    world.RegisterScene(scene, [&](engine::Scene& made) {
      menu = &made.CreateGameObject("Menu Camera");
      menu->AddComponent<MenuCamera>();
    });
    world.LoadScene(scene);
    world.Tick(0.02f);
    EXPECT_EQ(menu->activeSelf(), active);
  }
}

}  // namespace
}  // namespace driving_tests
