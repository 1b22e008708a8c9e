/*
 * Drives the engine's window layer from outside and checks what comes back, either as state or as
 * pixels. The fixture opens an offscreen window over an engine of its own, and the tests fill the
 * active scene through its helpers. A test then runs frames, so that layout, input and drawing
 * take effect, and either reads the engine's state or samples a captured picture. Input arrives as
 * SDL events pushed to the queue or as clicks made through the window helper. Points on the screen
 * are in pixels with y going up from the bottom edge, the same for sampling as for laying out
 * rectangles.
 */
#include "platform/window/front_end.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/application.hpp"
#include "platform/app/screen.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/window/scene_renderer.hpp"
#include "platform/window/sky_gradient.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

const Color kSky = engine::SceneRenderer::kDefaultSky;
// The middle of the 640x360 window, (320, 180), where a camera's forward direction lands in the
// picture.
const Vector2 kMiddle{OffscreenWindow::kWidth / 2.0f, OffscreenWindow::kHeight / 2.0f};

// GoogleTest builds a new fixture object for each test, so scenes, canvases and captured logs
// don't carry over from one test to the next.
class FrontEndTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can use the view
  // without checking again that it opened.
  void SetUp() override { ASSERT_TRUE(view.open()); }

  engine::Scene& scene() { return engine.activeScene(); }
  /// A camera at `position` looking along `forward`; scenes here have no
  /// light, so colours show as they are.
  engine::Camera& AddCamera(Vector3 position, Vector3 forward) {
    engine::GameObject& object = scene().CreateGameObject("Camera");
    object.transform().SetPositionAndRotation(position, engine::LookRotation(forward));
    return object.AddComponent<engine::Camera>();
  }
  engine::MeshRenderer& AddMesh(engine::MeshKind kind, Vector3 position, const Color& color) {
    engine::GameObject& object = scene().CreateGameObject("Mesh");
    object.transform().SetPosition(position);
    auto material = std::make_shared<engine::Material>();
    material->SetColor(color);
    return object.AddComponent<engine::MeshRenderer>(kind, material);
  }
  /// A rectangle of `size` pixels with its lower left corner at `corner`.
  engine::RectTransform& AddRect(engine::RectTransform& parent, Vector2 corner, Vector2 size) {
    // With both anchors and the pivot at the lower left, the anchored position is the rectangle's
    // lower left corner and the size delta is its whole size. Corner (40, 40) and size (160, 80)
    // thus cover x 40 to 200 and y 40 to 120.
    engine::RectTransform& rect = engine::RectTransform::Create(scene(), "Rect", &parent);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(corner);
    rect.SetSizeDelta(size);
    return rect;
  }
  // Creates the canvas on first use and returns the same one afterwards, so a test's rectangles
  // share one parent and tests without UI have no canvas. Inside this class the plain name means
  // this method, hence the qualified name for the type.
  engine::RectTransform& Canvas() {
    if (!canvas_) canvas_ = engine::Canvas::Create(scene(), "Canvas").rectTransform();
    return *canvas_;
  }

  // Declaration order matters: the log is built first and destroyed last, so it spans the engine's
  // whole life, and the view, which is built from the engine, goes before it.
  engine::LogCapture log;
  engine::Engine engine;
  OffscreenWindow view{engine};

 private:
  engine::RectTransform* canvas_ = nullptr;
};

TEST_F(FrontEndTest, TheScreenTakesTheWindowsSize) {
  EXPECT_EQ(engine::Screen::width(), OffscreenWindow::kWidth);
  EXPECT_EQ(engine::Screen::height(), OffscreenWindow::kHeight);
}

