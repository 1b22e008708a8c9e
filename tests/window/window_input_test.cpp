/*
 * Feeds hand-made SDL events to a WindowInput and checks what the engine's input state reports
 * afterwards. The fixture joins an engine, that engine's input state and the feed that writes into
 * it, and its helpers build one event per call and pass it on with a fixed window size. Its tests
 * send events, tick the engine and then read, because a tick is what separates one frame's presses
 * and releases from the next. The key table is checked on its own, without an engine.
 */
#include "platform/window/window_input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"

namespace {

using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

// The height matters to the expected values: SDL counts y downwards from the top row, the input
// state upwards from the bottom row.
constexpr int kWidth = 200;
constexpr int kHeight = 100;

TEST(KeyFromSdl, MapsTheKeysTheGameReads) {
  const struct {
    SDL_Keycode key;
    // Holds nullopt for a key that has no counterpart, as in the F1 row. The mapping is not one to
    // one: keypad Enter is expected as Return.
    std::optional<KeyCode> code;
  } cases[] = {
      {SDLK_a, KeyCode::A},
      {SDLK_w, KeyCode::W},
      {SDLK_z, KeyCode::Z},
      {SDLK_0, KeyCode::Alpha0},
      {SDLK_9, KeyCode::Alpha9},
      {SDLK_UP, KeyCode::UpArrow},
      {SDLK_LEFT, KeyCode::LeftArrow},
      {SDLK_ESCAPE, KeyCode::Escape},
      {SDLK_SPACE, KeyCode::Space},
      {SDLK_KP_ENTER, KeyCode::Return},
      {SDLK_RSHIFT, KeyCode::RightShift},
      {SDLK_F1, std::nullopt},
  };
  for (const auto& test : cases) {
    // Adds the key's name to a failure message, since the rows share one EXPECT line.
    SCOPED_TRACE(SDL_GetKeyName(test.key));
    EXPECT_EQ(engine::KeyFromSdl(test.key), test.code);
  }
}

class WindowInputTest : public ::testing::Test {
 protected:
  void Send(const SDL_Event& event) { feed.Handle(event, kWidth, kHeight); }
  // A non-zero `repeat` marks a key-down that the system generates while the key stays held.
  void Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    Send(event);
  }
  void Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    // SDL_Event is a union, so the coordinates must go into the member that matches the type.
    // Types other than motion are filled in as left button events.
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = x;
      event.button.y = y;
    }
    Send(event);
  }
  // Takes SDL's raw value: sticks run from -32768 to 32767, triggers from 0 to 32767.
  void Stick(Uint8 axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.axis = axis;
    event.caxis.value = value;
    Send(event);
  }

  // The order of these three members matters: `input` refers into `engine` and `feed` is built on
  // `input`, so each must be initialised after the one it uses.
  engine::Engine engine;
  engine::InputState& input = engine.System<engine::InputState>();
  engine::WindowInput feed{input};
};

TEST_F(WindowInputTest, KeysPressOnceAndTypeEditingKeys) {
  Key(SDL_KEYDOWN, SDLK_w);
  Key(SDL_KEYDOWN, SDLK_w, 1);  // the system's repeat
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  engine.Tick(0.02f);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::W));
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
  // The exact match also shows that the W key-downs add no character here, while Backspace does.
  EXPECT_EQ(input.inputString(), "\b");
  // With no new event in between, the key stays held but its press is no longer reported as new.
  engine.Tick(0.02f);
  EXPECT_TRUE(input.GetKey(KeyCode::W));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::W));
  Key(SDL_KEYUP, SDLK_w);
  engine.Tick(0.02f);
  EXPECT_TRUE(input.GetKeyUp(KeyCode::W));
}

TEST_F(WindowInputTest, TheLeftButtonIsAlsoATouchWithTheScreensYUp) {
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  engine.Tick(0.02f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // Row 20 from the top of a window 100 high is row 100 - 1 - 20 = 79 from the bottom.
  EXPECT_EQ(input.GetTouch(0).position, Vector2(10, kHeight - 1 - 20));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), Vector2(10, kHeight - 1 - 20));

  Mouse(SDL_MOUSEMOTION, 30, 20);
  engine.Tick(0.02f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // The pointer went from (10, 79) to (30, 79), and the same 20 pixels feed the mouse axis below.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(20, 0));
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 20 * engine::InputState::kPointerAxisPerPixel);

  Mouse(SDL_MOUSEBUTTONUP, 30, 20);
  engine.Tick(0.02f);
  // The touch can still be read in the tick that ends it.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(WindowInputTest, ASwallowedPressKeepsItsReleaseFromTheGame) {
  // Stands in for a press that something else has taken, so no button-down is sent. The release
  // that follows must produce neither a button-up nor a touch.
  feed.SwallowPointer();
  Mouse(SDL_MOUSEBUTTONUP, 5, 5);
  engine.Tick(0.02f);
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(WindowInputTest, LosingTheFocusLetsEverythingGo) {
  Key(SDL_KEYDOWN, SDLK_LEFT);
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  engine.Tick(0.02f);
  feed.ReleaseAll();
  engine.Tick(0.02f);
  EXPECT_FALSE(input.GetKey(KeyCode::LeftArrow));
  EXPECT_FALSE(input.GetMouseButton(0));
  ASSERT_EQ(input.touchCount(), 1);
  // Canceled rather than Ended lets the game tell an interrupted touch from a lifted finger.
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(WindowInputTest, TheWheelTurnsTheScrollAxis) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.y = 2;
  Send(event);
  engine.Tick(0.02f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 2 * engine::InputState::kScrollAxisPerNotch);
}

TEST_F(WindowInputTest, ControllerSticksAndTriggersDriveTheAxes) {
  // The steps share one engine and build on each other, so their order is part of the test. 3000
  // of 32767 is about 0.09 and must read as rest. SDL's stick y is negative upwards, hence -32767
  // gives 1. With both triggers held, -1 and 1 cancel to 0; letting go of the left one leaves 1.
  const struct {
    const char* name;
    Uint8 axis;
    Sint16 value;
    const char* read;
    float expected;
  } steps[] = {
      {"stick right", SDL_CONTROLLER_AXIS_LEFTX, 32767, "Horizontal", 1.0f},
      {"stick resting off centre", SDL_CONTROLLER_AXIS_LEFTX, 3000, "Horizontal", 0.0f},
      {"stick up", SDL_CONTROLLER_AXIS_LEFTY, -32767, "Vertical", 1.0f},
      {"stick back to rest", SDL_CONTROLLER_AXIS_LEFTY, 0, "Vertical", 0.0f},
      {"left trigger brakes", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "Vertical", -1.0f},
      {"right trigger too", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Vertical", 0.0f},
      {"left trigger let go", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, "Vertical", 1.0f},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    Stick(step.axis, step.value);
    engine.Tick(0.02f);
    EXPECT_NEAR(input.GetAxisRaw(step.read), step.expected, 1e-4f);
  }
}

}  // namespace
