/*
 * Drives the minimap panel with simulated touches and checks the effect on a top-down camera and
 * the zoom buttons, then checks the controller that switches between minimap cameras. The panel is
 * built hidden; opening it switches on the gesture input and centres the camera on the vehicle.
 * Taps at fixed screen points press the zoom buttons. Drags pass through the recognizer, which
 * raises gesture events, and the panel pans on them only while its own map area is being dragged.
 * The fixture records the same events, so a pan's expected length follows from their number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/gesture_target.hpp"
#include "map/minimap_controller.hpp"
#include "map/minimap_ui.hpp"
#include "platform/gestures/gesture.hpp"
#include "platform/render/camera.hpp"
#include "tests/map/map_fixture.hpp"

namespace {

using engine::GestureRecognitionState;
using engine::Vector2;
using engine::Vector3;
using Korvane::Controllers::MinimapController;
using Korvane::UI::GestureTarget;
using Korvane::UI::MinimapUI;

// The height of 300 must survive: opening replaces only x and z, which takes the camera to (40,
// 300, -70).
constexpr Vector3 kCameraStart{0.0f, 300.0f, 0.0f};
constexpr Vector3 kVehicleAt{40.0f, 0.0f, -70.0f};
/// On the map (its rectangle covers the right half of the screen), and off it.
constexpr Vector2 kOnMap{600.0f, 300.0f};
constexpr Vector2 kOffMap{200.0f, 300.0f};

/// The minimap panel, built hidden: the map's drag area on the right half of
/// the screen, the driving controls on the left, the zoom buttons at the
/// bottom left, a top-down camera and the gesture input.
class MinimapTest : public testing_support::MapTest {
 protected:
  // `cameraSize` is the size the camera has before the first opening, and so the default that a
  // reopening returns to.
  void BuildMinimap(float cameraSize = 150.0f) {
    engine.Build([&] {
      BuildGestureInput();
      vehicle = &BuildVehicle(kVehicleAt);
      engine::GameObject& view = Create("MinimapCamera");
      view.transform().SetPositionAndRotation(kCameraStart, engine::Euler(90.0f, 0.0f, 0.0f));
      camera = &view.AddComponent<engine::Camera>();
      camera->SetOrthographic(true);
      camera->SetOrthographicSize(cameraSize);

      // Positions count from the screen's middle at (400, 300): -200 with a width of 400 covers x
      // from 0 to 400, and the map at +200 covers 400 to 800.
      AddImage("DrivingControls", root(), {-200.0f, 0.0f}, {400.0f, 600.0f});
      engine::RectTransform& panel = AddRect("Minimap", root(), {0.0f, 0.0f}, {800.0f, 600.0f});
      target = &AddImage("Map", panel, {200.0f, 0.0f}, {400.0f, 600.0f})
                    .gameObject()
                    .AddComponent<GestureTarget>();
      // (400 - 300, 300 - 250) puts this button at (100, 50) on the screen and the next at (200,
      // 50), the points that PressZoomIn and PressZoomOut tap. Move a button and its tap must move
      // too.
      zoomIn = &AddButton("ZoomIn", panel, {-300.0f, -250.0f});
      zoomOut = &AddButton("ZoomOut", panel, {-200.0f, -250.0f});
      minimap = &panel.gameObject().AddComponent<MinimapUI>();
      minimap->minimapCamera = camera;
      minimap->target = target;
      minimap->zoomInButton = zoomIn;
      minimap->zoomOutButton = zoomOut;
      minimap->fingerTracker = tracker;
      minimap->recognizer = recognizer;
      // Hidden before the build ends, so the panel first opens when a test calls Open, with the
      // references above already set.
      panel.gameObject().SetActive(false);
    });
    // Listens to the event itself, so `raised` also holds gestures that the panel ignores.
    gestures = engine::GestureEvents::OnGesture.Subscribe(
        [this](const engine::Gesture& gesture) { raised.push_back(gesture.state); });
    Step();
  }
  void Open() { minimap->gameObject().SetActive(true); }
  void Close() { minimap->gameObject().SetActive(false); }
  [[nodiscard]] Vector3 CameraAt() const { return camera->transform().position(); }
  [[nodiscard]] float Size() const { return camera->orthographicSize(); }
  void PressZoomIn() { Tap({100.0f, 50.0f}); }
  void PressZoomOut() { Tap({200.0f, 50.0f}); }
  /// Gesture events raised with a state other than Ended.
  [[nodiscard]] int Moves() const {
    int moves = 0;
    for (GestureRecognitionState state : raised) moves += state != GestureRecognitionState::Ended;
    return moves;
  }

  engine::Ref<engine::CarController> vehicle;
  engine::Ref<engine::Camera> camera;
  engine::Ref<GestureTarget> target;
  engine::Ref<engine::Button> zoomIn;
  engine::Ref<engine::Button> zoomOut;
  engine::Ref<MinimapUI> minimap;
  std::vector<GestureRecognitionState> raised;
  // Declared after `raised`, so it is destroyed before the vector its callback writes to.
  engine::Connection gestures;
};

TEST_F(MinimapTest, OpeningCentresOnTheVehicleAtTheDefaultSize) {
  BuildMinimap();
  Open();
  EXPECT_EQ(CameraAt(), (Vector3{40.0f, 300.0f, -70.0f}));  // its height is kept
  EXPECT_EQ(Size(), 150.0f);
  EXPECT_TRUE(tracker->gameObject().activeSelf());
  EXPECT_TRUE(tracker->enabled());
  EXPECT_TRUE(recognizer->enabled());

  // Moves both the size and the position away from their defaults, so that the second opening has
  // something to restore.
  PressZoomOut();
  Drag(kOnMap, kOnMap + Vector2{100.0f, 0.0f});
  ASSERT_NE(CameraAt(), (Vector3{40.0f, 300.0f, -70.0f}));
  Close();
  EXPECT_FALSE(tracker->gameObject().activeSelf());
  EXPECT_FALSE(tracker->enabled());
  EXPECT_FALSE(recognizer->enabled());

  vehicle->transform().SetPosition({-15.0f, 0.0f, 25.0f});
  Open();
  EXPECT_EQ(CameraAt(), (Vector3{-15.0f, 300.0f, 25.0f}));
  EXPECT_EQ(Size(), 150.0f);
}

struct ZoomCase {
  const char* name;
  float defaultSize;
  /// Per press: true zooms in. After each, the size and the buttons' flags.
  struct Press {
    bool in;
    float size;
    bool zoomInOn;
    bool zoomOutOn;
  };
  std::vector<Press> presses;
};

class MinimapZoomTest : public MinimapTest, public ::testing::WithParamInterface<ZoomCase> {};

// The presses run on one panel, so each row starts from the size and flags the row before it left.
TEST_P(MinimapZoomTest, ButtonsStepTheSizeAndStopAtTheirLimits) {
  BuildMinimap(GetParam().defaultSize);
  Open();
  int index = 0;
  for (const ZoomCase::Press& press : GetParam().presses) {
    SCOPED_TRACE(index++);
    press.in ? PressZoomIn() : PressZoomOut();
    EXPECT_EQ(Size(), press.size);
    EXPECT_EQ(zoomIn->interactable(), press.zoomInOn);
    EXPECT_EQ(zoomOut->interactable(), press.zoomOutOn);
  }
}

// A size may pass its limit once: 110 goes to 85 and 210 to 235, and the button pressed then goes
// off. Landing exactly on a limit counts too, as 125 to 100 does. Pressing the opposite button
// switches the stopped one back on.
INSTANTIATE_TEST_SUITE_P(DefaultSizes, MinimapZoomTest,
                         ::testing::Values(
                             // 100 to 225 in steps of 25; a switched-off button does nothing.
                             ZoomCase{"OneHundredFifty",
                                      150.0f,
                                      {{true, 125.0f, true, true},
                                       {true, 100.0f, false, true},
                                       {true, 100.0f, false, true},
                                       {false, 125.0f, true, true},
                                       {false, 150.0f, true, true},
                                       {false, 175.0f, true, true},
                                       {false, 200.0f, true, true},
                                       {false, 225.0f, true, false},
                                       {false, 225.0f, true, false}}},
                             // Not a whole number of steps from the limits: each end is passed by
                             // less than a step.
                             ZoomCase{"OneHundredTen",
                                      110.0f,
                                      {{true, 85.0f, false, true},
                                       {true, 85.0f, false, true},
                                       {false, 110.0f, true, true},
                                       {false, 135.0f, true, true},
                                       {false, 160.0f, true, true},
                                       {false, 185.0f, true, true},
                                       {false, 210.0f, true, true},
                                       {false, 235.0f, true, false}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two presses take 150 to 100 and switch zoom in off. Reopening brings back 150 but not the
// button, so pressing it does nothing until a zoom out to 175 switches it on.
TEST_F(MinimapTest, ReopeningRestoresTheSizeButNotTheButtons) {
  BuildMinimap();
  Open();
  PressZoomIn();
  PressZoomIn();
  ASSERT_FALSE(zoomIn->interactable());
  Close();
  Open();
  EXPECT_EQ(Size(), 150.0f);
  EXPECT_FALSE(zoomIn->interactable());
  PressZoomIn();
  EXPECT_EQ(Size(), 150.0f);
  PressZoomOut();
  EXPECT_EQ(Size(), 175.0f);
  EXPECT_TRUE(zoomIn->interactable());
}

// Drags of 100 and 141 pixels pan alike: only the direction counts, snapped to one of eight. Each
// event moves the camera 2 units along every axis in `step`, so three events to the right add 6 to
// x, and three to the up-right add 6 to both x and z.
TEST_F(MinimapTest, DragOnTheMapPansByItsDirectionOnceAGestureEvent) {
  struct Case {
    const char* name;
    Vector2 move;
    Vector3 step;
  };
  const Case cases[] = {
      {"right", {100.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
      {"30 degrees is up-right", {86.6f, 50.0f}, {1.0f, 0.0f, 1.0f}},
      {"up", {0.0f, 100.0f}, {0.0f, 0.0f, 1.0f}},
      {"up-left", {-100.0f, 100.0f}, {-1.0f, 0.0f, 1.0f}},
      {"left", {-100.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
      {"down-left", {-100.0f, -100.0f}, {-1.0f, 0.0f, -1.0f}},
      {"down", {0.0f, -100.0f}, {0.0f, 0.0f, -1.0f}},
      {"down-right", {100.0f, -100.0f}, {1.0f, 0.0f, -1.0f}},
  };
  BuildMinimap();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Close();
    Open();
    // Drops the events of earlier cases, so that Moves counts this drag alone.
    raised.clear();
    const Vector3 before = CameraAt();
    Drag(kOnMap, kOnMap + c.move, /*holdFrames=*/3);
    // With a single event, a pan per event could not be told from a pan per drag.
    ASSERT_GT(Moves(), 1);  // held still, the drag goes on raising
    EXPECT_EQ(CameraAt(), before + c.step * (2.0f * static_cast<float>(Moves())));
  }
}

