/*
 * Feeds key, mouse, touch, axis, motion and text events into the input state and checks what the
 * static Input queries answer after the next frame begins. Fed values wait for that frame. Edges
 * such as a key going down, typed text and pointer motion then last for one frame, while held
 * keys, analog axes and acceleration stay until they are changed. Some tests read through a probe
 * component inside Update, others after the step, when the queries still answer for the frame just
 * run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

/// Runs a check inside Update, where game code reads input.
class UpdateProbe : public engine::Component {
 public:
  // May be left empty, in which case Update does nothing. It runs in each frame until it is
  // replaced or cleared.
  std::function<void()> onUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
};

class InputTest : public testing_support::TestWorld {
 protected:
  engine::InputState& input = engine.System<engine::InputState>();
  UpdateProbe& probe = Create("probe").AddComponent<UpdateProbe>();

  /// What Update saw of the key in each of `frames` frames, as "held/down/up" letters.
  std::string KeyFrame(KeyCode key) {
    std::string seen;
    probe.onUpdate = [&seen, key] {
      // Each letter has a fixed place, with "-" for no. "HD-" is a key held since this frame, and
      // "-DU" a key that went down and up between two frames.
      seen = std::string(Input::GetKey(key) ? "H" : "-") + (Input::GetKeyDown(key) ? "D" : "-") +
             (Input::GetKeyUp(key) ? "U" : "-");
    };
    Step();
    // The callback refers to the local string, so it must be removed before this method returns; a
    // later frame would write into a dead variable.
    probe.onUpdate = nullptr;
    return seen;
  }
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  struct Case {
    const char* name;
    std::vector<std::function<void(engine::InputState&)>> feedBeforeFrame;  // one per frame
    std::vector<std::string> expected;
  };
  const auto press = [](engine::InputState& state) { state.PressKey(KeyCode::R); };
  const auto release = [](engine::InputState& state) { state.ReleaseKey(KeyCode::R); };
  const auto tap = [](engine::InputState& state) {
    state.PressKey(KeyCode::R);
    state.ReleaseKey(KeyCode::R);
  };
  const auto nothing = [](engine::InputState&) {};
  // A tap shows both edges in one frame but is not held in it. Pressing a held key again gives no
  // second down edge.
  const Case cases[] = {
      {"press, hold, release", {press, nothing, release, nothing}, {"HD-", "H--", "--U", "---"}},
      {"press and release in one frame", {tap, nothing}, {"-DU", "---"}},
      {"pressing a held key again", {press, press}, {"HD-", "H--"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last row leaves a key held, and the rows share one input state. The key is released and
    // a frame passes, so that neither the hold nor the release edge reaches the first frame
    // checked.
    input.ReleaseKey(KeyCode::R);
    Step();
    std::vector<std::string> seen;
    for (const auto& feed : c.feedBeforeFrame) {
      feed(input);
      seen.push_back(KeyFrame(KeyCode::R));
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(InputTest, FedInputWaitsForTheNextFrame) {
  Step();
  bool downInUpdate = false;
  probe.onUpdate = [&] {
    downInUpdate = Input::GetKeyDown(KeyCode::Space);
    input.PressKey(KeyCode::Space);  // fed during a frame
  };
  Step();
  EXPECT_FALSE(downInUpdate);
  // This callback no longer presses the key, so a down edge seen now can come only from the press
  // fed during the frame before.
  probe.onUpdate = [&] { downInUpdate = Input::GetKeyDown(KeyCode::Space); };
  Step();
  EXPECT_TRUE(downInUpdate);
}

TEST_F(InputTest, MouseButtonsAndPosition) {
  input.MoveMouse({100.0f, 50.0f});
  input.PressMouseButton(0);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::mousePosition(), (Vector2{100.0f, 50.0f}));
  input.ReleaseMouseButton(0);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Reading a button that does not exist simply gives false; pressing one is logged, and without
  // waiting for a frame.
  EXPECT_FALSE(Input::GetMouseButton(7));
  input.PressMouseButton(7);
  EXPECT_TRUE(log.Contains("mouse button 7 does not exist"));
}

/// One frame of a touch script: what is fed before it, and the touches then seen.
struct TouchFrame {
  std::function<void(engine::InputState&)> feed;
  // An empty list means that no touch may be left in that frame.
  std::vector<std::pair<TouchPhase, Vector2>> expected;  // phase and delta, in order
};

TEST_F(InputTest, TouchPhasesAdvanceFrameByFrame) {
  struct Case {
    const char* name;
    std::vector<TouchFrame> frames;
  };
  const Vector2 none{0.0f};
  // The delta is the position now minus the position in the frame before: from (10, 10) to (14, 7)
  // gives (4, -3). Two moves in one frame give one delta, here (5, 2), and a move to the same
  // place counts as Stationary. A touch that begins and ends within one frame has its Ended held
  // back to the next, so that both phases can be seen. A lifted finger keeps its index for its
  // last frame.
  const Case cases[] = {
      {"down, still, move, lift",
       {{[](auto& in) {
           in.BeginTouch(3, {10.0f, 10.0f});
         },
         {{TouchPhase::Began, none}}},
        {[](auto&) {}, {{TouchPhase::Stationary, none}}},
        {[](auto& in) {
           in.MoveTouch(3, {14.0f, 7.0f});
         },
         {{TouchPhase::Moved, {4.0f, -3.0f}}}},
        {[](auto&) {}, {{TouchPhase::Stationary, none}}},
        {[](auto& in) { in.EndTouch(3); }, {{TouchPhase::Ended, none}}},
        {[](auto&) {}, {}}}},
      {"a tap within one frame still shows Began first",
       {{[](auto& in) {
           in.BeginTouch(1, {5.0f, 5.0f});
           in.EndTouch(1);
         },
         {{TouchPhase::Began, none}}},
        {[](auto&) {}, {{TouchPhase::Ended, none}}},
        {[](auto&) {}, {}}}},
      {"moves of one frame add up",
       {{[](auto& in) {
           in.BeginTouch(0, {0.0f, 0.0f});
         },
         {{TouchPhase::Began, none}}},
        {[](auto& in) {
           in.MoveTouch(0, {3.0f, 0.0f});
           in.MoveTouch(0, {5.0f, 2.0f});
         },
         {{TouchPhase::Moved, {5.0f, 2.0f}}}},
        {[](auto& in) {
           in.MoveTouch(0, {5.0f, 2.0f});
         },
         {{TouchPhase::Stationary, none}}},
        {[](auto& in) { in.CancelTouch(0); }, {{TouchPhase::Canceled, none}}},
        {[](auto&) {}, {}}}},
      {"two fingers keep the order they went down in",
       {{[](auto& in) {
           in.BeginTouch(7, {1.0f, 1.0f});
           in.BeginTouch(2, {2.0f, 2.0f});
         },
         {{TouchPhase::Began, none}, {TouchPhase::Began, none}}},
        {[](auto& in) {
           in.EndTouch(7);
           in.MoveTouch(2, {2.0f, 4.0f});
         },
         {{TouchPhase::Ended, none}, {TouchPhase::Moved, {0.0f, 2.0f}}}},
        {[](auto& in) { in.EndTouch(2); }, {{TouchPhase::Ended, none}}},
        {[](auto&) {}, {}}}},
  };
  // Each row ends with an empty frame, so no finger is left for the next row, which shares the
  // same input state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      c.frames[frame].feed(input);
      Step();
      // Stops the test when the count is wrong, since the loop below uses the same index for the
      // expected list.
      ASSERT_EQ(Input::touchCount(), static_cast<int>(c.frames[frame].expected.size()));
      for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch touch = Input::GetTouch(i);
        EXPECT_EQ(touch.phase, c.frames[frame].expected[i].first);
        EXPECT_EQ(touch.deltaPosition, c.frames[frame].expected[i].second);
      }
    }
  }
}

TEST_F(InputTest, TouchMistakesAreRefusedWithAMessage) {
  struct Case {
    const char* name;
    std::function<void(engine::InputState&)> feed;
    const char* message;
  };
  const Case cases[] = {
      {"moving a finger that is not down",
       [](auto& in) {
         in.MoveTouch(9, {1.0f, 1.0f});
       },
       "finger 9 moved but is not down"},
      {"lifting a finger that is not down", [](auto& in) { in.EndTouch(9); },
       "finger 9 lifted but is not down"},
      {"the same finger going down twice",
       [](auto& in) {
         in.BeginTouch(4, {1.0f, 1.0f});
         in.BeginTouch(4, {2.0f, 2.0f});
       },
       "finger 4 is already down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a message from an earlier row could satisfy the check.
    log.Clear();
    c.feed(input);
    Step();
    EXPECT_TRUE(log.Contains(c.message));
    // A refused event adds no touch. The finger that went down twice is there once, which is why
    // one is allowed.
    EXPECT_LE(Input::touchCount(), 1);
  }
  // An index out of range returns a default touch, with finger id 0, and logs a message.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
  EXPECT_TRUE(log.Contains("Input.GetTouch(5): index out of range"));
}

TEST_F(InputTest, KeyAxesRampSnapAndFallBack) {
  // The smoothed and the raw value expected after one frame.
  struct Frame {
    std::function<void(engine::InputState&)> feed;
    float axis;
    float raw;
  };
  // 3 units a second at 0.02 s a frame: 0.06 a frame.
  const Frame frames[] = {
      {[](auto& in) { in.PressKey(KeyCode::RightArrow); }, 0.06f, 1.0f},
      {[](auto&) {}, 0.12f, 1.0f},
      {[](auto& in) {
         in.ReleaseKey(KeyCode::RightArrow);
         in.PressKey(KeyCode::A);
       },
       -0.06f, -1.0f},  // reversing snaps through 0
      {[](auto& in) { in.ReleaseKey(KeyCode::A); }, 0.0f, 0.0f},
      {[](auto& in) {
         in.PressKey(KeyCode::D);
         in.PressKey(KeyCode::LeftArrow);
       },
       0.0f, 0.0f},  // opposite keys cancel
  };
  // The frames build on each other, with no reset between them. The axis climbs to 0.06 and 0.12,
  // then the opposite key drops it to 0 and takes one step to -0.06, and the release brings it
  // back to 0 within one frame. Arrow and letter keys drive the same axis, so D and the left arrow
  // cancel out.
  for (std::size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(i);
    frames[i].feed(input);
    Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), frames[i].axis, 1e-5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), frames[i].raw);
  }
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, AnalogAndMotionAxes) {
  input.SetAxis("Vertical", -0.5f);
  // Setting an axis by name is enough to make it readable, even one that no key drives.
  input.SetAxis("Throttle", 0.25f);
  // Gives the pointer a known starting point, so that the move after the step is a motion of
  // exactly (20, -10).
  input.MoveMouse({0.0f, 0.0f});
  Step();
  input.MoveMouse({20.0f, -10.0f});
  input.ScrollMouse({0.0f, 1.0f});
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Throttle"), 0.25f);
  // Motion and scrolling are scaled by 0.1: 20 becomes 2, -10 becomes -1 and one scroll unit
  // becomes 0.1. mouseScrollDelta() keeps the unscaled value.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.1f);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0.0f, 1.0f}));

  input.SetAxis("Mouse X", 0.5f);  // a front end's own pointer motion, for one frame
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);  // analog values stay
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  // The value set for "Mouse X" counted for one frame and falls back to 0, unlike "Vertical",
  // which was set in the same way.
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsReportedOnce) {
  EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
  // Two reads through two different functions leave one error, so a query made in each frame does
  // not flood the log.
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"Input axis \"Jump\" is not set up"});
}

TEST_F(InputTest, AccelerationAndTypedTextArriveWithTheNextFrame) {
  input.SetAcceleration({0.1f, 0.0f, -1.0f});
  input.TypeText("12");
  EXPECT_EQ(Input::acceleration(), (Vector3{0.0f}));
  Step();
  EXPECT_EQ(Input::acceleration(), (Vector3{0.1f, 0.0f, -1.0f}));
  EXPECT_EQ(Input::inputString(), "12");
  // Nothing is fed before this frame: the text belongs to one frame and is gone, while the
  // acceleration keeps its last value.
  Step();
  EXPECT_EQ(Input::acceleration(), (Vector3{0.1f, 0.0f, -1.0f}));
  EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
