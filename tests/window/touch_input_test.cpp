/*
 * Feeds hand-made SDL finger and mouse events through WindowInput and checks the touches and mouse
 * state the game then reads from InputState. Events are gathered first and become visible at the
 * next engine tick, so each test sends, ticks and then looks. The cases cover coordinates, touch
 * ids, phases, and the duplicate events SDL makes between mouse and touch. The last test sends a
 * finger through SDL's real queue and a window instead of calling the handler directly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/window/window_input.hpp"
#include "tests/window/offscreen_window.hpp"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// Odd sizes make the last pixel 200 and 100, so simple fractions land on whole pixels: 0.25 of the
// width is 50 and 0.125 is 25.
constexpr int kWidth = 201;
constexpr int kHeight = 101;
constexpr SDL_TouchID kScreen = 7;

// SDL gives finger positions as fractions of the window from its upper left corner, not as pixels.
// Fields not set here stay zero.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y,
                      SDL_TouchID device = kScreen) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = device;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// The height is turned over, since game points start at the lower left, and positions off the
// window are held to its edge.
TEST(FingerPoint, SpansTheScreenFromItsLowerLeft) {
  const struct {
    float x, y;
    Vector2 point;
  } cases[] = {
      {0.0f, 0.0f, {0, kHeight - 1}},  // upper left
      {1.0f, 1.0f, {kWidth - 1, 0}},   // lower right
      {0.5f, 0.5f, {100, 50}},         // middle
      {-0.2f, 1.5f, {0, 0}},           // off the window: on its edge
      {2.0f, -1.0f, {kWidth - 1, kHeight - 1}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.x << ", " << test.y);
    EXPECT_EQ(engine::FingerPoint(test.x, test.y, kWidth, kHeight), test.point);
  }
  // A finger and a mouse pointer in the same corner must give the same point.
  EXPECT_EQ(engine::FingerPoint(0.0f, 0.0f, kWidth, kHeight), engine::ScreenPoint(0, 0, kHeight));
}

class TouchInputTest : public ::testing::Test {
 protected:
  void Send(const SDL_Event& event) { feed.Handle(event, kWidth, kHeight); }
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = kScreen) {
    Send(FingerEvent(type, finger, x, y, device));
  }
  void MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    Send(event);
  }
  // The relative motion fields stay zero, so an axis value read after this must come from the
  // difference between successive positions.
  void MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    Send(event);
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const engine::Touch& touch : input.touches()) ids.push_back(touch.fingerId);
    return ids;
  }

  // The order matters: the input state comes from the engine, and the feed is built on that input
  // state.
  engine::Engine engine;
  engine::InputState& input = engine.System<engine::InputState>();
  engine::WindowInput feed{input};
};

TEST_F(TouchInputTest, TwoFingersPinchAsTwoTouches) {
  // SDL's finger numbers 500 and 501 are not passed on; the game sees ids 1 and 2.
  Finger(SDL_FINGERDOWN, 500, 0.25f, 0.5f);
  Finger(SDL_FINGERDOWN, 501, 0.75f, 0.5f);
  engine.Tick(0.02f);
  ASSERT_EQ(Ids(), (std::vector<int>{1, 2}));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, Vector2(50, 50));
  EXPECT_EQ(input.GetTouch(1).position, Vector2(150, 50));

  // Apart: each finger moves by an eighth of the width.
  Finger(SDL_FINGERMOTION, 500, 0.125f, 0.5f);
  Finger(SDL_FINGERMOTION, 501, 0.875f, 0.5f);
  engine.Tick(0.02f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(-25, 0));
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(1).deltaPosition, Vector2(25, 0));

  // A lifted finger is reported as Ended for one tick and is gone at the next, while the other
  // keeps its id 2 and does not move up to 1.
  Finger(SDL_FINGERUP, 500, 0.125f, 0.5f);
  engine.Tick(0.02f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
  engine.Tick(0.02f);
  EXPECT_EQ(Ids(), (std::vector<int>{2}));
}

TEST_F(TouchInputTest, AFingerTakesTheSmallestFreeIdAndNeverTheMousesZero) {
  MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
  Finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f);
  Finger(SDL_FINGERDOWN, 3, 0.2f, 0.2f, kScreen + 1);  // the same number on another device
  engine.Tick(0.02f);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 1, 2, 3}));

  Finger(SDL_FINGERUP, 1, 0.1f, 0.1f);
  // The first tick reports the end of touch 1 and the second drops it, which frees its id. The new
  // finger takes that id but joins at the end of the list.
  engine.Tick(0.02f);
  engine.Tick(0.02f);
  Finger(SDL_FINGERDOWN, 9, 0.3f, 0.3f);
  engine.Tick(0.02f);
  EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 3, 1}));
}

TEST_F(TouchInputTest, TheMouseSdlMovesWithAFingerIsNoSecondTouch) {
  // SDL sends its mouse press first, then the finger's own.
  MouseMotion(50, 50, SDL_TOUCH_MOUSEID);
  // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a finger. It still drives the mouse
  // buttons and axes but must not add touch 0.
  MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERDOWN, 4, 0.25f, 0.5f);
  engine.Tick(0.02f);
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  EXPECT_TRUE(input.GetMouseButtonDown(0));

  MouseMotion(70, 50, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERMOTION, 4, 0.35f, 0.5f);
  engine.Tick(0.02f);
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  // The pointer went from 50 to 70, and the finger's 0.35 of the width is also 70. The movement
  // must count once, not once for each event.
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 20 * engine::InputState::kPointerAxisPerPixel);

  MouseButton(SDL_MOUSEBUTTONUP, 70, 50, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERUP, 4, 0.35f, 0.5f);
  engine.Tick(0.02f);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  ASSERT_EQ(Ids(), (std::vector<int>{1}));
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(TouchInputTest, TouchesSdlMakesFromTheMouseAreDropped) {
  // SDL_MOUSE_TOUCHID marks the reverse case, a touch that SDL made from the mouse.
  Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  engine.Tick(0.02f);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(TouchInputTest, AFingerAPopUpTookNeverReachesTheGame) {
  feed.SwallowPointer(true);
  Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
  Finger(SDL_FINGERMOTION, 4, 0.6f, 0.5f);
  MouseButton(SDL_MOUSEBUTTONUP, 120, 50, SDL_TOUCH_MOUSEID);
  Finger(SDL_FINGERUP, 4, 0.6f, 0.5f);
  engine.Tick(0.02f);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButtonUp(0));

  // Nobody switches swallowing off: it ends with the finger it took. That finger used up no id, so
  // the next one gets 1.
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  engine.Tick(0.02f);
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
}

TEST_F(TouchInputTest, LosingTheFocusCancelsEveryFinger) {
  Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
  Finger(SDL_FINGERDOWN, 2, 0.2f, 0.2f);
  engine.Tick(0.02f);
  // Both fingers are still down here. The cancel shows at the next tick, and the late lift must
  // not turn it into a normal end.
  feed.ReleaseAll();
  Finger(SDL_FINGERUP, 1, 0.1f, 0.1f);  // too late: already let go
  engine.Tick(0.02f);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
  engine.Tick(0.02f);
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(TouchWindow, FingerEventsFromSdlsQueueReachTheGame) {
  engine::Engine engine;
  window_tests::OffscreenWindow view{engine};
  ASSERT_TRUE(view.open());
  SDL_Event down = FingerEvent(SDL_FINGERDOWN, 11, 0.5f, 0.25f);
  // The window is opened first, so that SDL is running when the event is queued. A result of 1
  // means queued; 0 would mean that a filter dropped it.
  ASSERT_EQ(SDL_PushEvent(&down), 1);
  view.Frames();
  const engine::InputState& input = engine.System<engine::InputState>();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
  // The expected point uses the real window's size, not this file's own kWidth and kHeight.
  EXPECT_EQ(input.GetTouch(0).position,
            engine::FingerPoint(0.5f, 0.25f, window_tests::OffscreenWindow::kWidth,
                                window_tests::OffscreenWindow::kHeight));
}

}  // namespace