// The main menu asks for 1280x720 on full screen at every start: the window
// keeps its size, and so does the layout its buttons are pressed by.
TEST_F(FrontEndTest, AModeTheGameAsksForKeepsTheWindowsSize) {
  engine::RectTransform& corner = AddRect(Canvas(), {0, 0}, {10, 10});
  // Pins the rectangle's upper right corner to that of the canvas, replacing the lower left
  // placement from AddRect, so its position reveals the size the canvas was laid out for.
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetAnchoredPosition({0, 0});
  view.Frames();
  engine::Screen::SetResolution(1280, 720, true);
  view.Frames();
  EXPECT_EQ(engine::Screen::width(), OffscreenWindow::kWidth);
  EXPECT_EQ(engine::Screen::height(), OffscreenWindow::kHeight);
  EXPECT_FALSE(engine::Screen::fullScreen());
  // Index 2 is the upper right corner, which must be at (640, 360).
  const auto corners = corner.GetWorldCorners();
  EXPECT_FLOAT_EQ(corners[2].x, OffscreenWindow::kWidth) << "laid out for another screen";
  EXPECT_FLOAT_EQ(corners[2].y, OffscreenWindow::kHeight) << "laid out for another screen";
  EXPECT_TRUE(
      log.Contains("The window keeps its mode, 640x360 in a window (the game asked for 1280x720 on "
                   "full screen)"));
}

