/*
 * Draws the day scene in an offscreen window and checks pixels of the result: pond water, the
 * sun's flare, the buildings' windows and the lamps at night. The fixture loads the scene and
 * takes its main camera; a test then poses that camera, plays some frames, captures a picture and
 * compares colours at chosen points. World points become pixels through the camera's present pose,
 * so a picture must be read while the camera stands where it stood for the shot. Checks use
 * thresholds and shares of pixels instead of exact colours.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/headless_session.hpp"
#include "game/game_controller.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/scenery_shaders.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "platform/window/picture.hpp"
#include "platform/window/scene_renderer.hpp"
#include "scenes/day_scene.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

using engine::Color;
using engine::Vector3;

/// Day_Scene in a window, with the main camera held where a test puts it.
class SceneryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Load(1.1f); }
  // The pond test ends with the time scale at 0, so it is put back to 1 here for whatever runs
  // next in the process. The window goes before the session because it plays the session's engine.
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    view.reset();
    session.reset();
  }

  /// Loads the scene with the sun at `sunIntensity` (below 0.4 the lamps are lit).
  void Load(float sunIntensity) {
    // The intensity is captured by value, so the loader holds its own copy whenever the scene load
    // calls it. A load without data is passed on unchanged.
    busdrive::scenes::RegisterDayScene(engine(), [sunIntensity] {
      busdrive::scenes::DaySceneLoad load = busdrive::scenes::LoadBuiltInDayScene();
      if (load.data) load.data->light.intensity = sunIntensity;
      return load;
    });
    view.reset();  // one window at a time
    engine().LoadScene(busdrive::scenes::kDaySceneName);
    // The views are of the town: the HUD stays out of the pictures.
    engine().Find("HUD")->GetComponent<engine::Canvas>()->SetEnabled(false);
    view = std::make_unique<OffscreenWindow>(engine());
    // When SetUp calls Load, a fatal failure here or at the camera check below makes gtest skip
    // the test body, so the bodies can use `view` and `eye` without checking them.
    ASSERT_TRUE(view->open());
    view->Frames(2);
    eye = engine::Camera::main();
    ASSERT_NE(eye, nullptr);
    // LookFrom sets the pose once and Shot then plays many frames; the car camera is switched off
    // so that the pose holds through them.
    eye->GetComponent<engine::CarCamera>()->SetEnabled(false);
  }
  engine::Engine& engine() { return session->engine(); }

  // `at` must differ from `from`, since their difference is the direction of view.
  void LookFrom(Vector3 from, Vector3 at) {
    eye->transform().SetPosition(from);
    eye->transform().SetRotation(engine::LookRotation(at - from));
  }
  /// Plays `seconds` of frames and returns the picture, also written to the
  /// test's folder as `name`.png for a person to look at.
  engine::Picture Shot(const std::string& name, float seconds = 0.3f) {
    // Adding 0.5 rounds to the nearest frame count, as the division may land just under a whole
    // number and the cast would drop a frame. 0.3 s gives 15 frames of 0.02 s, 1.0 s gives 50.
    view->Frames(static_cast<int>(seconds / 0.02f + 0.5f));
    engine::Picture picture = view->Capture();
    std::string error;
    EXPECT_TRUE(engine::WritePng(picture, folder / (name + ".png"), error)) << error;
    KeepForViewing(picture, name);
    return picture;
  }
  /// The box of `half` pixels round a screen point.
  static PictureBox Around(engine::Vector2 screen, int half) {
    // Screen points count y upwards and picture boxes count it downwards, hence the flip. The
    // point (320, 180) with `half` 40 gives left 280, top 140, right 360, bottom 220; loops that
    // stop before right and bottom visit 80 x 80 pixels.
    const int x = static_cast<int>(screen.x);
    const int y = OffscreenWindow::kHeight - static_cast<int>(screen.y);
    return {x - half, y - half, x + half, y + half};
  }
  // Projects with the camera's pose at the time of the call, not the one the picture was taken
  // from. Move the camera only after reading a picture, or put it back first.
  [[nodiscard]] Color AtWorld(const engine::Picture& picture, Vector3 point) const {
    return AtScreenPoint(picture, eye->WorldToScreenPoint(point));
  }

  const engine::QuietConsole quiet;
  testing_support::TempFolder folder{"scenery-window"};
  // Members are initialised in the order they are declared, so `folder` has to stay above this
  // one, which uses its path.
  std::unique_ptr<busdrive::HeadlessSession> session =
      std::make_unique<busdrive::HeadlessSession>(folder.path());
  std::unique_ptr<OffscreenWindow> view;
  // Not owned; Load takes it anew for the scene it has just loaded.
  engine::Camera* eye = nullptr;
};

// Blue must lead red by more than 0.15 and also exceed 0.3, so dark bluish pixels do not count:
// red 0.2 with blue 0.4 passes, red 0.05 with blue 0.25 does not.
bool Watery(const Color& c) { return c.b > c.r + 0.15f && c.b > 0.3f; }

TEST_F(SceneryWindowTest, ThePondShowsRipplingWaterThatMovesWithGameTime) {
  const Vector3 pond = engine().Find("Pond")->transform().position();
  // Steeply from above, so the trees by the pond stand outside the middle of the view.
  LookFrom(pond + Vector3{0.0f, 22.0f, -8.0f}, pond);
  const engine::Picture first = Shot("pond");
  const PictureBox middle = Around(eye->WorldToScreenPoint(pond), 40);
  ASSERT_GT(middle.top, 0);
  int watery = 0;
  float darkest = 1.0f;
  float brightest = 0.0f;
  for (int y = middle.top; y < middle.bottom; ++y) {
    for (int x = middle.left; x < middle.right; ++x) {
      const Color c = first.At(x, y);
      watery += Watery(c) ? 1 : 0;
      darkest = std::min(darkest, c.b);
      brightest = std::max(brightest, c.b);
    }
  }
  // At least nine tenths of the 80 x 80 box: more than 5760 of 6400 pixels. The 80 is twice the
  // `half` given to Around and has to change with it.
  EXPECT_GT(watery, 80 * 80 * 9 / 10) << "blue water where the pond is";
  EXPECT_GT(brightest - darkest, 0.12f) << "ripples, not a flat colour";
  EXPECT_FALSE(Watery(AtWorld(first, pond + Vector3{0.0f, 0.0f, -12.0f})))
      << "the bank is not water";

  const engine::Picture later = Shot("pond-later", 1.0f);
  // With zero tolerance this only asks that some pixel in the box differs from the picture's top
  // left corner.
  EXPECT_GT(ShareUnlike(later, middle, later.At(0, 0), 0.0f), 0.0f);
  float moved = 0.0f;
  // Every fourth pixel each way, 400 samples, and the largest change among them counts.
  for (int y = middle.top; y < middle.bottom; y += 4) {
    for (int x = middle.left; x < middle.right; x += 4) {
      moved = std::max(moved, ColorDistance(first.At(x, y), later.At(x, y)));
    }
  }
  EXPECT_GT(moved, 0.05f) << "the ripples moved in a second";

  // Both pictures compared below are taken after the scale is 0. The frames keep their 0.02 s
  // length, so only scaled time stands still.
  engine::Time::SetTimeScale(0.0f);
  const engine::Picture paused = Shot("pond-paused", 0.1f);
  const engine::Picture stillPaused = Shot("pond-still-paused", 1.0f);
  float drift = 0.0f;
  for (int y = middle.top; y < middle.bottom; y += 4) {
    for (int x = middle.left; x < middle.right; x += 4) {
      drift = std::max(drift, ColorDistance(paused.At(x, y), stillPaused.At(x, y)));
    }
  }
  EXPECT_LT(drift, 0.01f) << "still while game time stands";
}

TEST_F(SceneryWindowTest, TheSunsFlareShinesInTheSkyAndFadesBehindABuilding) {
  const engine::Light* sun = engine().Find("Sun")->GetComponent<engine::Light>();
  // The light's forward is the way its rays travel; negated, it points at the sun. Looking along
  // it puts the sun in the middle of the picture.
  const Vector3 toSun = -glm::normalize(sun->transform().forward());
  const Vector3 from{0.0f, 2.0f, 168.5f};
  LookFrom(from, from + toSun);
  const engine::Picture open = Shot("flare");
  const engine::Vector2 centre{OffscreenWindow::kWidth * 0.5f, OffscreenWindow::kHeight * 0.5f};
  const Color glow = AtScreenPoint(open, centre);
  EXPECT_GT(std::min({glow.r, glow.g, glow.b}), 0.9f) << "a white-hot glow where the sun is";
  const Color aside = AtScreenPoint(open, centre + engine::Vector2{0.0f, 120.0f});
  EXPECT_GT(glow.r - aside.r, 0.25f) << "the glow fades out towards the sky";
  EXPECT_GT(aside.b, aside.r + 0.05f) << "blue sky round it";

  // A building between the camera and the sun.
  engine::MeshRenderer* block = nullptr;
  engine().Build([&] {
    engine::GameObject& building = engine().activeScene().CreateGameObject("Tower Block");
    building.transform().SetPosition(from + toSun * 30.0f);
    // Turned like the camera, so the block's wide 30 x 30 side faces the view squarely.
    building.transform().SetRotation(eye->transform().rotation());
    building.transform().SetLocalScale({30.0f, 30.0f, 4.0f});
    block = &building.AddComponent<engine::MeshRenderer>();
    block->material()->SetColor({0.6f, 0.3f, 0.3f, 1.0f});
    building.AddComponent<engine::BoxCollider>();
  });
  const engine::Picture hidden = Shot("flare-hidden");
  const Color behind = AtScreenPoint(hidden, centre);
  // Its wall turned away from the sun, in the sky's light only.
  const float light = behind.r / 0.6f;
  // The light factor comes from red, so red matches by construction and green and blue do the
  // testing. A pixel of 0.3, 0.15, 0.15 gives a factor of 0.5 and fits exactly; a whitish glow
  // would not.
  EXPECT_LT(ColorDistance(behind, {0.6f * light, 0.3f * light, 0.3f * light, 1.0f}), 0.03f)
      << "the building's red wall where the sun was";
  EXPECT_LT(std::max({behind.r, behind.g, behind.b}), 0.5f) << "no flare over the building";
}

// The window facades draw faster than the town's facade pictures on a
// software renderer, so the lowest quality level keeps them too.
TEST_F(SceneryWindowTest, BuildingsShowParallaxWindowsAtEveryQualityLevel) {
  const auto& building = *engine().Find("Building 1")->GetComponent<engine::MeshRenderer>();
  const engine::Bounds box = building.bounds();
  // From the street to the south, facing the building's south wall.
  const Vector3 wall{box.center.x, box.extents.y, box.min().z};
  LookFrom(wall + Vector3{6.0f, 0.0f, -16.0f}, wall);
  const int highest = static_cast<int>(engine::QualitySettings::State().levels().size()) - 1;
  for (const auto& [level, name] : {std::pair{highest, "facade"}, {0, "facade-low"}}) {
    SCOPED_TRACE(level);
    // Set before the shot, so the frames played for the picture are drawn at this level.
    engine::QualitySettings::SetQualityLevel(level);
    const engine::Picture picture = Shot(name);
    EXPECT_EQ(building.sharedMaterial()->shader(), engine::scenery_shaders::kParallaxFacade);
    const Color walls = building.sharedMaterial()->color();
    const PictureBox face = Around(eye->WorldToScreenPoint(wall), 60);
    int wallPixels = 0;
    int glassPixels = 0;
    for (int y = face.top; y < face.bottom; ++y) {
      for (int x = face.left; x < face.right; ++x) {
        const Color c = picture.At(x, y);
        // Lit walls are the paint scaled by the light; glass is darker and bluer.
        const float light = c.r / walls.r;
        // With walls of 0.8, 0.7, 0.6, a pixel of 0.4, 0.35, 0.3 has light 0.5 and fits the scaled
        // paint: wall. A pixel of 0.2, 0.25, 0.3 has light 0.25 and is bluer than red: glass. The
        // lower limit on light matters because near black almost any colour is close to the scaled
        // paint. Pixels that fit neither test are not counted.
        if (ColorDistance(c, {walls.r * light, walls.g * light, walls.b * light, 1.0f}) < 0.05f &&
            light > 0.3f) {
          ++wallPixels;
        } else if (c.b > c.r + 0.03f && c.r < walls.r * 0.8f) {
          ++glassPixels;
        }
      }
    }
    // The area of the box above, whose `half` is 60. The limits are 3600 wall and 1440 glass
    // pixels.
    const int total = 120 * 120;
    EXPECT_GT(wallPixels, total / 4) << "the wall between the windows";
    EXPECT_GT(glassPixels, total / 10) << "the windows";
  }
}

TEST_F(SceneryWindowTest, WindowsShowTheRoomBehindThemShiftingWithTheView) {
  const auto& building = *engine().Find("Building 1")->GetComponent<engine::MeshRenderer>();
  const engine::Bounds box = building.bounds();
  const Vector3 wall{box.center.x, box.extents.y, box.min().z};
  LookFrom(wall + Vector3{-10.0f, 0.0f, -14.0f}, wall);
  const engine::Picture left = Shot("facade-from-left");
  LookFrom(wall + Vector3{10.0f, 0.0f, -14.0f}, wall);
  const engine::Picture right = Shot("facade-from-right");
  // The same window pixels from two sides: the walls of the room differ.
  const auto windowSample = [&](const engine::Picture& picture) {
    std::vector<Color> seen;
    // 25 steps across and 13 up make 325 points, in the same order for both pictures, so equal
    // indexes mean the same spot on the wall. Steps of 0.5 are exact in a float, so both ends are
    // reached.
    for (float dx = -6.0f; dx <= 6.0f; dx += 0.5f) {
      for (float dy = -3.0f; dy <= 3.0f; dy += 0.5f) {
        seen.push_back(AtWorld(picture, wall + Vector3{dx, dy, -0.01f}));
      }
    }
    return seen;
  };
  // The camera still stands on the right after the second shot. It returns to each picture's own
  // pose before sampling, or the wall points would project to the wrong pixels.
  LookFrom(wall + Vector3{-10.0f, 0.0f, -14.0f}, wall);
  view->Frames(1);
  const std::vector<Color> fromLeft = windowSample(left);
  LookFrom(wall + Vector3{10.0f, 0.0f, -14.0f}, wall);
  view->Frames(1);
  const std::vector<Color> fromRight = windowSample(right);
  int differing = 0;
  for (std::size_t i = 0; i < fromLeft.size(); ++i) {
    differing += ColorDistance(fromLeft[i], fromRight[i]) > 0.04f ? 1 : 0;
  }
  // 325 / 20 is 16 in whole numbers, so at least 17 points must differ.
  EXPECT_GT(differing, static_cast<int>(fromLeft.size()) / 20)
      << "some points of the wall show other parts of the rooms from the other side";
}

TEST_F(SceneryWindowTest, AtNightTheLampsShineWithShaftsAndFlares) {
  // Replaces the daylight scene SetUp loaded, so it comes before any object is looked up.
  Load(0.2f);
  const Vector3 lamp = engine().Find("Lamp Light 2")->transform().position();
  LookFrom(lamp + Vector3{12.0f, -3.5f, -8.0f}, lamp + Vector3{0.0f, -2.0f, 0.0f});
  const engine::Picture picture = Shot("lamps");
  const Color atLamp = AtWorld(picture, lamp);
  EXPECT_GT(atLamp.r, 0.85f) << "the lamp's flare";
  const Color night = picture.At(OffscreenWindow::kWidth / 2, 4);
  EXPECT_LT(std::max({night.r, night.g, night.b}), 0.3f) << "a dark night sky";
  const Color inShaft = AtWorld(picture, lamp + Vector3{0.0f, -3.0f, 0.0f});
  // The camera stays put between the two pictures, so the same pixels are compared and the lamp is
  // the change the test makes.
  engine().Find("Lamp Light 2")->GetComponent<engine::Light>()->SetIntensity(0.0f);
  const engine::Picture dark = Shot("lamps-off");
  const Color noShaft = AtWorld(dark, lamp + Vector3{0.0f, -3.0f, 0.0f});
  EXPECT_GT(inShaft.r - noShaft.r, 0.05f) << "the beam brightens what is under the lamp";
  EXPECT_LT(AtWorld(dark, lamp).r, atLamp.r - 0.2f) << "no flare once the lamp is off";
}

}  // namespace
}  // namespace window_tests
