/*
 * Checks which objects an Activator switches as the camera's mode changes, for the player's car
 * and for another one. A test that needs a camera makes it before AddActivator, whose frame lets
 * the component start and apply the current mode. After that SetMode is enough: the expectations
 * follow it with no frame in between. The place of HideAll matters, since it decides whether a
 * shown object is the work of the start or of a later change.
 */
#include <gtest/gtest.h>

#include "platform/vehicle/car_builder.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "tests/support/test_world.hpp"
#include "ui/activator.hpp"

namespace {

using engine::CarCamera;
using engine::CarCameraMode;
using engine::CarController;
using engine::GameObject;
using Korvane::UI::Activator;
using Korvane::UI::ActivatorList;
using Korvane::UI::ActivatorObjects;

/// Two cars (the first is the player's) and three objects to switch: the
/// dashboard appears in first person, the body and the mirror in third
/// person, and the body disappears in first person.
class ActivatorTest : public testing_support::TestWorld {
 protected:
  ActivatorTest() {
    player = engine::BuildCar(scene()).GetComponent<CarController>();
    other = engine::BuildCar(scene()).GetComponent<CarController>();
    dashboard = &Create("Dashboard");
    body = &Create("Body");
    mirror = &Create("Mirror");
  }

  Activator& AddActivator(CarController& car) {
    Activator* activator = nullptr;
    // The lists are filled in the same Build call that adds the component, so they are in place
    // before the frame below runs its start.
    engine.Build([&] {
      activator = &car.gameObject().AddComponent<Activator>();
      activator->activators = {
          ActivatorList{CarCameraMode::FirstPerson, {{true, {dashboard}}, {false, {body}}}},
          ActivatorList{CarCameraMode::ThirdPerson, {{true, {body}}}},
          ActivatorList{CarCameraMode::ThirdPerson, {{true, {mirror}}}},
      };
    });
    Step();
    return *activator;
  }
  CarCamera& AddCamera() { return Create("Camera").AddComponent<CarCamera>(); }
  void HideAll() {
    for (GameObject* object : {dashboard.get(), body.get(), mirror.get()}) object->SetActive(false);
  }
  bool Shown(const engine::Ref<GameObject>& object) const { return object->activeSelf(); }

  engine::Ref<CarController> player;
  engine::Ref<CarController> other;
  engine::Ref<GameObject> dashboard;
  engine::Ref<GameObject> body;
  engine::Ref<GameObject> mirror;
};

TEST_F(ActivatorTest, StartAppliesTheCurrentModeAndEveryChangeAppliesTheNewOne) {
  CarCamera& camera = AddCamera();
  HideAll();
  AddActivator(*player);
  EXPECT_TRUE(Shown(body));
  EXPECT_TRUE(Shown(mirror)) << "two entries of one mode both apply";
  EXPECT_FALSE(Shown(dashboard));

  camera.SetMode(CarCameraMode::FirstPerson);
  EXPECT_TRUE(Shown(dashboard));
  EXPECT_FALSE(Shown(body));
  EXPECT_TRUE(Shown(mirror)) << "nothing is undone for other modes";

  // Back in third person only what third person lists changes.
  camera.SetMode(CarCameraMode::ThirdPerson);
  EXPECT_TRUE(Shown(dashboard));
  EXPECT_TRUE(Shown(body));
}

TEST_F(ActivatorTest, AVehicleThatIsNotThePlayersIgnoresModeChanges) {
  // With everything hidden, any list applied by mistake would show: first person turns the
  // dashboard on, third person the body and the mirror.
  CarCamera& camera = AddCamera();
  HideAll();
  AddActivator(*other);
  camera.SetMode(CarCameraMode::FirstPerson);
  camera.SetMode(CarCameraMode::ThirdPerson);
  EXPECT_FALSE(Shown(dashboard));
  EXPECT_FALSE(Shown(body));
  EXPECT_FALSE(Shown(mirror));
}

TEST_F(ActivatorTest, WithoutAPlayerCameraEnablingAndStartingChangeNothing) {
  HideAll();
  Activator& activator = AddActivator(*player);
  // The start has already run in AddActivator's frame; switching off and on covers the enabling as
  // well.
  activator.SetEnabled(false);
  activator.SetEnabled(true);
  EXPECT_FALSE(Shown(body));
  EXPECT_FALSE(Shown(mirror));
}

TEST_F(ActivatorTest, TheLaterGroupWinsWhenTwoTouchOneObject) {
  CarCamera& camera = AddCamera();
  Activator& activator = AddActivator(*player);
  // This entry is added after the start, so it counts only if the lists are read at the mode
  // change. Its first group hides the mirror and its second shows it; in the reverse order the
  // mirror would end hidden.
  activator.activators.push_back(
      ActivatorList{CarCameraMode::TopDown, {{false, {mirror}}, {true, {mirror}}}});
  mirror->SetActive(false);
  camera.SetMode(CarCameraMode::TopDown);
  EXPECT_TRUE(Shown(mirror));
}

TEST_F(ActivatorTest, ADisabledActivatorNoLongerListens) {
  CarCamera& camera = AddCamera();
  Activator& activator = AddActivator(*player);
  activator.SetEnabled(false);
  // Hidden after the activator has started, so that a dashboard shown later could come only from
  // the mode change.
  HideAll();
  camera.SetMode(CarCameraMode::FirstPerson);
  EXPECT_FALSE(Shown(dashboard));
}

}  // namespace
