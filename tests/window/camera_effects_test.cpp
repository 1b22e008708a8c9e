#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/app/quality_settings.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_effects.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture2d.hpp"
#include "platform/window/post_process.hpp"
#include "platform/window/scene_renderer.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

constexpr int kLow = 0;
constexpr int kHigh = 2;

/// A camera at the origin looking down +z with both effects, switched off.
class CameraEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.open());
    engine::GameObject& object = scene().CreateGameObject("Main Camera");
    object.transform().SetPositionAndRotation({0, 0, 0}, engine::LookRotation({0, 0, 1}));
    camera = &object.AddComponent<engine::Camera>();
    shafts = &object.AddComponent<engine::SunShafts>();
    bloom = &object.AddComponent<engine::Bloom>();
    shafts->SetEnabled(false);
    bloom->SetEnabled(false);
    Quality().SetQualityLevel(kLow);
  }

  engine::Scene& scene() { return engine.activeScene(); }
  engine::QualityState& Quality() { return engine.System<engine::QualityState>(); }
  const engine::PostProcess& Effects() { return view.frontEnd().sceneRenderer().postProcess(); }
  engine::MeshRenderer& AddBox(Vector3 position, Vector3 size, const Color& color) {
    engine::GameObject& object = scene().CreateGameObject("Box");
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(size);
    auto material = std::make_shared<engine::Material>();
    material->SetColor(color);
    return object.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, material);
  }
  engine::Picture Shot() {
    view.Frames();
    return view.Capture();
  }

  engine::LogCapture log;
  engine::Engine engine;
  OffscreenWindow view{engine};
  engine::Camera* camera = nullptr;
  engine::SunShafts* shafts = nullptr;
  engine::Bloom* bloom = nullptr;
};

float Brightness(const Color& color) { return (color.r + color.g + color.b) / 3.0f; }

// A white square on black, unlit (no light): with the bloom its glow reaches
// the black around it, and fades with the distance.
TEST_F(CameraEffectsTest, BloomSpreadsBrightAreasIntoTheirSurroundings) {
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color::black());
  AddBox({0, 0, 10}, {2, 2, 0.1f}, Color::white());
  const engine::Camera& eye = *camera;
  const Vector3 edge = eye.WorldToScreenPoint({1.0f, 0.0f, 10.0f});
  const Vector2 nearEdge{edge.x + 6.0f, edge.y};
  const Vector2 farAway{edge.x + 120.0f, edge.y};
  const Vector2 inside{edge.x - 20.0f, edge.y};

  const engine::Picture off = Shot();
  EXPECT_FALSE(Effects().usedOffscreen()) << "no effect, no anti-aliasing: straight to the window";
  EXPECT_FALSE(Effects().usedEffects());
  EXPECT_LT(Brightness(AtScreenPoint(off, nearEdge)), 0.01f);
  EXPECT_GT(Brightness(AtScreenPoint(off, inside)), 0.99f);

  bloom->SetEnabled(true);
  const engine::Picture on = Shot();
  EXPECT_TRUE(Effects().usedEffects());
  EXPECT_FALSE(Effects().usedOffscreen()) << "the bloom works from the window's picture";
  EXPECT_GT(Brightness(AtScreenPoint(on, nearEdge)), 0.08f) << "no glow beside the square";
  EXPECT_GT(Brightness(AtScreenPoint(on, nearEdge)), Brightness(AtScreenPoint(on, farAway)) + 0.05f)
      << "the glow does not fade with distance";
  EXPECT_LT(Brightness(AtScreenPoint(on, farAway)), 0.02f);
  EXPECT_GT(Brightness(AtScreenPoint(on, inside)), 0.99f);

  // A threshold above every pixel leaves nothing to glow.
  bloom->threshold = 1.0f;
  EXPECT_LT(Brightness(AtScreenPoint(Shot(), nearEdge)), 0.01f);
}

