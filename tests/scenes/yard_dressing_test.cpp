#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/parking_triggers.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/drift_scene_data.hpp"
#include "tests/scenes/drift_scene_fixture.hpp"

namespace scene_tests {
namespace {

using engine::Vector2;
using engine::Vector3;

// The walls are a metre thick on the yard's edge: the levels drive inside their inner faces.
constexpr float kWallHalfThickness = 0.5f;

/// The shipped yard file with its size replaced by `size`.
std::string YardOfSize(const std::string& size) {
  std::string text(busdrive::scenes::BuiltInDriftSceneText());
  const std::string shipped = "\"size\": [160, 160]";
  const std::size_t at = text.find(shipped);
  if (at == std::string::npos) throw std::runtime_error("the shipped yard size moved");
  return text.replace(at, shipped.size(), "\"size\": " + size);
}

bool InsideSolid(const std::vector<engine::BoxCollider*>& solids, const Vector3& point) {
  for (const engine::BoxCollider* box : solids) {
    const Vector3 local = box->transform().InverseTransformPoint(point) - box->center();
    const Vector3 half = box->size() * 0.5f;
    if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z) {
      return true;
    }
  }
  return false;
}

class YardDressingTest : public DriftSceneTest {
 protected:
  /// Loads the yard of `text` with the first level shown.
  void LoadYard(const std::string& text) {
    busdrive::scenes::DriftSceneSource source;
    source.yard = [text] { return busdrive::scenes::LoadDriftSceneData(text, "yard.json"); };
    busdrive::scenes::RegisterDriftScene(engine(), source);
    engine().LoadScene(busdrive::scenes::kDriftSceneName);
    engine().Tick(kFrame);
    ASSERT_NE(engine().Find("Yard Dressing"), nullptr) << Problems();
  }
};

// The dressing follows the yard's size: at every size nothing of it reaches
// into the driving area, nothing of it is a knock item, and the walls and the
// gate close the yard all round.
TEST_F(YardDressingTest, TheDressingStaysOutsideTheDrivingAreaAndTheYardIsClosed) {
  struct Case {
    const char* size;
    Vector2 half;
  };
  for (const Case& c : {Case{"[160, 160]", {80.0f, 80.0f}}, Case{"[150, 140]", {75.0f, 70.0f}}}) {
    SCOPED_TRACE(c.size);
    session.reset();  // one game at a time holds the save folder
    session = std::make_unique<busdrive::HeadlessSession>(folder.path());
    ASSERT_NO_FATAL_FAILURE(LoadYard(YardOfSize(c.size)));
    engine::GameObject& dressing = *engine().Find("Yard Dressing");
    const Vector2 inner = c.half - Vector2{kWallHalfThickness};
    int pieces = 0;
    for (const engine::MeshRenderer* piece :
         dressing.GetComponentsInChildren<engine::MeshRenderer>()) {
      ++pieces;
      const engine::Bounds& box = piece->bounds();
      const bool reachesIn = box.max().x > -inner.x && box.min().x < inner.x &&
                             box.max().z > -inner.y && box.min().z < inner.y && box.max().y > 0.0f;
      EXPECT_FALSE(reachesIn) << piece->gameObject().name() << " stands in the driving area at ("
                              << box.center.x << ", " << box.center.z << ")";
    }
    EXPECT_GT(pieces, 500) << "the yard is hardly dressed";
    EXPECT_TRUE(dressing.GetComponentsInChildren<CollisionItem>().empty())
        << "a piece of the dressing would count as a knock";

    std::vector<engine::BoxCollider*> solids;
    for (engine::BoxCollider* box :
         engine().Find("Yard")->GetComponentsInChildren<engine::BoxCollider>()) {
      if (!box->isTrigger()) solids.push_back(box);
    }
    // Every half metre along the edge, a metre above the ground, something solid.
    std::vector<Vector3> openings;
    for (const float side : {-1.0f, 1.0f}) {
      for (float x = -c.half.x + 0.25f; x < c.half.x; x += 0.5f) {
        if (!InsideSolid(solids, {x, 1.0f, side * c.half.y}))
          openings.push_back({x, 1.0f, side * c.half.y});
      }
      for (float z = -c.half.y + 0.25f; z < c.half.y; z += 0.5f) {
        if (!InsideSolid(solids, {side * c.half.x, 1.0f, z}))
          openings.push_back({side * c.half.x, 1.0f, z});
      }
    }
    ASSERT_TRUE(openings.empty()) << openings.size() << " openings, the first at ("
                                  << openings.front().x << ", " << openings.front().z << ")";
  }
}

}  // namespace
}  // namespace scene_tests
