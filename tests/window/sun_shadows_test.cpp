#include <gtest/gtest.h>

#include <memory>

#include "platform/app/quality_settings.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/window/shadow_casters.hpp"
#include "tests/window/offscreen_window.hpp"

namespace window_tests {
namespace {

using engine::Color;
using engine::Vector3;

/// A grey ground seen from 40 m straight above at the highest quality, under
/// a sun shining down at 45 degrees towards +x: a pillar's shadow falls on
/// the ground on its +x side.
class SunShadowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.open());
    auto& quality = engine.System<engine::QualityState>();
    quality.SetQualityLevel(static_cast<int>(quality.levels().size()) - 1);
    engine::GameObject& eye = scene().CreateGameObject("Main Camera");
    eye.transform().SetPositionAndRotation({0, 40, 0}, engine::LookRotation({0, -1, 0}, {0, 0, 1}));
    camera = &eye.AddComponent<engine::Camera>();
    camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
    engine::GameObject& sun = scene().CreateGameObject("Sun");
    sun.transform().SetRotation(engine::LookRotation(glm::normalize(Vector3{1, -1, 0})));
    sun.AddComponent<engine::Light>(engine::LightType::Directional);
    Add({0, -0.05f, 0}, {200, 0.1f, 200});
  }
  engine::Scene& scene() { return engine.activeScene(); }
  engine::MeshRenderer& Add(Vector3 position, Vector3 scale) {
    engine::GameObject& object = scene().CreateGameObject("Box");
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    auto material = std::make_shared<engine::Material>();
    material->SetColor({0.6f, 0.6f, 0.6f, 1.0f});
    return object.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, material);
  }
  /// A pillar 1 m square and `height` high standing at (x, z).
  engine::MeshRenderer& Pillar(float x, float z, float height = 4.0f) {
    return Add({x, height * 0.5f, z}, {1, height, 1});
  }
  /// Whether the ground at (x, z) lies in a shadow in the last frame.
  bool Shaded(float x, float z) {
    const engine::Picture picture = view.Capture();
    const auto at = [&](float px, float pz) {
      const Vector3 screen = camera->WorldToScreenPoint({px, 0.0f, pz});
      return Luminance(AtScreenPoint(picture, {screen.x, screen.y}));
    };
    // Against a patch of ground that no pillar here shades.
    return at(x, z) < 0.7f * at(0.0f, -20.0f);
  }

  engine::Engine engine;
  OffscreenWindow view{engine};
  engine::Camera* camera = nullptr;
};

// The map keeps what stands still and redraws what moves: a pillar carried
// along the edge of a standing one's shadow leaves no shadow behind, moving
// or settled, and never takes away the standing one's.
TEST_F(SunShadowsTest, AMovingCastersShadowFollowsItAndLeavesNoneBehind) {
  Pillar(-6.0f, 0.0f);
  engine::MeshRenderer& carried = Pillar(-4.0f, 0.6f);
  view.Frames(3);
  ASSERT_TRUE(Shaded(-3.5f, 0.3f)) << "no shadow from the standing pillar";
  ASSERT_TRUE(Shaded(-1.5f, 0.8f)) << "no shadow from the carried pillar";

  for (int step = 1; step <= 10; ++step) {
    carried.transform().SetPosition({-4.0f + static_cast<float>(step), 2.0f, 0.6f});
    view.Frames(1);
  }
  EXPECT_TRUE(Shaded(8.5f, 0.8f)) << "the shadow did not follow the pillar";
  EXPECT_FALSE(Shaded(-1.5f, 0.8f)) << "a shadow stayed where the pillar was";
  EXPECT_TRUE(Shaded(-3.5f, 0.3f)) << "the standing pillar lost its shadow";

  view.Frames(engine::ShadowCasters::kSettleFrames + 2);
  EXPECT_TRUE(Shaded(8.5f, 0.8f)) << "the settled pillar lost its shadow";
  carried.transform().SetPosition({-4.0f, 2.0f, -8.0f});
  view.Frames(1);
  EXPECT_FALSE(Shaded(8.5f, 0.8f)) << "the settled pillar's shadow stayed when it moved on";
  EXPECT_TRUE(Shaded(-1.5f, -8.0f));
}

// A tower just beside the view, which the camera does not see, throws its
// shadow into it.
TEST_F(SunShadowsTest, ACasterOutOfTheViewShadowsWhatTheViewSees) {
  const Vector3 edge = camera->ScreenToWorldPoint({0.0f, 180.0f, 40.0f});
  ASSERT_GT(edge.x, -45.0f) << "the view reaches the tower";
  Add({-46.0f, 15.0f, 0.0f}, {2, 30, 2});
  view.Frames(2);
  EXPECT_TRUE(Shaded(-30.0f, 0.0f)) << "the tower out of view casts no shadow";
}

}  // namespace
}  // namespace window_tests
