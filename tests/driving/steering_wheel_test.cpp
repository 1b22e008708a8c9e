/*
 * Drives a SteeringWheel through presses, drags and releases and checks the angle it ends up with.
 * The fixture puts an image on a HUD canvas, hands it to a wheel on a separate object and steps
 * one frame, so the wheel knows its centre before a test begins. Most tests call the wheel's event
 * methods directly with made-up pointer positions; the last one sends a touch through the input
 * state instead. Wheel angles are positive clockwise and stop at 200 degrees on either side.
 */
#include <gtest/gtest.h>

#include "driving/steering_wheel.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Vector2;

/// A 400 px wheel whose middle sits at (500, 400) of the screen.
class SteeringWheelTest : public testing_support::TestWorld {
 protected:
  static constexpr Vector2 kCentre{500.0f, 400.0f};

  void SetUp() override {
    engine.System<engine::UIEventSystem>();
    engine::Canvas& canvas = engine::Canvas::Create(scene(), "HUD");
    engine::RectTransform& rect =
        engine::RectTransform::Create(scene(), "Wheel", canvas.rectTransform());
    // With the anchors in the corner and the pivot in the middle, the anchored position is the
    // wheel's own centre, measured from the corner of the canvas.
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(kCentre);
    rect.SetSizeDelta({400.0f, 400.0f});
    graphic = &rect.gameObject().AddComponent<engine::Image>();
    wheel = &Create("Wheel Control").AddComponent<SteeringWheel>();
    // Has to be set before the first step, after which the tests expect the centre to be measured
    // and an event trigger to sit on the graphic.
    wheel->UI_Element = *graphic;
    Step();
  }
  /// The pointer at `offset` from the centre.
  static engine::PointerEventData At(Vector2 offset) {
    engine::PointerEventData data;
    data.position = kCentre + offset;
    return data;
  }
  engine::InputState& input() { return engine.System<engine::InputState>(); }

  engine::Image* graphic = nullptr;
  SteeringWheel* wheel = nullptr;
};

TEST_F(SteeringWheelTest, CentreIsTheMiddleOfTheGraphicOnScreen) {
  EXPECT_FLOAT_EQ(wheel->centerPoint.x, kCentre.x);
  EXPECT_FLOAT_EQ(wheel->centerPoint.y, kCentre.y);
  EXPECT_NE(graphic->gameObject().GetComponent<engine::EventTrigger>(), nullptr);
}

TEST_F(SteeringWheelTest, TurningRightAndLeftOfTheCentre) {
  wheel->PressEvent(At({0.0f, 100.0f}));
  EXPECT_TRUE(wheel->wheelBeingHeld);
  EXPECT_FLOAT_EQ(wheel->wheelPrevAngle, 0.0f);
  wheel->DragEvent(At({100.0f, 0.0f}));
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 1e-3f) << "clockwise on the right half";
  // The pointer's angle has no sign: it runs from 0 straight up to 180 straight down on both
  // sides. One pixel right of straight down reads 180 - 0.573 = 179.427.
  wheel->DragEvent(At({1.0f, -100.0f}));
  EXPECT_NEAR(wheel->wheelAngle, 179.427f, 1e-2f);
  // On the left half that angle shrinks as the pointer goes clockwise, so the step counts the
  // other way round: 179.427 - 90 = 89.427 is added, which makes 268.85 and is cut to 200.
  wheel->DragEvent(At({-100.0f, 0.0f}));
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 200.0f) << "clockwise on the left half too, held at the limit";
  EXPECT_FLOAT_EQ(wheel->GetClampedValue(), 1.0f);
  // The pointer goes from 90 to 135 on the left, 45 degrees back. They come off the clamped 200,
  // not off 268.85, so there is no dead travel at the limit.
  wheel->DragEvent(At({-100.0f, -100.0f}));
  EXPECT_NEAR(wheel->wheelAngle, 155.0f, 1e-2f) << "anticlockwise on the left half";
}

