#include "platform/window/draw_batches.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/runtime.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/texture2d.hpp"

namespace {

using engine::MeshKind;
using engine::Vector3;

class DrawBatchesTest : public ::testing::Test {
 protected:
  engine::MeshRenderer* Add(MeshKind kind, std::shared_ptr<engine::Material> material,
                            Vector3 position = Vector3{0.0f}, Vector3 scale = Vector3{1.0f}) {
    engine::GameObject& object = engine.activeScene().CreateGameObject("piece");
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<engine::MeshRenderer>(kind, std::move(material));
    renderers.push_back(&renderer);
    return &renderer;
  }
  static std::shared_ptr<engine::Material> Paint(engine::Color color) {
    auto material = std::make_shared<engine::Material>();
    material->SetColor(color);
    return material;
  }

  engine::Engine engine;
  std::vector<engine::MeshRenderer*> renderers;
};

TEST_F(DrawBatchesTest, OneDrawPerMeshTextureAndFacing) {
  const auto red = Paint(engine::Color::red());
  const auto blue = Paint(engine::Color::blue());
  auto pictured = Paint(engine::Color::white());
  pictured->SetMainTexture(std::make_shared<engine::Texture2D>());
  Add(MeshKind::Box, red);
  Add(MeshKind::Cylinder, red);
  Add(MeshKind::Box, blue, {5, 0, 0});
  Add(MeshKind::Box, pictured);
  Add(MeshKind::Box, red, {0, 0, 0}, {-1, 1, 1});
  Add(MeshKind::Box, nullptr);

  const auto batches = engine::BuildDrawBatches(renderers, Vector3{0.0f});
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_EQ(batches[0].mesh, MeshKind::Box);
  // Red, the unpainted one and blue: the farther blue box after the nearer ones.
  ASSERT_EQ(batches[0].instances.size(), 3u);
  EXPECT_EQ(batches[0].instances[0].color, engine::Color::red());
  EXPECT_EQ(batches[0].instances[1].color, engine::Color::white());
  EXPECT_EQ(batches[0].instances[2].color, engine::Color::blue());
  EXPECT_EQ(batches[0].instances[2].localToWorld[3], engine::Vector4(5, 0, 0, 1));
  EXPECT_EQ(batches[1].mesh, MeshKind::Cylinder);
  EXPECT_TRUE(std::holds_alternative<std::shared_ptr<engine::Texture2D>>(batches[2].texture));
  EXPECT_TRUE(batches[3].mirrored);
  for (const auto& batch : batches) EXPECT_FALSE(batch.transparent);
}

// A round mesh takes its coarse facets once its round section is under a
// sixtieth of its distance; a box never does, and a stretched cylinder goes by
// its width, not its length.
TEST_F(DrawBatchesTest, SmallOrFarRoundMeshesDrawCoarse) {
  const struct {
    MeshKind kind;
    Vector3 scale;
    float distance;
    bool coarse;
  } cases[] = {
      {MeshKind::Sphere, Vector3{1.0f}, 20.0f, false},
      {MeshKind::Sphere, Vector3{1.0f}, 40.0f, true},
      {MeshKind::Sphere, {0.2f, 2.0f, 0.2f}, 40.0f, false},
      {MeshKind::Cylinder, {0.4f, 3.0f, 0.4f}, 10.0f, false},
      {MeshKind::Cylinder, {0.4f, 3.0f, 0.4f}, 15.0f, true},
      {MeshKind::Cylinder, {0.4f, 3.0f, 2.0f}, 15.0f, false},
      {MeshKind::Box, {0.1f, 0.1f, 0.1f}, 500.0f, false},
      {MeshKind::Cone, {0.1f, 0.1f, 0.1f}, 500.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.distance);
    renderers.clear();
    Add(c.kind, Paint(engine::Color::red()), {0, 0, c.distance}, c.scale);
    const auto batches = engine::BuildDrawBatches(renderers, Vector3{0.0f});
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].coarse, c.coarse);
  }
  // Near and far spheres of one colour draw apart.
  renderers.clear();
  Add(MeshKind::Sphere, Paint(engine::Color::red()), {0, 0, 5});
  Add(MeshKind::Sphere, Paint(engine::Color::red()), {0, 0, 80});
  EXPECT_EQ(engine::BuildDrawBatches(renderers, Vector3{0.0f}).size(), 2u);
}

// The ground right under the eye draws after a house far off: whatever stands
// on flat things hides them, so they go last among the opaque.
TEST_F(DrawBatchesTest, FlatThingsDrawAfterStandingOnes) {
  Add(MeshKind::Box, Paint(engine::Color::green()), {0, -0.05f, 0}, {400, 0.1f, 400});
  Add(MeshKind::Box, Paint(engine::Color::red()), {0, 5, 120}, {10, 10, 10});
  const auto batches = engine::BuildDrawBatches(renderers, Vector3{0, 2, 0});
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_TRUE(batches[0].castsShadow);
  EXPECT_EQ(batches[0].instances[0].color, engine::Color::red());
  EXPECT_FALSE(batches[1].castsShadow);
}

// Flat layers draw from the top down, whatever their middles' distances: the
// yard's asphalt hides the grass under it from an eye above.
TEST_F(DrawBatchesTest, FlatLayersDrawFromTheTopDown) {
  Add(MeshKind::Box, Paint(engine::Color::green()), {0, -0.05f, 0}, {400, 0.1f, 400});
  Add(MeshKind::Box, Paint(engine::Color::black()), {0, 0.01f, 60}, {40, 0.02f, 40});
  Add(MeshKind::Box, Paint(engine::Color::white()), {0, 0.025f, 70}, {0.2f, 0.01f, 5});
  const auto batches = engine::BuildDrawBatches(renderers, Vector3{0, 2, 0});
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].instances.size(), 3u);
  EXPECT_EQ(batches[0].instances[0].color, engine::Color::white()) << "the paint on top";
  EXPECT_EQ(batches[0].instances[1].color, engine::Color::black());
  EXPECT_EQ(batches[0].instances[2].color, engine::Color::green());
}

TEST_F(DrawBatchesTest, SeeThroughRenderersDrawLastFromFarToNear) {
  const auto glass = Paint({1, 1, 1, 0.5f});
  Add(MeshKind::Box, glass, {0, 0, 2});
  Add(MeshKind::Box, Paint(engine::Color::red()), {0, 0, 50});
  Add(MeshKind::Box, glass, {0, 0, 20});
  Add(MeshKind::Sphere, glass, {0, 0, 10});
  Add(MeshKind::Box, glass, {0, 0, 30});

  const auto batches = engine::BuildDrawBatches(renderers, Vector3{0.0f});
  ASSERT_EQ(batches.size(), 4u);
  EXPECT_FALSE(batches[0].transparent);
  // 30 and 20 share a draw; the sphere at 10 comes between them and the box at 2.
  EXPECT_TRUE(batches[1].transparent);
  ASSERT_EQ(batches[1].instances.size(), 2u);
  EXPECT_EQ(batches[1].instances[0].localToWorld[3].z, 30.0f);
  EXPECT_EQ(batches[1].instances[1].localToWorld[3].z, 20.0f);
  EXPECT_EQ(batches[2].mesh, MeshKind::Sphere);
  EXPECT_EQ(batches[3].instances.at(0).localToWorld[3].z, 2.0f);
}

}  // namespace
