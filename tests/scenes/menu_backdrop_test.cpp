#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/giris_scene.hpp"
#include "scenes/menu_backdrop.hpp"
#include "tests/scenes/garage_scene_fixture.hpp"

namespace scene_tests {
namespace {

using busdrive::scenes::CameraSway;
using engine::Vector3;

// Over a whole sway the camera keeps its distance and height from what it
// looks at, always looks at it, and swings to both sides by its swing and no
// further, in game time.
TEST_F(GarageSceneTest, TheMenuCameraSwaysRoundTheBusInGameTime) {
  Load(busdrive::scenes::kGirisSceneName);
  engine::Camera& eye = *engine::Camera::main();
  const CameraSway* sway = eye.GetComponent<CameraSway>();
  ASSERT_NE(sway, nullptr);
  float least = 360.0f;
  float most = -360.0f;
  const int frames = static_cast<int>(sway->period / kFrame) + 1;
  for (int frame = 0; frame < frames; frame += 5) {
    Step(5);
    const Vector3 at = eye.transform().position();
    const Vector3 offset = at - sway->target;
    EXPECT_NEAR(std::hypot(offset.x, offset.z), sway->distance, 0.01f);
    EXPECT_NEAR(offset.y, sway->height, 0.01f);
    const Vector3 looking = eye.transform().forward();
    EXPECT_GT(glm::dot(looking, glm::normalize(-offset)), 0.999f) << "looks away at " << frame;
    const float bearing = glm::degrees(std::atan2(offset.x, offset.z));
    const float off = std::remainder(bearing - sway->bearing, 360.0f);
    least = std::min(least, off);
    most = std::max(most, off);
  }
  EXPECT_NEAR(least, -sway->swing, 0.5f);
  EXPECT_NEAR(most, sway->swing, 0.5f);

  engine::Time::SetTimeScale(0.0f);
  const Vector3 stopped = eye.transform().position();
  Step(20);
  EXPECT_LT(glm::distance(eye.transform().position(), stopped), 0.001f)
      << "the camera moves while game time stands still";
  engine::Time::SetTimeScale(1.0f);
}

// The backdrop is drawn only: nothing in it stands in the way of anything.
TEST_F(GarageSceneTest, TheMenuBackdropHasTheBusAndNothingSolid) {
  Load(busdrive::scenes::kGirisSceneName);
  engine::GameObject* backdrop = engine().Find("Menu Backdrop");
  ASSERT_NE(backdrop, nullptr);
  engine::GameObject* bus = engine().Find("Menu Bus");
  ASSERT_NE(bus, nullptr);
  EXPECT_GE(bus->GetComponentsInChildren<engine::MeshRenderer>().size(), 20u);
  EXPECT_TRUE(backdrop->GetComponentsInChildren<engine::Collider>().empty());
}

}  // namespace
}  // namespace scene_tests
