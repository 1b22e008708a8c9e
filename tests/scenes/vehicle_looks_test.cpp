/*
 * Drives the shipped bus at full throttle and full steering for a fixed number of ticks, then
 * compares its visible parts with the physics and the controls. Wheel meshes follow their
 * colliders only while something listens to the render system, so a test that needs this attaches
 * its window before running frames.
 */
#include "scenes/vehicle_looks.hpp"

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "scenes/bus_templates.hpp"
#include "scenes/scene_parts.hpp"
#include "tests/scenes/day_scene_fixture.hpp"

namespace scene_tests {
namespace {

using engine::Vector3;

/// The shipped city bus on flat ground, driving off with the wheel turned.
class VehicleLooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A box one metre thick with its centre half a metre down, so the ground's surface lies at y =
    // 0.
    busdrive::scenes::AddPiece(engine.activeScene(), "Ground", nullptr, engine::MeshKind::Box,
                               {0.0f, -0.5f, 0.0f}, {200.0f, 1.0f, 200.0f}, nullptr,
                               busdrive::scenes::Solidity::Solid);
    const auto& bus = ShippedData().buses.front();
    // Instantiate below finds the bus by its template name, so the template has to be registered
    // first.
    busdrive::scenes::RegisterBusTemplates(engine, {bus});
    root = engine::Instantiate(bus.templateName, Vector3{0.0f, 0.5f, 0.0f},
                               engine::Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, which uses both
    // pointers unchecked.
    ASSERT_NE(root, nullptr);
    car = root->GetComponent<engine::CarController>();
    ASSERT_NE(car, nullptr);
    car->SetCanControl(true);
    car->StartEngine(true);
    car->SetSteering(1.0f);
    car->SetThrottle(1.0f);
  }

  /// Something draws the cameras, as a window does.
  void AttachWindow() {
    // The callback does nothing; having a subscriber is what counts as a window.
    window = engine.System<engine::RenderSystem>().cameraRendered.Subscribe(
        [](engine::Camera&, const std::vector<engine::MeshRenderer*>&) {});
  }
  engine::WheelCollider& Collider(const char* name) {
    return *root->transform().Find(name)->gameObject().GetComponent<engine::WheelCollider>();
  }
  engine::Transform& Model(const char* name) { return *root->transform().Find(name); }
  // Steps of 0.02 s, so 60 frames are 1.2 s of driving.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Tick(0.02f);
  }

  engine::LogCapture log;
  // Declared before the connection, so the connection is destroyed first, while the engine still
  // exists.
  engine::Engine engine;
  engine::GameObject* root = nullptr;
  engine::CarController* car = nullptr;
  engine::Connection window;
};

TEST_F(VehicleLooksTest, WheelMeshesFollowTheirCollidersPosesWhileAWindowDraws) {
  AttachWindow();
  Run(60);
  for (const auto& [collider, model] : {std::pair{"WheelFL", "Wheel Model FL"},
                                        {"WheelFR", "Wheel Model FR"},
                                        {"WheelRL", "Wheel Model RL"},
                                        {"WheelRR", "Wheel Model RR"}}) {
    SCOPED_TRACE(model);
    Vector3 position;
    engine::Quaternion rotation;
    Collider(collider).GetWorldPose(position, rotation);
    EXPECT_LT(glm::distance(Model(model).position(), position), 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // allows about 1.6 degrees of difference.
    EXPECT_GT(std::abs(glm::dot(Model(model).rotation(), rotation)), 0.9999f);
  }
  // The front wheel is turned and has rolled: its pose is not the body's.
  const engine::Quaternion relative =
      glm::inverse(root->transform().rotation()) * Model("Wheel Model FL").rotation();
  // |w| is the cosine of half the angle, so the wheel must be more than about 5 degrees away from
  // the body's rotation.
  EXPECT_LT(std::abs(relative.w), 0.999f) << "the wheel neither steers nor rolls";
}

TEST_F(VehicleLooksTest, WithoutAWindowTheWheelMeshesStayPut) {
  // Local, because the bus drives off and carries the mesh along in world space.
  const Vector3 before = Model("Wheel Model FL").localPosition();
  Run(60);
  Vector3 position;
  engine::Quaternion rotation;
  Collider("WheelFL").GetWorldPose(position, rotation);
  EXPECT_EQ(Model("Wheel Model FL").localPosition(), before);
  // Without this the test would also pass if the wheel had never left its built pose.
  EXPECT_GT(glm::distance(Model("Wheel Model FL").position(), position), 1e-3f)
      << "the pose differs from where the mesh was built";
}

TEST_F(VehicleLooksTest, BrakeLampsGlowWhileTheBusBrakes) {
  AttachWindow();
  auto& lamp = *Model("Brake Lamp").gameObject().GetComponent<engine::MeshRenderer>();
  // Fetches the material on each call, so a lamp that swaps its material is read correctly too.
  const auto glow = [&] {
    return lamp.sharedMaterial()->GetColor(engine::Material::kEmissionColor);
  };
  Run(2);
  EXPECT_EQ(glow(), engine::Color::black());
  car->SetBrake(1.0f);
  // A single frame has to be enough to light the lamp, and below to put it out again.
  Run(1);
  EXPECT_GT(glow().r, 0.5f);
  car->SetBrake(0.0f);
  Run(1);
  EXPECT_EQ(glow(), engine::Color::black());
}

}  // namespace
}  // namespace scene_tests