TEST_F(FrontEndTest, TheWindowPausesWhenItLosesTheFocusAndQuitsWhenClosed) {
  const auto& application = engine.System<engine::ApplicationState>();
  // The steps build on each other, so their order matters. Focus and minimising count separately:
  // regaining focus while minimised leaves the game paused, and restoring the window then resumes
  // it.
  const struct {
    const char* name;
    Uint8 windowEvent;
    bool paused;
  } steps[] = {
      {"focus lost", SDL_WINDOWEVENT_FOCUS_LOST, true},
      {"focus back", SDL_WINDOWEVENT_FOCUS_GAINED, false},
      {"minimised", SDL_WINDOWEVENT_MINIMIZED, true},
      {"focus back while minimised", SDL_WINDOWEVENT_FOCUS_GAINED, true},
      {"restored", SDL_WINDOWEVENT_RESTORED, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = step.windowEvent;
    // SDL copies the event into its queue, so a local variable is enough; pumping by hand handles
    // it without running a frame.
    SDL_PushEvent(&event);
    view.frontEnd().PumpEvents();
    EXPECT_EQ(view.frontEnd().paused(), step.paused);
    EXPECT_EQ(application.isPaused(), step.paused);
  }
  // Pausing must not have been taken for a request to quit.
  EXPECT_FALSE(application.isQuitRequested());
  SDL_Event close{};
  close.type = SDL_QUIT;
  SDL_PushEvent(&close);
  view.frontEnd().PumpEvents();
  EXPECT_TRUE(application.isQuitRequested());
}

TEST_F(FrontEndTest, MeshesShowTheirFrontAndHideTheirBack) {
  // The quad's front faces negative z and the plane's faces up. The plane's cameras lean by 0.01
  // in z, which keeps their direction from being exactly vertical, where a look rotation has no
  // clear up direction.
  const struct {
    const char* name;
    engine::MeshKind kind;
    Vector3 eye;
    Vector3 forward;
    bool seen;
  } cases[] = {
      {"quad from the front", engine::MeshKind::Quad, {0, 0, -5}, {0, 0, 1}, true},
      {"quad from behind", engine::MeshKind::Quad, {0, 0, 5}, {0, 0, -1}, false},
      {"plane from above", engine::MeshKind::Plane, {0, 5, 0}, {0, -1, 0.01f}, true},
      // Looking up, the hidden plane leaves the sky overhead.
      {"plane from below", engine::MeshKind::Plane, {0, -5, 0}, {0, 1, 0.01f}, false},
      {"box", engine::MeshKind::Box, {0, 0, -5}, {0, 0, 1}, true},
      {"cylinder", engine::MeshKind::Cylinder, {0, 0, -5}, {0, 0, 1}, true},
      {"sphere", engine::MeshKind::Sphere, {0, 0, -5}, {0, 0, 1}, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    engine::Camera& camera = AddCamera(test.eye, test.forward);
    engine::MeshRenderer& mesh = AddMesh(test.kind, Vector3{0.0f}, Color::red());
    view.Frames();
    const Color seen = AtScreenPoint(view.Capture(), kMiddle);
    // A hidden mesh leaves the sky at the middle of the picture: the zenith colour for the camera
    // looking up, the horizon colour for the one looking level.
    const Color sky = test.forward.y > 0.5f ? engine::SkyColorsOf(kSky).zenith : kSky;
    EXPECT_LT(ColorDistance(seen, test.seen ? Color::red() : sky), 0.02f);
    // Both objects must be gone before the next case, or an earlier camera or a mesh at the same
    // origin could decide the pixel.
    engine::DestroyImmediate(camera.gameObject());
    engine::DestroyImmediate(mesh.gameObject());
  }
}

// The sky deepens overhead from its colour at the horizon; below the
// horizon, with nothing drawn, it is the horizon's colour all the way down.
TEST_F(FrontEndTest, TheSkyIsItsHorizonColourBelowTheHorizonAndDeepensAbove) {
  // Two pixels in from the upper edge, at y 358; the samples at the bottom and sides keep the same
  // distance.
  const float top = OffscreenWindow::kHeight - 2.0f;
  // The upward tilt is about 20 degrees, small enough for the bottom row to keep the horizon's
  // colour. The downward one is about 53 degrees, which leaves even the top row below the horizon.
  const struct {
    const char* name;
    Vector3 forward;
    bool deeperAtTheTop;
  } cases[] = {
      {"looking up", {0.0f, 0.34f, 0.94f}, true},
      {"looking level", {0.0f, 0.0f, 1.0f}, true},
      {"looking down", {0.0f, -0.8f, 0.6f}, false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    engine::Camera& camera = AddCamera({0, 0, 0}, test.forward);
    camera.SetClearFlags(engine::CameraClearFlags::Skybox);
    view.Frames();
    const engine::Picture picture = view.Capture();
    for (const float x : {2.0f, kMiddle.x, OffscreenWindow::kWidth - 2.0f}) {
      EXPECT_LT(ColorDistance(AtScreenPoint(picture, {x, 2.0f}), kSky), 0.01f)
          << "at the bottom, x " << x;
      const float atTheTop = ColorDistance(AtScreenPoint(picture, {x, top}), kSky);
      if (test.deeperAtTheTop) {
        EXPECT_GT(atTheTop, 0.05f) << "at the top, x " << x;
      } else {
        EXPECT_LT(atTheTop, 0.01f) << "at the top, x " << x;
      }
    }
    engine::DestroyImmediate(camera.gameObject());
  }
}

TEST_F(FrontEndTest, ARawImageShowsWhatACameraRendersIntoItsTexture) {
  auto target = std::make_shared<engine::RenderTexture>(64, 64, 24);
  // The map camera and its box stand 100 units to the side, out of view of the screen's camera, so
  // green can reach the screen only through the texture.
  engine::Camera& mapCamera = AddCamera({100, 0, -5}, {0, 0, 1});
  mapCamera.SetTargetTexture(target);
  mapCamera.SetClearFlags(engine::CameraClearFlags::SolidColor);
  mapCamera.SetBackgroundColor(Color::blue());
  AddMesh(engine::MeshKind::Box, {100, 0, 0}, Color::green());
  AddCamera({0, 0, 0}, {0, 0, 1});  // the screen's camera sees only the sky
  engine::RectTransform& rect = AddRect(Canvas(), {20, 20}, {100, 100});
  rect.gameObject().AddComponent<engine::RawImage>().SetTexture(target);

  // With two frames the result doesn't depend on whether the texture is filled before or after the
  // screen is drawn within a frame.
  view.Frames(2);
  const engine::Picture picture = view.Capture();
  // The image covers 20 to 120 on both axes. Its middle, (70, 70), shows the box; (22, 22), just
  // inside its corner, shows the map camera's background; (300, 200) lies outside it.
  EXPECT_LT(ColorDistance(AtScreenPoint(picture, {70, 70}), Color::green()), 0.02f);
  EXPECT_LT(ColorDistance(AtScreenPoint(picture, {22, 22}), Color::blue()), 0.02f);
  EXPECT_LT(ColorDistance(AtScreenPoint(picture, {300, 200}), kSky), 0.02f);
}

TEST_F(FrontEndTest, ClicksInTheWindowReachTheButtonsThatAreInteractable) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  const Color paint{0.9f, 0.2f, 0.2f, 1.0f};
  int clicks[2] = {0, 0};
  std::vector<engine::Connection> connections;
  engine::Button* buttons[2] = {};
  for (int i = 0; i < 2; ++i) {
    // The buttons cover x 40 to 200 and 240 to 400, both with y 40 to 120, so the clicks at (120,
    // 80) and (320, 80) hit their middles.
    engine::RectTransform& rect = AddRect(Canvas(), {40.0f + 200.0f * i, 40}, {160, 80});
    rect.gameObject().AddComponent<engine::Image>().SetColor(paint);
    buttons[i] = &rect.gameObject().AddComponent<engine::Button>();
    // The index is captured by value because the loop variable changes and ends before the
    // handlers run; the counters outlive the connections, being declared first.
    connections.push_back(buttons[i]->onClick.Subscribe([&clicks, i] { ++clicks[i]; }));
  }
  // This button has a handler like the other, so a count of zero comes from its being disabled and
  // not from a missing listener.
  buttons[1]->SetInteractable(false);
  view.Frames();

  // Each press and release takes a frame of its own, as a person's click does.
  for (const Vector2 point : {Vector2{120, 80}, Vector2{320, 80}}) {
    view.Click(point, true);
    view.Frames();
    view.Click(point);
    view.Frames(2);
  }
  EXPECT_EQ(clicks[0], 1);
  EXPECT_EQ(clicks[1], 0);
  const engine::Picture picture = view.Capture();
  EXPECT_LT(ColorDistance(AtScreenPoint(picture, {120, 80}), paint), 0.02f);
  // The tint multiplies the paint, and its alpha blends the result over the sky behind: paint *
  // tint * a + sky * (1 - a). The paint's own alpha is 1, so it drops out.
  const Color tint = engine::UiPainter::kDisabledTint;
  const Color greyed{paint.r * tint.r * tint.a + kSky.r * (1 - tint.a),
                     paint.g * tint.g * tint.a + kSky.g * (1 - tint.a),
                     paint.b * tint.b * tint.a + kSky.b * (1 - tint.a), 1.0f};
  EXPECT_LT(ColorDistance(AtScreenPoint(picture, {320, 80}), greyed), 0.02f);
}

TEST_F(FrontEndTest, AnOpenChoiceListTakesThePressOnItsRow) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  // Under the list's rows: a button that must not see the press meant for a row.
  engine::RectTransform& under = AddRect(Canvas(), {40, 100}, {200, 120});
  under.gameObject().AddComponent<engine::Image>();
  int underClicks = 0;
  const engine::Connection connection =
      under.gameObject().AddComponent<engine::Button>().onClick.Subscribe([&] { ++underClicks; });
  engine::RectTransform& rect = AddRect(Canvas(), {40, 240}, {200, 40});
  rect.gameObject().AddComponent<engine::Image>();
  auto& dropdown = rect.gameObject().AddComponent<engine::Dropdown>();
  dropdown.AddOptions({"Low", "Medium", "High"});
  view.Frames();

  view.Click({140, 260});
  view.Frames(3);
  ASSERT_TRUE(dropdown.isExpanded());
  // Rows are 40 pixels high and hang from the box's lower edge at 240, so the third spans 120 to
  // 160 and its middle is 240 - 100 = 140. That point also lies on the button beneath, which
  // covers 100 to 220.
  view.Click({140, 240 - 40 * 2.5f});  // the third row, under the box
  view.Frames(3);
  // Values count from zero, so the third option, "High", is 2.
  EXPECT_EQ(dropdown.value(), 2);
  EXPECT_FALSE(dropdown.isExpanded());
  EXPECT_EQ(underClicks, 0);
}

TEST_F(FrontEndTest, TypingGoesToTheFocusedInputField) {
  AddCamera({0, 0, 0}, {0, 0, 1});
  engine::RectTransform& rect = AddRect(Canvas(), {40, 40}, {300, 50});
  rect.gameObject().AddComponent<engine::Image>();
  auto& field = rect.gameObject().AddComponent<engine::InputField>();
  view.Frames();
  view.Click({100, 60});
  view.Frames(2);
  // Focus has to come from the click first, since the events below carry no target of their own.
  ASSERT_TRUE(field.isFocused());

  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::snprintf(event.text.text, sizeof(event.text.text), "%s", "Bus 7");
  SDL_PushEvent(&event);
  // SDL_Event is a union, so the text just written shares memory with the key fields and has to be
  // cleared before they are filled.
  event = {};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_BACKSPACE;
  SDL_PushEvent(&event);
  // Both events wait in the queue together and must be handled in order: the text gives "Bus 7",
  // then backspace takes off the 7 and leaves the trailing space.
  view.Frames(2);
  EXPECT_EQ(field.text(), "Bus ");
}

}  // namespace
}  // namespace window_tests