// The finger ends over the map, but the drag belongs to where it began. Moves shows that events
// did come, so it is the panel that turns them down.
TEST_F(MinimapTest, DragThatBeganOffTheMapDoesNotPan) {
  BuildMinimap();
  Open();
  const Vector3 before = CameraAt();
  Drag(kOffMap, kOnMap, /*holdFrames=*/3);
  EXPECT_GT(Moves(), 0);
  EXPECT_EQ(CameraAt(), before);
}

TEST_F(MinimapTest, ClosedMapHearsNoGesture) {
  BuildMinimap();
  Open();
  Close();
  const Vector3 before = CameraAt();
  Drag(kOnMap, kOnMap + Vector2{100.0f, 0.0f}, 3);
  EXPECT_TRUE(raised.empty());  // its recognizer is off
  EXPECT_EQ(CameraAt(), before);
}

// The gesture is made by hand and raised directly, so its state and finger are known. The panel
// answers it only during a real drag on the map, which the touch below provides.
TEST_F(MinimapTest, EndedGestureOnTheMapWritesItsFingerCount) {
  BuildMinimap();
  Open();
  engine::Gesture ended;
  ended.fingers = {{0, {700.0f, 300.0f}, {600.0f, 300.0f}}};
  ended.state = GestureRecognitionState::Ended;

  engine::GestureEvents::OnGesture.Invoke(ended);  // no drag on the map
  EXPECT_TRUE(log.entries().empty());

  input.BeginTouch(0, kOnMap);
  Step();
  input.MoveTouch(0, kOnMap + Vector2{0.0f, 50.0f});
  Step();
  ASSERT_TRUE(target->Dragging());
  const Vector3 before = CameraAt();
  engine::GestureEvents::OnGesture.Invoke(ended);
  // The touch went up, yet the pan is 2 to the right: the direction comes from the gesture's
  // finger, whose points are 600 and 700 along x. An Ended event pans too.
  EXPECT_EQ(CameraAt(), (before + Vector3{2.0f, 0.0f, 0.0f}));
  EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{"1"});
}

