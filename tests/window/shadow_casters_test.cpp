#include "platform/window/shadow_casters.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/window/shadow_map.hpp"

namespace {

using engine::ShadowCasters;
using engine::Vector3;

/// Boxes under a sun shining straight down on a square 45 m each way round
/// the origin.
class ShadowCastersTest : public ::testing::Test {
 protected:
  engine::MeshRenderer& Add(Vector3 position, Vector3 scale, float alpha = 1.0f) {
    engine::GameObject& object = engine.activeScene().CreateGameObject("caster");
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    auto material = std::make_shared<engine::Material>();
    material->SetColor({0.5f, 0.5f, 0.5f, alpha});
    auto& renderer = object.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, material);
    renderers.push_back(&renderer);
    return renderer;
  }
  void Gather() { casters.Gather(renderers, sunView); }
  static bool Holds(const std::vector<engine::ShadowCaster>& list, const engine::MeshRenderer& r) {
    const Vector3 at = r.transform().position();
    for (const engine::ShadowCaster& caster : list) {
      if (glm::distance(Vector3{caster.localToWorld[3]}, at) < 0.01f) return true;
    }
    return false;
  }

  engine::Engine engine;
  std::vector<engine::MeshRenderer*> renderers;
  ShadowCasters casters;
  engine::Matrix4x4 sunView = engine::SunViewProjection({0, -1, 0.001f}, {0, 0, 0}, 45.0f, 1024);
};

// A bus driving past a house: the house is drawn once into the kept map, the
// bus every frame until it has stood still long enough to join the house.
TEST_F(ShadowCastersTest, AMovingCasterLeavesTheStillOnesAndTheirKeyAloneUntilItSettles) {
  engine::MeshRenderer& house = Add({10, 4, 10}, {8, 8, 8});
  engine::MeshRenderer& bus = Add({0, 1.5f, 0}, {2.5f, 3, 12});
  Gather();
  EXPECT_EQ(casters.still().size(), 2u) << "what is first seen counts as still";
  EXPECT_TRUE(casters.moving().empty());
  EXPECT_TRUE(casters.movingArea().empty());
  const std::uint64_t bothStill = casters.stillKey();

  std::uint64_t houseOnly = 0;
  for (int frame = 1; frame <= 5; ++frame) {
    SCOPED_TRACE(frame);
    bus.transform().SetPosition({0, 1.5f, static_cast<float>(frame)});
    Gather();
    EXPECT_TRUE(Holds(casters.still(), house));
    EXPECT_TRUE(Holds(casters.moving(), bus));
    EXPECT_EQ(casters.still().size(), 1u);
    if (frame == 1) houseOnly = casters.stillKey();
    EXPECT_EQ(casters.stillKey(), houseOnly) << "the bus's moves redraw the still map";
    // Straight down, the map's x and y are the world's x and z over 45 m.
    const engine::MapArea& area = casters.movingArea();
    EXPECT_NEAR(area.min.x, -1.25f / 45.0f, 1e-3f);
    EXPECT_NEAR(std::abs(area.max.y - area.min.y), 12.0f / 45.0f, 1e-3f);
  }
  EXPECT_NE(houseOnly, bothStill) << "the bus left the still casters";

  // A body at rest settling by less than the tolerance keeps still.
  for (int frame = 1; frame < ShadowCasters::kSettleFrames; ++frame) {
    bus.transform().SetPosition({0, 1.5f + (frame % 2) * 1e-4f, 5});
    Gather();
    EXPECT_TRUE(Holds(casters.moving(), bus)) << "settled after " << frame << " frames";
  }
  Gather();
  EXPECT_EQ(casters.still().size(), 2u) << "the bus never settled";
  EXPECT_TRUE(casters.moving().empty());
  EXPECT_NE(casters.stillKey(), houseOnly);
  EXPECT_NE(casters.stillKey(), bothStill) << "the bus settled elsewhere";
  const std::uint64_t settled = casters.stillKey();
  Gather();
  EXPECT_EQ(casters.stillKey(), settled);

  // A still caster that moves, or goes, changes the key; so does the sun.
  sunView = engine::SunViewProjection({0.3f, -1, 0}, {0, 0, 0}, 45.0f, 1024);
  Gather();
  EXPECT_NE(casters.stillKey(), settled);
  const std::uint64_t tilted = casters.stillKey();
  house.gameObject().SetActive(false);
  renderers.erase(renderers.begin());
  Gather();
  EXPECT_NE(casters.stillKey(), tilted);
  EXPECT_EQ(casters.still().size(), 1u);
}

TEST_F(ShadowCastersTest, OnlyOpaqueStandingCastersWithinTheSquareCast) {
  const struct {
    const char* what;
    Vector3 position;
    Vector3 scale;
    float alpha;
    bool casts;
  } cases[] = {
      {"a house in the square", {30, 4, -30}, {8, 8, 8}, 1.0f, true},
      {"a house reaching in from outside", {48, 4, 0}, {8, 8, 8}, 1.0f, true},
      {"a house outside", {60, 4, 0}, {8, 8, 8}, 1.0f, false},
      {"a see-through shelter", {0, 2, 0}, {3, 3, 3}, 0.5f, false},
      {"the ground", {0, -0.05f, 0}, {200, 0.1f, 200}, 1.0f, false},
  };
  for (const auto& c : cases) Add(c.position, c.scale, c.alpha);
  Gather();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Holds(casters.still(), *renderers[i]), cases[i].casts) << cases[i].what;
  }
}

}  // namespace