TEST_F(SteeringWheelTest, StraightBelowTheCentreCountsAsTheLeftHalf) {
  wheel->PressEvent(At({100.0f, 0.0f}));
  // The angle goes from 90 to 180. Taken as the left half this is -90; taken as the right half it
  // would be +90.
  wheel->DragEvent(At({0.0f, -100.0f}));
  EXPECT_NEAR(wheel->wheelAngle, -90.0f, 1e-3f);
}

TEST_F(SteeringWheelTest, WithinTwentyPixelsOnlyTheReferenceAngleMoves) {
  wheel->PressEvent(At({0.0f, 100.0f}));
  wheel->DragEvent(At({15.0f, 5.0f}));  // about 71.6 degrees, 15.8 px out
  EXPECT_EQ(wheel->wheelAngle, 0.0f);
  EXPECT_NEAR(wheel->wheelPrevAngle, 71.565f, 1e-2f);
  wheel->DragEvent(At({100.0f, 0.0f}));
  EXPECT_NEAR(wheel->wheelAngle, 90.0f - 71.565f, 1e-2f) << "the next step starts from there";
}

TEST_F(SteeringWheelTest, HeldBeyondTheLimitInEitherDirection) {
  for (const float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    // The second pass finds the wheel at the opposite limit, so it is set back to zero, and the
    // press takes a new reference angle.
    wheel->wheelAngle = 0.0f;
    wheel->PressEvent(At({0.0f, 100.0f}));
    // Round and round the clock, clockwise for right and anticlockwise for left.
    for (int turn = 0; turn < 3; ++turn) {
      // The points lie one pixel off the axes so that mirroring them swaps the halves; a point
      // straight below would count as left in both passes.
      for (const Vector2 point : {Vector2{100.0f, 1.0f}, Vector2{1.0f, -100.0f},
                                  Vector2{-100.0f, -1.0f}, Vector2{-1.0f, 100.0f}}) {
        wheel->DragEvent(At({side * point.x, point.y}));
      }
    }
    EXPECT_FLOAT_EQ(wheel->wheelAngle, side * 200.0f);
    EXPECT_FLOAT_EQ(wheel->GetClampedValue(), side);
  }
}

TEST_F(SteeringWheelTest, ReturnsFromFullLockToTheCentreInOneSecond) {
  wheel->PressEvent(At({0.0f, 100.0f}));
  wheel->wheelAngle = -200.0f;
  wheel->ReleaseEvent(At({0.0f, 100.0f}));
  EXPECT_FALSE(wheel->wheelBeingHeld);
  StepSeconds(0.5f);
  EXPECT_NEAR(wheel->wheelAngle, -100.0f, 1e-3f);
  // A positive z rotation turns the image anticlockwise, so a wheel angle of -100 shows as z =
  // +100.
  EXPECT_NEAR(graphic->transform().localEulerAngles().z, 100.0f, 1e-2f);
  StepSeconds(0.5f);
  EXPECT_EQ(wheel->wheelAngle, 0.0f) << "exactly the centre";
  StepSeconds(0.1f);
  EXPECT_EQ(wheel->wheelAngle, 0.0f);
}

TEST_F(SteeringWheelTest, HeldWheelStaysWhereItIs) {
  wheel->PressEvent(At({0.0f, 100.0f}));
  wheel->DragEvent(At({100.0f, 0.0f}));
  StepSeconds(1.0f);
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 1e-3f);
}

TEST_F(SteeringWheelTest, AFingerDraggedRoundTheWheelTurnsIt) {
  input().BeginTouch(0, kCentre + Vector2{0.0f, 150.0f});
  Step();
  EXPECT_TRUE(wheel->wheelBeingHeld);
  input().MoveTouch(0, kCentre + Vector2{150.0f, 0.0f});
  Step();
  EXPECT_NEAR(wheel->wheelAngle, 90.0f, 1e-2f);
  input().EndTouch(0);
  Step();
  EXPECT_FALSE(wheel->wheelBeingHeld);
  EXPECT_LT(wheel->wheelAngle, 90.0f) << "let go, it turns back";
}

}  // namespace