// The touch is never lifted, so hiding the map has to clear the drag by itself.
TEST_F(MinimapTest, HidingTheMapMidDragEndsItsDrag) {
  BuildMinimap();
  Open();
  input.BeginTouch(0, kOnMap);
  Step();
  input.MoveTouch(0, kOnMap + Vector2{50.0f, 0.0f});
  Step();
  ASSERT_TRUE(target->Dragging());
  Close();
  EXPECT_FALSE(target->Dragging());
}

// ---------------------------------------------------------------------------
// Minimap cameras

class MinimapControllerTest : public testing_support::MapTest {
 protected:
  MinimapController& BuildController(int cameraCount) {
    auto& controller = Create("MinimapController").AddComponent<MinimapController>();
    for (int i = 0; i < cameraCount; ++i) {
      controller.minimapCameras.emplace_back(
          &Create("Camera" + std::to_string(i)).AddComponent<engine::Camera>());
    }
    return controller;
  }
};

TEST_F(MinimapControllerTest, ShowsOnlyTheSelectedCamera) {
  MinimapController& controller = BuildController(3);
  // -1 and 3 lie just outside the valid indices and must switch every camera off. -1 follows 2, so
  // there is a camera on to switch off.
  for (int selected : {1, 0, 2, -1, 3}) {
    SCOPED_TRACE(selected);
    controller.EnableMinimapCamera(selected);
    for (int i = 0; i < 3; ++i) {
      const engine::Camera& camera = *controller.minimapCameras[static_cast<std::size_t>(i)];
      EXPECT_EQ(camera.enabled(), i == selected);
      EXPECT_EQ(camera.gameObject().activeSelf(), i == selected);
    }
  }
}

TEST_F(MinimapControllerTest, NewestControllerWins) {
  MinimapController& first = BuildController(1);
  // Taken while the object lives. The Ref turns false once the object is destroyed, whereas
  // `first` must not be used after the next controller is built.
  engine::Ref<engine::GameObject> firstObject = &first.gameObject();
  ASSERT_EQ(MinimapController::Instance(), &first);
  MinimapController& second = BuildController(0);
  EXPECT_FALSE(firstObject);
  EXPECT_EQ(MinimapController::Instance(), &second);
  // Removing the current controller must clear the instance, or callers would be left with a
  // pointer to a destroyed object.
  engine::DestroyImmediate(second.gameObject());
  EXPECT_EQ(MinimapController::Instance(), nullptr);
}

}  // namespace