// Looking towards the sun over a dark wall: the shafts brighten the sky round
// the sun and spill over the wall's top below it, while a view that the wall
// fills (no sky to light them) and the sun behind the camera add nothing.
TEST_F(CameraEffectsTest, SunShaftsRadiateFromTheSunAndOnlyTheSkyLightsThem) {
  engine::GameObject& sunObject = scene().CreateGameObject("Sun");
  // Travelling down +z towards the camera's back: the sun stands ahead, a little up.
  sunObject.transform().SetRotation(engine::LookRotation(glm::normalize(Vector3{0, -0.25f, 1})));
  sunObject.AddComponent<engine::Light>(engine::LightType::Directional);
  camera->transform().SetRotation(engine::LookRotation({0, 0, -1}));
  const Color wallPaint{0.15f, 0.15f, 0.18f, 1.0f};
  engine::MeshRenderer& wall = AddBox({0, -6, -30}, {200, 12, 1}, wallPaint);
  const engine::Camera& eye = *camera;
  const Vector3 sun = eye.WorldToScreenPoint(Vector3{0, 0.25f, -1} * 100.0f);
  const Vector3 wallTop = eye.WorldToScreenPoint({0, 0, -29.5f});
  ASSERT_GT(sun.y, wallTop.y + 30.0f) << "the sun should stand over the wall";
  const Vector2 atSun{sun.x, sun.y};
  const Vector2 belowTop{sun.x, wallTop.y - 8.0f};
  const Vector2 farCorner{4.0f, 4.0f};

  const engine::Picture off = Shot();
  shafts->SetEnabled(true);
  const engine::Picture on = Shot();
  EXPECT_TRUE(Effects().usedEffects());
  EXPECT_FALSE(Effects().usedOffscreen()) << "the shafts read the window's depth";
  EXPECT_GT(Brightness(AtScreenPoint(on, atSun)), Brightness(AtScreenPoint(off, atSun)) + 0.05f)
      << "no light round the sun";
  EXPECT_GT(Brightness(AtScreenPoint(on, belowTop)),
            Brightness(AtScreenPoint(off, belowTop)) + 0.05f)
      << "the shafts do not spill over the wall";
  EXPECT_LT(ColorDistance(AtScreenPoint(on, farCorner), AtScreenPoint(off, farCorner)), 0.03f)
      << "the wall's far corner lies beyond the shafts' reach";

  wall.transform().SetLocalScale({400, 400, 1});
  wall.transform().SetPosition({0, 0, -30});
  shafts->SetEnabled(false);
  const engine::Picture covered = Shot();
  shafts->SetEnabled(true);
  EXPECT_LT(ColorDistance(AtScreenPoint(Shot(), atSun), AtScreenPoint(covered, atSun)), 0.01f)
      << "geometry must mask the shafts";

  wall.transform().SetLocalScale({200, 12, 1});
  wall.transform().SetPosition({0, -6, -30});
  camera->transform().SetRotation(engine::LookRotation({0, 0, 1}));
  shafts->SetEnabled(false);
  const engine::Picture away = Shot();
  shafts->SetEnabled(true);
  EXPECT_LT(ColorDistance(AtScreenPoint(Shot(), {320, 300}), AtScreenPoint(away, {320, 300})),
            0.01f)
      << "a sun behind the camera casts no shafts";

  // Smoothed, the shafts read the depth of the offscreen picture.
  camera->transform().SetRotation(engine::LookRotation({0, 0, -1}));
  Quality().SetQualityLevel(kHigh);
  shafts->SetEnabled(false);
  const engine::Picture plain = Shot();
  shafts->SetEnabled(true);
  const engine::Picture lit = Shot();
  EXPECT_TRUE(Effects().usedOffscreen());
  EXPECT_TRUE(Effects().usedSmoothing());
  EXPECT_GT(Brightness(AtScreenPoint(lit, belowTop)),
            Brightness(AtScreenPoint(plain, belowTop)) + 0.05f);
  EXPECT_LT(ColorDistance(AtScreenPoint(lit, farCorner), AtScreenPoint(plain, farCorner)), 0.03f);
}

