/*
 * Follows touches from raw input to gesture events, after first checking how angles and vectors
 * map to swipe directions. A frame feeds the input state and then steps the engine; the tracker
 * lists the fingers with their start points, and the recognizer turns that list into drag stages.
 * The fixture subscribes to the gesture event and collects copies in one vector, which the tests
 * read after the frames have run. That vector grows through a whole test unless it is cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gestures/drag_recognizer.hpp"
#include "platform/gestures/finger_tracker.hpp"
#include "platform/gestures/gesture.hpp"
#include "platform/gestures/swipe_direction.hpp"
#include "platform/input/input.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::GestureRecognitionState;
using engine::SwipeDirection;
using engine::TouchPhase;
using engine::Vector2;
using State = GestureRecognitionState;

// ---------------------------------------------------------------------------
// Swipe directions

TEST(SwipeDirectionTest, AnglesFallIntoTheirSectorsAndBordersIntoTheEarlierOne) {
  struct Case {
    float degrees;
    SwipeDirection expected;
  };
  // Sectors are 45 degrees wide and centered on multiples of 45. A border belongs to the sector
  // before it, so 22.5 is Right and 67.5 is UpRight, but Right owns both its borders: 337.5 and
  // -22.5 are Right too. Angles outside one turn wrap, so 405 counts as 45 and -90 as 270.
  const Case cases[] = {
      {0.0f, SwipeDirection::Right},       {22.5f, SwipeDirection::Right},
      {30.0f, SwipeDirection::UpRight},    {67.5f, SwipeDirection::UpRight},
      {90.0f, SwipeDirection::Up},         {112.5f, SwipeDirection::Up},
      {135.0f, SwipeDirection::UpLeft},    {180.0f, SwipeDirection::Left},
      {202.5f, SwipeDirection::Left},      {225.0f, SwipeDirection::DownLeft},
      {270.0f, SwipeDirection::Down},      {292.5f, SwipeDirection::Down},
      {315.0f, SwipeDirection::DownRight}, {337.4f, SwipeDirection::DownRight},
      {337.5f, SwipeDirection::Right},     {-22.5f, SwipeDirection::Right},
      {-22.6f, SwipeDirection::DownRight}, {-90.0f, SwipeDirection::Down},
      {-180.0f, SwipeDirection::Left},     {360.0f, SwipeDirection::Right},
      {405.0f, SwipeDirection::UpRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(engine::SwipeDirectionOfAngle(c.degrees), c.expected);
  }
}

TEST(SwipeDirectionTest, VectorsTakeTheDirectionOfTheirAngle) {
  struct Case {
    const char* name;
    Vector2 move;
    SwipeDirection expected;
  };
  // Length plays no part, and the zero vector counts as angle 0. The last two rows straddle the
  // border at -22.5 degrees: a slope of -0.415 is about -22.54 degrees and one of -0.413 about
  // -22.44.
  const Case cases[] = {
      {"zero vector", {0.0f, 0.0f}, SwipeDirection::Right},
      {"right", {40.0f, 0.0f}, SwipeDirection::Right},
      {"30 degrees", {86.6f, 50.0f}, SwipeDirection::UpRight},
      {"up", {0.0f, 12.0f}, SwipeDirection::Up},
      {"up-left", {-30.0f, 30.0f}, SwipeDirection::UpLeft},
      {"left", {-5.0f, 0.0f}, SwipeDirection::Left},
      {"down-left", {-30.0f, -30.0f}, SwipeDirection::DownLeft},
      {"down", {0.0f, -7.0f}, SwipeDirection::Down},
      {"down-right", {30.0f, -30.0f}, SwipeDirection::DownRight},
      {"just below -22.5 degrees", {100.0f, -41.5f}, SwipeDirection::DownRight},
      {"just above -22.5 degrees", {100.0f, -41.3f}, SwipeDirection::Right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::GetSwipeDirection(c.move), c.expected);
  }
}

// ---------------------------------------------------------------------------
// Finger tracking and the drag recognizer

class GesturesTest : public testing_support::TestWorld {
 protected:
  // The recognizer has to be given its tracker by hand; without one it logs a message and
  // recognizes nothing. The callback captures this, so the subscription must not outlive the
  // fixture.
  GesturesTest() {
    recognizer.fingerTracker = &tracker;
    events = engine::GestureEvents::OnGesture.Subscribe(
        [this](const engine::Gesture& gesture) { raised.push_back(gesture); });
  }

  /// Feeds `feed`, then runs one frame.
  void Frame(const std::function<void(engine::InputState&)>& feed = {}) {
    // Calling an empty std::function throws, so Frame() without an argument skips the feed and
    // just lets a frame pass.
    if (feed) feed(input);
    Step();
  }
  // Reduces the collected gestures to their stages, so that a whole drag compares as one list.
  [[nodiscard]] std::vector<State> RaisedStates() const {
    std::vector<State> states;
    for (const engine::Gesture& gesture : raised) states.push_back(gesture.state);
    return states;
  }

  // Members are initialized in declaration order: the object has to come before the two components
  // added to it.
  engine::InputState& input = engine.System<engine::InputState>();
  engine::GameObject& object = Create("Gestures");
  engine::FingerTracker& tracker = object.AddComponent<engine::FingerTracker>();
  engine::DragRecognizer& recognizer = object.AddComponent<engine::DragRecognizer>();
  std::vector<engine::Gesture> raised;
  engine::Connection events;
};

TEST_F(GesturesTest, TrackerKeepsWhereEachFingerWentDown) {
  Frame([](auto& in) { in.BeginTouch(3, {100.0f, 100.0f}); });
  Frame([](auto& in) {
    in.MoveTouch(3, {150.0f, 120.0f});
    in.BeginTouch(5, {400.0f, 300.0f});
  });
  auto fingers = tracker.fingers();
  // Fingers are listed in the order they went down, so finger 3 stays ahead of finger 5.
  ASSERT_EQ(fingers.size(), 2u);
  EXPECT_EQ(fingers[0].fingerId, 3);
  EXPECT_EQ(fingers[0].position, (Vector2{150.0f, 120.0f}));
  EXPECT_EQ(fingers[0].startPosition, (Vector2{100.0f, 100.0f}));
  EXPECT_EQ(fingers[0].phase, TouchPhase::Moved);
  EXPECT_EQ(fingers[1].startPosition, (Vector2{400.0f, 300.0f}));
  EXPECT_TRUE(fingers[1].down());

  Frame([](auto& in) { in.EndTouch(3); });
  fingers = tracker.fingers();
  ASSERT_EQ(fingers.size(), 2u);
  EXPECT_EQ(fingers[0].phase, TouchPhase::Ended);  // listed in its lifting frame
  EXPECT_FALSE(fingers[0].down());
  Frame();
  // A lifted finger is listed for one frame as Ended and is gone in the next, which moves finger 5
  // up to index 0.
  ASSERT_EQ(tracker.fingers().size(), 1u);
  EXPECT_EQ(tracker.fingers()[0].fingerId, 5);
}

TEST_F(GesturesTest, ASwitchedOffTrackerForgetsItsFingers) {
  Frame([](auto& in) { in.BeginTouch(0, {100.0f, 100.0f}); });
  tracker.SetEnabled(false);
  Frame([](auto& in) { in.MoveTouch(0, {200.0f, 100.0f}); });
  EXPECT_TRUE(tracker.fingers().empty());
  tracker.SetEnabled(true);
  // The start becomes 250: the 100 from before was forgotten, and the 200 passed while the tracker
  // was off.
  Frame([](auto& in) { in.MoveTouch(0, {250.0f, 100.0f}); });
  ASSERT_EQ(tracker.fingers().size(), 1u);
  // A finger already down starts where the tracker sees it again.
  EXPECT_EQ(tracker.fingers()[0].startPosition, (Vector2{250.0f, 100.0f}));
}

TEST_F(GesturesTest, RecognizerRaisesEachStageOfADrag) {
  struct Case {
    const char* name;
    std::vector<std::function<void(engine::InputState&)>> frames;
    std::vector<State> expected;
  };
  const auto down = [](engine::InputState& in) { in.BeginTouch(0, {100.0f, 100.0f}); };
  // This moves the finger by (30, 10) and the nudge below by (4, 2); the tolerance has to lie
  // between the two.
  const auto far = [](engine::InputState& in) { in.MoveTouch(0, {130.0f, 110.0f}); };
  const auto nudge = [](engine::InputState& in) { in.MoveTouch(0, {104.0f, 102.0f}); };
  const auto hold = [](engine::InputState&) {};
  const auto up = [](engine::InputState& in) { in.EndTouch(0); };
  const auto cancel = [](engine::InputState& in) { in.CancelTouch(0); };
  const auto second = [](engine::InputState& in) { in.BeginTouch(1, {300.0f, 300.0f}); };
  const auto bothDown = [](engine::InputState& in) {
    in.BeginTouch(0, {100.0f, 100.0f});
    in.BeginTouch(1, {300.0f, 300.0f});
  };
  const auto bothFar = [](engine::InputState& in) {
    in.MoveTouch(0, {150.0f, 100.0f});
    in.MoveTouch(1, {350.0f, 300.0f});
  };
  const auto bothUp = [](engine::InputState& in) {
    in.EndTouch(0);
    in.EndTouch(1);
  };
  // In the first row the touch itself raises nothing, the far move raises Started, each still
  // frame raises InProgress and the lift raises Ended. A failed drag stays silent afterwards, even
  // while the first finger is still down.
  const Case cases[] = {
      {"a drag held still after moving keeps raising",
       {down, far, hold, hold, up},
       {State::Started, State::InProgress, State::InProgress, State::Ended}},
      {"a move within the tolerance is no drag", {down, nudge, hold, up}, {}},
      {"a canceled finger fails the drag", {down, far, cancel}, {State::Started, State::Failed}},
      {"another finger fails the drag", {down, far, second, hold}, {State::Started, State::Failed}},
      {"two fingers are not a one-finger drag", {bothDown, bothFar, hold, bothUp}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recognizer and this list are shared by all cases, so each case has to begin with an
    // empty list and end in the Ready state.
    raised.clear();
    for (const auto& feed : c.frames) Frame(feed);
    Frame([](auto& in) {  // lift whatever is still down, then let it pass
      for (const engine::Touch& touch : in.touches()) in.EndTouch(touch.fingerId);
    });
    // Lifted fingers are still listed as Ended in the frame above. One more frame clears them, so
    // that the next case can put finger 0 down again. Both cleanup frames count towards the check:
    // they must raise nothing extra.
    Frame();
    EXPECT_EQ(RaisedStates(), c.expected);
    EXPECT_EQ(recognizer.state(), State::Ready);
  }
}

TEST_F(GesturesTest, GestureCarriesEachFingersPositionAndStart) {
  Frame([](auto& in) { in.BeginTouch(0, {100.0f, 100.0f}); });
  Frame([](auto& in) { in.MoveTouch(0, {130.0f, 110.0f}); });
  Frame([](auto& in) { in.MoveTouch(0, {180.0f, 90.0f}); });
  Frame([](auto& in) { in.EndTouch(0); });
  // The touch alone raises no gesture, so four frames give three: Started, InProgress and Ended.
  // The assertion also keeps the loop inside expectedPositions, which has three entries.
  ASSERT_EQ(raised.size(), 3u);
  // EndTouch takes no position, so the Ended gesture repeats the last one, (180, 90).
  const Vector2 expectedPositions[] = {{130.0f, 110.0f}, {180.0f, 90.0f}, {180.0f, 90.0f}};
  for (std::size_t i = 0; i < raised.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(raised[i].fingers.size(), 1u);
    EXPECT_EQ(raised[i].fingers[0].position, expectedPositions[i]);
    EXPECT_EQ(raised[i].fingers[0].startPosition, (Vector2{100.0f, 100.0f}));
  }
}

TEST_F(GesturesTest, TwoFingerDragNeedsBothFingers) {
  recognizer.requiredFingerCount = 2;
  Frame([](auto& in) { in.BeginTouch(0, {100.0f, 100.0f}); });
  // A move of 100 is far beyond the tolerance, but one finger out of two must not start the drag.
  Frame([](auto& in) { in.MoveTouch(0, {200.0f, 100.0f}); });
  EXPECT_TRUE(raised.empty());
  Frame([](auto& in) { in.BeginTouch(1, {300.0f, 100.0f}); });
  Frame([](auto& in) {
    in.MoveTouch(0, {220.0f, 100.0f});
    in.MoveTouch(1, {330.0f, 100.0f});
  });
  ASSERT_EQ(RaisedStates(), std::vector<State>{State::Started});
  EXPECT_EQ(raised[0].fingers.size(), 2u);
  // Lifting one of the two fingers is enough to end the drag, and as Ended rather than Failed.
  Frame([](auto& in) { in.EndTouch(1); });
  EXPECT_EQ(RaisedStates(), (std::vector<State>{State::Started, State::Ended}));
}

TEST_F(GesturesTest, SwitchedOffRecognizerRaisesNothing) {
  Frame([](auto& in) { in.BeginTouch(0, {100.0f, 100.0f}); });
  Frame([](auto& in) { in.MoveTouch(0, {150.0f, 100.0f}); });
  ASSERT_EQ(RaisedStates(), std::vector<State>{State::Started});
  recognizer.SetEnabled(false);  // the drag is dropped without an event
  // Switching off resets the state at once, without waiting for a frame.
  EXPECT_EQ(recognizer.state(), State::Ready);
  Frame([](auto& in) { in.MoveTouch(0, {200.0f, 100.0f}); });
  Frame([](auto& in) { in.EndTouch(0); });
  // The later move and lift add nothing, so listeners see a Started with no Ended or Failed after
  // it.
  EXPECT_EQ(RaisedStates(), std::vector<State>{State::Started});
}

TEST_F(GesturesTest, RecognizerWithoutTrackerSaysSo) {
  // The fixture's own recognizer sees the same touch and has a tracker, so the log check names
  // this object and the state check reads this component.
  auto& lonely = Create("Lonely").AddComponent<engine::DragRecognizer>();
  Frame([](auto& in) { in.BeginTouch(0, {100.0f, 100.0f}); });
  Frame([](auto& in) { in.MoveTouch(0, {150.0f, 100.0f}); });
  EXPECT_TRUE(log.Contains("The drag recognizer on 'Lonely' has no finger tracker"));
  EXPECT_EQ(lonely.state(), State::Ready);
}

}  // namespace
