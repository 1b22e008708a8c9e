/*
 * Plays the day scene and reads colours from captured pictures to tell whether the bus, the road,
 * the clock, the shop window's reflection and the success screen are really drawn. World points
 * are projected through the main camera, interface boxes come from BoxOf, and the pixels found
 * there are compared with expected colours within tolerances. The fixture loads the scene before
 * each test. Each test then opens its own window on the session's engine and lets frames pass
 * before a capture, since a change shows only in a frame drawn after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "game/game_controller.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture2d.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "platform/window/scene_renderer.hpp"
#include "rendering/mirror_reflection.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

using Korvane::Game::GameController;

class DaySceneWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(busdrive::LoadDayScene(engine())) << "Day_Scene has no game controller";
  }
  // A test's window is a local of its body, so it has gone before the engine it draws is dropped
  // here.
  void TearDown() override { session.reset(); }

  engine::Engine& engine() { return session->engine(); }
  engine::RectTransform& Rect(const char* name) {
    engine::GameObject* object = engine().Find(name);
    EXPECT_NE(object, nullptr) << name;
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    EXPECT_NE(rect, nullptr) << name;
    return *rect;
  }

  const engine::QuietConsole quiet;
  testing_support::TempFolder folder{"window"};
  engine::LogCapture log;
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
};

// Measures the colour against the grey of its own green value: (0.30, 0.32, 0.33) is compared with
// 0.32 in all three channels and passes. Brightness plays no part, so white and black pass too.
bool Greyish(const engine::Color& color) {
  return ColorDistance(color, {color.g, color.g, color.g, 1.0f}) < 0.06f;
}

/// Whether `seen` is `paint` under some light: the paint scaled by one factor.
bool LitFrom(const engine::Color& seen, const engine::Color& paint) {
  // The factor that brings the paint closest to the seen colour, by least squares. Paint (0.8,
  // 0.4, 0.2) seen as (0.4, 0.2, 0.1) gives 0.42 / 0.84 = 0.5, and the scaled paint matches
  // exactly. The paint must not be black, which would make the divisor zero.
  const float light = (seen.r * paint.r + seen.g * paint.g + seen.b * paint.b) /
                      (paint.r * paint.r + paint.g * paint.g + paint.b * paint.b);
  // Without the lower limit a nearly black pixel would match any paint, scaled to almost nothing.
  return light > 0.3f &&
         ColorDistance(seen, {paint.r * light, paint.g * light, paint.b * light, 1.0f}) < 0.08f;
}

// Checks one captured frame of normal play, taken once the clock is up. The wait for the clock is
// bounded by 600 rounds, so a passenger who never boards fails the test instead of hanging it.
TEST_F(DaySceneWindowTest, DrivingViewShowsTheRoadTheBusAndTheClock) {
  OffscreenWindow view(engine());
  ASSERT_TRUE(view.open());
  // The passenger boards after the count-down; then the clock runs.
  for (int frame = 0; frame < 600 && !engine().Find("Clock"); ++frame) view.Frames();
  ASSERT_NE(engine().Find("Clock"), nullptr) << "the clock never showed";
  view.Frames(5);
  const engine::Picture picture = view.Capture();
  std::string error;
  ASSERT_TRUE(engine::WritePng(picture, folder / "driving.png", error)) << error;
  const std::string file = testing_support::ReadFileBytes(folder / "driving.png");
  engine::Texture2D reread;
  // Reading the file back shows that the written PNG decodes and kept the window's size.
  ASSERT_TRUE(reread.LoadImage({reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}));
  EXPECT_EQ(reread.width(), OffscreenWindow::kWidth);
  EXPECT_EQ(reread.height(), OffscreenWindow::kHeight);

  const engine::Color sky = engine::SceneRenderer::kDefaultSky;
  const engine::Camera& eye = *engine::Camera::main();
  const engine::CarController& bus = *engine::CarController::currentPlayerVehicle();
  const auto& body =
      *bus.transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
  const engine::Color busColor =
      AtScreenPoint(picture, eye.WorldToScreenPoint(body.bounds().center));
  EXPECT_TRUE(LitFrom(busColor, body.sharedMaterial()->color()))
      << "no bus where the camera sees it";
  const PictureBox whole{0, 0, picture.width, picture.height};
  EXPECT_GT(1.0f - ShareUnlike(picture, whole, sky, 0.02f), 0.01f) << "no sky above the town";
  // The bus stands on the road; the camera behind it sees the road between them.
  const engine::Vector3 behind =
      bus.transform().position() - bus.transform().forward() * 9.0f + engine::Vector3{0, 0.1f, 0};
  const engine::Color roadColor = AtScreenPoint(picture, eye.WorldToScreenPoint(behind));
  // Grey alone would not prove a road, so the pixel must also differ from the sky here and from
  // the bus below.
  EXPECT_GT(ColorDistance(roadColor, sky), 0.2f) << "no road under the bus";
  EXPECT_TRUE(Greyish(roadColor)) << "the road is not asphalt-grey";
  EXPECT_GT(ColorDistance(roadColor, busColor), 0.2f);

  const PictureBox clock = BoxOf(Rect("Timer Text"), picture.height);
  // The panel has to hide the sky over nearly all of the clock's box; the digits are then looked
  // for as near-white pixels in the same box.
  EXPECT_GT(ShareUnlike(picture, clock, sky), 0.95f) << "no clock panel";
  const float white = 1.0f - ShareUnlike(picture, clock, engine::Color::white(), 0.25f);
  EXPECT_GT(white, 0.02f) << "no clock digits";
}

// The main camera stands between the bus and the shop window, facing the
// window with the bus behind it: the bus's paint shows only in the window's
// reflection, and not once the mirror is switched off.
TEST_F(DaySceneWindowTest, TheShopWindowReflectsTheBusBehindTheCamera) {
  OffscreenWindow view(engine());
  ASSERT_TRUE(view.open());
  view.Frames(3);
  engine::GameObject* window = engine().Find("Shop Window");
  ASSERT_NE(window, nullptr);
  auto* mirror = window->GetComponent<MirrorReflection>();
  ASSERT_NE(mirror, nullptr);
  engine::Camera& eye = *engine::Camera::main();
  // The chase camera would otherwise move the eye away from the place set below.
  eye.GetComponent<engine::CarCamera>()->SetEnabled(false);

  const engine::CarController& bus = *engine::CarController::currentPlayerVehicle();
  const auto& body =
      *bus.transform().Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
  const engine::Color paint = body.sharedMaterial()->color();
  // The window's plane is x = wall; the bus's image lies as far behind it.
  const float wall = window->transform().position().x;
  const engine::Vector3 centre = body.bounds().center;
  // Mirrored across the plane: with the wall at x = 12 and the bus at x = 2, the image is at x =
  // 22, ten units from the wall on either side. Aiming at it puts the reflected bus in the middle
  // of the view.
  const engine::Vector3 image{2.0f * wall - centre.x, centre.y, centre.z};
  // At the bus's height, under the crowns of the trees along the pavement.
  const engine::Vector3 place{wall - 7.0f, centre.y, centre.z + 20.0f};
  eye.transform().SetPositionAndRotation(place, engine::LookRotation(image - place));

  // Pixels of the bus's paint where the window is on the screen.
  const engine::Bounds glass = window->GetComponent<engine::MeshRenderer>()->bounds();
  // Projects the eight corners of the glass's bounds, takes the screen rectangle round them and
  // counts the pixels in it that pass as the bus's paint. It reads the camera's pose at the time
  // of the call, so the camera must not move between the capture and the count.
  const auto paintedPixels = [&](const engine::Picture& picture) {
    float left = 1e9f, right = -1e9f, low = 1e9f, high = -1e9f;
    // The three bits of the number choose the maximum or minimum on x, y and z: corner 5 takes the
    // maximum x, the minimum y and the maximum z.
    for (int corner = 0; corner < 8; ++corner) {
      const engine::Vector3 at = eye.WorldToScreenPoint(
          {corner & 1 ? glass.max().x : glass.min().x, corner & 2 ? glass.max().y : glass.min().y,
           corner & 4 ? glass.max().z : glass.min().z});
      left = std::min(left, at.x);
      right = std::max(right, at.x);
      low = std::min(low, at.y);
      high = std::max(high, at.y);
    }
    int painted = 0;
    for (int y = static_cast<int>(low); y < static_cast<int>(high); ++y) {
      for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
        if (LitFrom(AtScreenPoint(picture, {static_cast<float>(x), static_cast<float>(y)}),
                    paint)) {
          ++painted;
        }
      }
    }
    return painted;
  };
  view.Frames(2);
  const engine::Picture reflected = view.Capture();
  const engine::Vector3 direct = eye.WorldToScreenPoint(centre);
  // Behind the camera or past either side of the picture will do; otherwise paint seen directly
  // could be counted as a reflection.
  EXPECT_TRUE(direct.z < 0.0f || direct.x < 0.0f || direct.x > reflected.width)
      << "the bus itself is in view";
  // The bus's side is mostly windows and doors: its paint shows in bands.
  EXPECT_GT(paintedPixels(reflected), 40) << "no bus in the shop window";
  EXPECT_NE(mirror->ReflectionCameraFor(eye), nullptr);

  mirror->SetEnabled(false);
  view.Frames(2);
  // The same view without the mirror is the control: a count of zero shows that the pixels counted
  // before came from the reflection and not from something else in a similar colour.
  EXPECT_EQ(paintedPixels(view.Capture()), 0) << "the glass shows the bus without its mirror";
}

// Lets the autopilot drive for up to 180 seconds of play with no window open, then draws only the
// outcome.
TEST_F(DaySceneWindowTest, FinishedLevelShowsTheSuccessScreen) {
  busdrive::AddAutopilot(engine());
  // Played headless; the window opens on the result.
  const bool finished = session->RunUntil(
      [] { return GameController::Instance()->State() == GameController::GameState::Finished; },
      180.0f);
  ASSERT_TRUE(finished) << "the autopilot did not finish level 1";
  OffscreenWindow view(engine());
  ASSERT_TRUE(view.open());
  view.Frames(2);
  const engine::Picture picture = view.Capture();

  const engine::Color panel{0.08f, 0.1f, 0.14f, 1.0f};
  const PictureBox screen = BoxOf(Rect("Success Screen"), picture.height);
  // Samples the middle column an eighth of the way down: a box from row 0 to 720 is read at row
  // 90.
  const engine::Color middle =
      picture.At((screen.left + screen.right) / 2, screen.top + (screen.bottom - screen.top) / 8);
  EXPECT_LT(ColorDistance(middle, panel), 0.15f) << "no success panel";
  const PictureBox next = BoxOf(Rect("Next Level Button"), picture.height);
  const engine::Color button = picture.At((next.left + next.right) / 2, next.top + 2);
  EXPECT_GT(button.g, button.r + 0.2f) << "no green Next Level button";
  EXPECT_GT(button.g, button.b + 0.2f);
  const PictureBox title = BoxOf(Rect("Title"), picture.height);
  EXPECT_GT(1.0f - ShareUnlike(picture, title, engine::Color::white(), 0.25f), 0.02f)
      << "no title text";
}

}  // namespace
}  // namespace window_tests