// The quality level decides what the main camera draws: how far it sees and
// whether its picture's edges are smoothed.
TEST_F(CameraEffectsTest, TheQualityLevelSetsTheDrawDistanceAndTheEdgeSmoothing) {
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  camera->SetBackgroundColor(Color::black());
  const struct {
    float distance;
    Color color;
  } boxes[] = {{100.0f, Color::red()}, {250.0f, Color::green()}, {600.0f, Color::blue()}};
  for (int i = 0; i < 3; ++i) {
    const float size = boxes[i].distance * 0.08f;
    AddBox({(static_cast<float>(i) - 1.0f) * size * 2.0f, 0, boxes[i].distance}, {size, size, 1.0f},
           boxes[i].color);
  }
  const struct {
    int level;
    bool seen[3];
    bool smoothed;
  } cases[] = {{kLow, {true, false, false}, false},
               {1, {true, true, false}, false},
               {kHigh, {true, true, true}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Quality().SetQualityLevel(c.level);
    const engine::Picture picture = Shot();
    for (int i = 0; i < 3; ++i) {
      const float size = boxes[i].distance * 0.08f;
      const Vector3 at = camera->WorldToScreenPoint(
          {(static_cast<float>(i) - 1.0f) * size * 2.0f, 0, boxes[i].distance - 0.5f});
      const Color seen = AtScreenPoint(picture, {at.x, at.y});
      EXPECT_EQ(ColorDistance(seen, boxes[i].color) < 0.05f, c.seen[i]) << boxes[i].distance;
    }
    EXPECT_EQ(Effects().usedOffscreen(), c.smoothed) << "smoothing draws offscreen, once";
    EXPECT_EQ(Effects().usedSmoothing(), c.smoothed);
  }
  // Smoothing is an expensive change: a cheap switch to Low keeps High's.
  Quality().SetQualityLevel(kLow, false);
  (void)Shot();
  EXPECT_TRUE(Effects().usedSmoothing());
}

// A sky camera's fog swallows the town's far end: a dark box standing well
// above the horizon past the fog's end leaves the sky as it was, even where
// the quality level would see that far; nearer, the fog only tints it.
TEST_F(CameraEffectsTest, NothingIsDrawnWhereTheSkysFogHasSwallowedIt) {
  camera->SetClearFlags(engine::CameraClearFlags::Skybox);
  Quality().SetQualityLevel(kHigh);
  const engine::Camera& eye = *camera;
  const Vector3 far{0, 250, 600};
  const Vector3 within{0, 20, 200};
  const Vector3 farOnScreen = eye.WorldToScreenPoint(far + Vector3{0, 0, -5});
  const Vector3 withinOnScreen = eye.WorldToScreenPoint(within + Vector3{0, 0, -5});
  const engine::Picture sky = Shot();
  AddBox(far, {80, 80, 10}, Color::black());
  AddBox(within, {30, 30, 10}, Color::black());
  const engine::Picture town = Shot();
  const Vector2 farPixel{farOnScreen.x, farOnScreen.y};
  const Vector2 withinPixel{withinOnScreen.x, withinOnScreen.y};
  EXPECT_LT(ColorDistance(AtScreenPoint(town, farPixel), AtScreenPoint(sky, farPixel)), 0.01f)
      << "a box past the fog's end paints the horizon's colour over the sky";
  EXPECT_GT(ColorDistance(AtScreenPoint(town, withinPixel), AtScreenPoint(sky, withinPixel)), 0.05f)
      << "the box within the fog's reach is missing";
}

// A slanted edge between two flat colours (a tilted red square on blue,
// unlit): at High its stair steps show pixels between the two colours, and
// only along the edge; at Low and Medium every pixel is one colour or the other.
TEST_F(CameraEffectsTest, HighSmoothsASlantedEdgeAndOnlyThere) {
  camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
  const Color blue{0.1f, 0.2f, 0.8f, 1.0f};
  const Color red{0.9f, 0.2f, 0.1f, 1.0f};
  camera->SetBackgroundColor(blue);
  engine::MeshRenderer& square = AddBox({0, 0, 10}, {4, 4, 0.1f}, red);
  square.transform().SetRotation(engine::Euler(0.0f, 0.0f, 17.0f));
  // How far each pixel lies from the square's outline, in pixels.
  const engine::Camera& eye = *camera;
  const Vector3 centre = eye.WorldToScreenPoint({0, 0, 9.95f});
  const Vector3 side = eye.WorldToScreenPoint(Vector3{0, 0, 9.95f} +
                                              square.transform().rotation() * Vector3{2, 0, 0});
  const float half = glm::length(Vector2{side.x - centre.x, side.y - centre.y});
  const float turn = std::atan2(side.y - centre.y, side.x - centre.x);
  const auto fromOutline = [&](int x, int y, int height) {
    const Vector2 offset{static_cast<float>(x) + 0.5f - centre.x,
                         static_cast<float>(height - y) - 0.5f - centre.y};
    const Vector2 local{offset.x * std::cos(turn) + offset.y * std::sin(turn),
                        -offset.x * std::sin(turn) + offset.y * std::cos(turn)};
    const float outside = std::max(std::abs(local.x), std::abs(local.y)) - half;
    return std::abs(outside);
  };
  const struct {
    int level;
    bool smoothed;
  } cases[] = {{kLow, false}, {1, false}, {kHigh, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Quality().SetQualityLevel(c.level);
    const engine::Picture picture = Shot();
    const Color inside = AtScreenPoint(picture, {centre.x, centre.y});
    const Color outside = picture.At(2, 2);
    ASSERT_GT(ColorDistance(inside, outside), 0.5f);
    int between = 0;
    int betweenFar = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const Color pixel = picture.At(x, y);
        if (ColorDistance(pixel, inside) < 0.04f || ColorDistance(pixel, outside) < 0.04f) continue;
        ++between;
        if (fromOutline(x, y, picture.height) > 3.0f) ++betweenFar;
      }
    }
    EXPECT_EQ(betweenFar, 0) << "blended pixels away from the edge";
    if (c.smoothed) {
      EXPECT_GT(between, static_cast<int>(half)) << "the stair steps are not smoothed";
    } else {
      EXPECT_EQ(between, 0) << "a hard edge should stay hard";
    }
  }

  // With nothing but the background in view there is no edge to smooth.
  square.gameObject().SetActive(false);
  (void)Shot();
  EXPECT_FALSE(Effects().usedSmoothing());
  EXPECT_FALSE(Effects().usedOffscreen()) << "straight to the window";
}

