/*
 * Drops a tilted box onto a static slab in the test world, steps the physics for three seconds and
 * measures how far the box has turned from its starting tilt. The tests run the same drop with
 * rotation free and frozen, so the setting alone accounts for the difference.
 */
#include <gtest/gtest.h>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "tests/support/test_world.hpp"

namespace {

using engine::Vector3;

class FreezeRotationTest : public testing_support::TestWorld {
 protected:
  /// A box tipped on its edge, dropped onto the ground; how far it turned in 3 s.
  float TurnOfADroppedBox(bool frozen) {
    engine::GameObject& ground = Create("Ground");
    ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
    // The slab is 1 high and centred at y = -0.5, which puts its top at y = 0.
    ground.AddComponent<engine::BoxCollider>().SetSize({100.0f, 1.0f, 100.0f});
    engine::GameObject& box = Create("Box");
    box.transform().SetPosition({0.0f, 2.0f, 0.0f});
    const engine::Quaternion tipped = engine::Euler(0.0f, 0.0f, 30.0f);
    box.transform().SetRotation(tipped);
    box.AddComponent<engine::BoxCollider>();
    auto& body = box.AddComponent<engine::Rigidbody>();
    body.SetFreezeRotation(frozen);
    StepSeconds(3.0f);
    // Without this check a box that never moved would pass the frozen test, since it would not
    // have turned either.
    EXPECT_LT(box.transform().position().y, 1.5f) << "it fell either way";
    // Compares up axes only, so spin about the box's own up axis is not counted.
    return engine::Angle(box.transform().up(), tipped * engine::axes::kUp);
  }
};

TEST_F(FreezeRotationTest, AFreeBoxTopplesOnLanding) { EXPECT_GT(TurnOfADroppedBox(false), 10.0f); }

TEST_F(FreezeRotationTest, FrozenBoxKeepsItsTilt) { EXPECT_LT(TurnOfADroppedBox(true), 0.01f); }

}  // namespace
