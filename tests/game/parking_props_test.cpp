/*
 * Tests the small parts around a parking level: skid marks, two clocks, the level and truck
 * loaders, the volume display and the stop trigger. A test builds the component on plain objects,
 * fills its public fields or the stored preferences, steps the engine and reads the result back
 * from the scene. The skid marks need settled physics, so their fixture lets a cart come to rest
 * first. Suites based on TruckParkingTest also use its manager, which holds the finished and
 * failed state that the clock and the display depend on.
 */
#include <gtest/gtest.h>

#include "game/parking_loaders.hpp"
#include "game/parking_scene_triggers.hpp"
#include "game/parking_time_down.hpp"
#include "game/parking_volume_hud.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "tests/game/parking_fixture.hpp"

namespace parking_tests {
namespace {

class SkidMarksTest : public testing_support::TestWorld {
 protected:
  SkidMarksTest() {
    // The component finds its mark by name, so this name has to match skidMarkPrefab below.
    engine.RegisterTemplate("Mark", [](engine::Scene& scene) -> engine::GameObject& {
      return scene.CreateGameObject("Mark");
    });
    engine::GameObject& ground = Create("Ground");
    // The box is 1 m high and centred at -0.5, which puts its top at y = 0. Its 400 m width keeps
    // the sliding cart on it.
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<engine::BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
    engine::GameObject& cart = Create("Cart");
    cart.transform().SetPosition({0.0f, 0.6f, 0.0f});
    body = &cart.AddComponent<engine::Rigidbody>();
    body->SetMass(500.0f);
    cart.AddComponent<engine::BoxCollider>().SetSize({1.5f, 0.3f, 2.0f});
    for (const engine::Vector3 at : {engine::Vector3{-0.7f, 0.0f, 0.8f},
                                     {0.7f, 0.0f, 0.8f},
                                     {-0.7f, 0.0f, -0.8f},
                                     {0.7f, 0.0f, -0.8f}}) {
      engine::GameObject& hub = Create("Wheel", &cart.transform());
      hub.transform().SetLocalPosition(at);
      auto& wheel = hub.AddComponent<engine::WheelCollider>();
      wheel.SetRadius(0.4f);
      wheel.SetFriction(0.0f);  // slides freely, so the test sets the slip
      // Only the first wheel made gets the component; marks is still empty on that pass alone, so
      // the tests follow a single skid.
      if (!marks) {
        marks = &hub.AddComponent<SkidMarks>();
        marks->CorrespondingCollider = wheel;
        marks->skidMarkPrefab = "Mark";
      }
    }
    StepSeconds(1.0f);  // settled on its wheels
  }
  /// A frame sliding sideways at `speed` m/s: a sideways slip of about that much.
  void Slide(float speed, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // Set again before each frame, so the speed under test does not drift with what the physics
      // did in the last one.
      body->SetVelocity({speed, 0.0f, 0.0f});
      Step();
    }
  }