// A picture of one-texel red and blue squares seen a little smaller than its
// size: its first mipmap level is all purple. Low samples the full-size level
// alone, so the squares still show; the levels above blend in the purple and
// wash them out.
TEST_F(CameraEffectsTest, OnlyLowSamplesPicturesFromOneMipmapLevel) {
  constexpr int kTexels = 128;
  auto checks = std::make_shared<engine::Texture2D>(kTexels, kTexels);
  for (int y = 0; y < kTexels; ++y) {
    for (int x = 0; x < kTexels; ++x) {
      checks->SetPixel(x, y, (x + y) % 2 == 0 ? Color::red() : Color::blue());
    }
  }
  checks->Apply();
  engine::MeshRenderer& face = AddBox({0, 0, 10}, {1, 1, 0.1f}, Color::white());
  face.sharedMaterial()->SetMainTexture(checks);
  // About 1.4 texels a pixel: a level of detail near 0.45.
  const Vector3 left = camera->WorldToScreenPoint({-0.5f, 0, 9.95f});
  const Vector3 right = camera->WorldToScreenPoint({0.5f, 0, 9.95f});
  const float side = static_cast<float>(kTexels) / 1.4f / (right.x - left.x);
  face.transform().SetLocalScale({side, side, 0.1f});
  const auto strongestCheck = [&] {
    const engine::Picture picture = Shot();
    const Vector3 centre = camera->WorldToScreenPoint({0, 0, 9.95f});
    float strongest = 0.0f;
    for (int dy = -20; dy <= 20; ++dy) {
      for (int dx = -20; dx <= 20; ++dx) {
        const Color pixel = AtScreenPoint(
            picture, {centre.x + static_cast<float>(dx), centre.y + static_cast<float>(dy)});
        strongest = std::max(strongest, std::abs(pixel.r - pixel.b));
      }
    }
    return strongest;
  };
  Quality().SetQualityLevel(kLow);
  const float low = strongestCheck();
  Quality().SetQualityLevel(1);
  const float medium = strongestCheck();
  Quality().SetQualityLevel(kHigh);
  const float high = strongestCheck();
  EXPECT_GT(low, 0.8f) << "the squares should show at Low";
  EXPECT_GT(low, medium * 1.4f);
  EXPECT_NEAR(medium, high, 0.02f);
  // Back to Low: the pictures uploaded already follow.
  Quality().SetQualityLevel(kLow);
  EXPECT_NEAR(strongestCheck(), low, 0.02f);
}

}  // namespace
}  // namespace window_tests