  engine::Ref<engine::Rigidbody> body;
  engine::Ref<SkidMarks> marks;
};

TEST_F(SkidMarksTest, ASlipAboveTheOnThresholdLaysAMarkThatStaysBehind) {
  Slide(0.2f, 2);
  ASSERT_TRUE(marks->skiding);
  ASSERT_TRUE(marks->skid);
  EXPECT_EQ(marks->skid->name(), "skid");
  Slide(0.2f, 5);
  EXPECT_EQ(marks->skid->transform().parent(), nullptr) << "left in the world";
  // Kept separately so the test can tell that the mark outlives its skid and that the component
  // has not swapped it for another.
  const engine::Ref<engine::GameObject> first = marks->skid;
  // 0.05 lies between the thresholds: the skid neither ends nor starts.
  Slide(0.05f, 5);
  EXPECT_TRUE(marks->skiding);
  Slide(0.005f, 5);
  EXPECT_FALSE(marks->skiding);
  EXPECT_TRUE(first) << "the mark stays";
  Slide(0.05f, 5);
  EXPECT_FALSE(marks->skiding);
  EXPECT_EQ(marks->skid.get(), first.get()) << "no new mark";
}

class StopwatchTest : public testing_support::TestWorld {};

TEST_F(StopwatchTest, ShowsMinutesSecondsAndHundredths) {
  engine::GameObject& label = Create("Stopwatch");
  auto& watch = label.AddComponent<Timer>();
  watch.timerLabel = &label.AddComponent<engine::Text>();
  Step(1, 0.25f);  // starts
  // 245 frames of 0.25 s make 61.25 s: 1 minute, 1 second and 25 hundredths. The starting frame
  // before them adds nothing. 0.25 is exact in binary, so the sum carries no rounding error.
  Step(245, 0.25f);
  EXPECT_EQ(watch.timerLabel->text(), "01 : 01 : 25");
  EXPECT_EQ(watch.minutes, 1);
  EXPECT_EQ(watch.seconds, 1);
  EXPECT_EQ(watch.fraction, 25);
}

class StandAloneClockTest : public TruckParkingTest {};

TEST_F(StandAloneClockTest, WritesWithoutLeadingZerosAndFailsTheLevelOnItsObject) {
  // Added to the manager's own object, since that is the level this clock fails when it runs out.
  auto& clock = manager->gameObject().AddComponent<TimeDown>();
  clock._text = &Label("Plain Clock");
  clock.minutes = 1.0f;
  clock.seconds = 1.5f;
  Step();
  // 1.5 seconds less one frame is cut to 1, and no zero is put in front of it.
  EXPECT_EQ(clock._text->text(), "1:1");
  // Steps until the minute turns over. The limit of 200 frames keeps a clock that has stopped from
  // hanging the test.
  for (int frames = 0; clock.minutes > 0.0f && frames < 200; ++frames) Step();
  EXPECT_EQ(clock.seconds, 59.0f);
  EXPECT_EQ(clock._text->text(), "1:0") << "the new minute's frame writes nothing";
  Step();
  // One frame below 59 is already cut to 58, so 0:59 is never seen here.
  EXPECT_EQ(clock._text->text(), "0:58");
  EXPECT_FALSE(manager->failed());
  StepSeconds(59.5f);
  EXPECT_TRUE(manager->failed());
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 1);
  // The clock stays at its end during this second; the failure must not be counted again on every
  // frame.
  StepSeconds(1.0f);
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 1) << "failed once";
}

TEST_F(StandAloneClockTest, RunningOutAfterTheFinishFailsNothing) {
  auto& clock = manager->gameObject().AddComponent<TimeDown>();
  clock.seconds = 5.0f;
  Step();
  Park(true);
  // The finish comes within 4.1 s. The 1.5 s after it bring the total to 5.6 s, past the 5 s set
  // on the clock, so the end falls after the level is won.
  StepSeconds(4.1f);
  ASSERT_TRUE(manager->FinisheD);
  StepSeconds(1.5f);
  EXPECT_FALSE(manager->failed());
  EXPECT_FALSE(Shown(manager->FailedMenu));
  EXPECT_EQ(Stored(PrefKeys::TotalFailed), 0);
}

class LoadersTest : public testing_support::TestWorld {};

TEST_F(LoadersTest, TheStoredLevelIsShownAndOneOutsideTheListIsTheNearest) {
  struct Case {
    int stored;
    int shown;
    bool warned;
  };
  // With three levels, a stored 7 is brought down to index 2 and -1 up to 0, each with one log
  // entry. A valid 1 is used as it is, without a warning.
  for (const Case& c : {Case{1, 1, false}, Case{7, 2, true}, Case{-1, 0, true}}) {
    SCOPED_TRACE(c.stored);
    log.Clear();
    PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelID), c.stored);
    engine::GameObject& holder = Create("Levels");
    auto& loader = holder.AddComponent<LevelLoader>();
    for (int i = 0; i < 3; ++i) loader.Levels.emplace_back(&Create("Level", &holder.transform()));
    Step();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(loader.Levels[static_cast<std::size_t>(i)]->activeSelf(), i == c.shown) << i;
    }
    EXPECT_EQ(log.entries().size(), c.warned ? 1u : 0u);
    // Removed at once so that the next case starts without this loader and its levels.
    engine.DestroyImmediate(holder);
  }
}

TEST_F(LoadersTest, TheStoredTruckIsPlacedAtTheLoaderUnlessOneIsThere) {
  for (const char* name : {"Truck A", "Truck B"}) {
    engine.RegisterTemplate(name, [name](engine::Scene& scene) -> engine::GameObject& {
      engine::GameObject& truck = scene.CreateGameObject(name);
      truck.SetTag("Player");
      return truck;
    });
  }
  // The stored number is an index into the Vehicle list, so 1 means its second entry, Truck B.
  PlayerPrefs::SetInt(std::string(PrefKeys::TruckID), 1);
  engine::GameObject* made = nullptr;
  // Vehicle and the position are set inside the build, before the loader wakes. No frame is
  // stepped before the truck is looked up, so it has to be placed during the build.
  engine.Build([&] {
    engine::GameObject& spot = Create("Spawn");
    spot.transform().SetPosition({5.0f, 0.5f, -3.0f});
    spot.AddComponent<VehicleLoader>().Vehicle = {"Truck A", "Truck B"};
    made = &spot;
  });
  engine::GameObject& spot = *made;
  auto& loader = *spot.GetComponent<VehicleLoader>();
  engine::GameObject* truck = engine::GameObject::FindWithTag("Player");
  ASSERT_NE(truck, nullptr);
  EXPECT_EQ(truck->name(), "Truck B");
  EXPECT_EQ(truck->transform().position(), spot.transform().position());
  // A second call finds the truck already there and returns it, where a new one would give another
  // pointer.
  EXPECT_EQ(loader.PlaceVehicle(), truck) << "one truck only";
}

class VolumesDisplayTest : public TruckParkingTest {};

TEST_F(VolumesDisplayTest, ShowsWhichVolumesHoldWhileTheTruckIsInTheBay) {
  auto& display = Create("Display").AddComponent<ParkingVolumesHud>();
  display.manager = manager;
  display.panel = &Panel("Volumes", false);
  display.text = &Label("Volumes Text");
  Step();
  EXPECT_FALSE(display.panel->activeSelf()) << "not in the bay";
  // t2 and tBack are left unset, which is why the text below says no for back left and for back.
  manager->t0 = manager->t1 = manager->t3 = manager->tFront = true;
  Step();
  EXPECT_TRUE(display.panel->activeSelf());
  EXPECT_EQ(display.text->text(),
            "Front left: yes   Front right: yes\nBack left: no   Back right: yes\n"
            "Front: yes   Back: no");
  Park(true);
  StepSeconds(4.2f);
  ASSERT_TRUE(manager->FinisheD);
  EXPECT_FALSE(display.panel->activeSelf()) << "the level is over";
}

class StopTriggerTest : public testing_support::TestWorld {};

TEST_F(StopTriggerTest, AParkTaggedObjectShowsTheFinishAndHidesTheWay) {
  engine::GameObject& zone = Create("Stop");
  auto& stop = zone.AddComponent<dur>();
  stop.finish = &Create("Finish");
  stop.finish->SetActive(false);
  stop.yonet = &Create("Way");
  engine::GameObject& other = Create("Other");
  auto& collider = other.AddComponent<engine::BoxCollider>();
  other.SetTag("Untagged");
  // The handler is called directly, so no physics step is needed. The untagged object goes first,
  // while the finish is still hidden and a wrong reaction would show.
  stop.OnTriggerEnter(collider);
  EXPECT_FALSE(stop.finish->activeSelf());
  other.SetTag("park");
  stop.OnTriggerEnter(collider);
  EXPECT_TRUE(stop.finish->activeSelf());
  EXPECT_FALSE(stop.yonet->activeSelf());
}

}  // namespace
}  // namespace parking_tests
