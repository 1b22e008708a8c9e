/*
 * Checks how a transform's local pose, its chain of parents and its world pose depend on one
 * another. The tests build small hierarchies, change positions, angles, scales or parents, and
 * compare what the transforms report with poses worked out by hand. The last test reads the world
 * matrix before and after each change, so a stale one would show.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/test_world.hpp"

namespace {

using engine::Vector3;

// These checks don't stop the test and report lines in this helper, so a looping caller needs
// SCOPED_TRACE to show which case failed.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public testing_support::TestWorld {};

TEST_F(TransformTest, ChildWorldPoseFollowsParent) {
  struct Case {
    const char* name;
    Vector3 parentPosition;
    Vector3 parentEuler;
    Vector3 parentScale;
    Vector3 childLocal;
    Vector3 childWorld;
  };
  // A child point is scaled, then turned, then moved. For "all", (1, 0, 1) scales to (2, 0, 1),
  // the half turn about y makes it (-2, 0, -1), and adding (1, 0, 0) gives (-1, 0, -1).
  const Case cases[] = {
      {"translated", {10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 5}, {10, 0, 5}},
      {"turned right", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 5}, {5, 0, 0}},
      {"pitched down", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 5}, {0, -5, 0}},
      {"scaled", {1, 2, 3}, {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, {3, 4, 5}},
      {"all", {1, 0, 0}, {0, 180, 0}, {2, 1, 1}, {1, 0, 1}, {-1, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& parent = Create("parent");
    engine::GameObject& child = Create("child", &parent.transform());
    parent.transform().SetPosition(c.parentPosition);
    parent.transform().SetEulerAngles(c.parentEuler);
    parent.transform().SetLocalScale(c.parentScale);
    child.transform().SetLocalPosition(c.childLocal);
    ExpectNear(child.transform().position(), c.childWorld);
    ExpectNear(parent.transform().InverseTransformPoint(c.childWorld), c.childLocal);
    // The child is already there, so writing its world position must work back to the same local
    // position.
    child.transform().SetPosition(c.childWorld + Vector3(0, 0, 0));
    ExpectNear(child.transform().localPosition(), c.childLocal);
  }
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalPose) {
  engine::GameObject& a = Create("a");
  engine::GameObject& b = Create("b");
  a.transform().SetPosition({5, 0, 0});
  b.transform().SetPosition({1, 2, 3});
  // With one argument the world pose is kept, so the local position becomes (1, 2, 3) - (5, 0, 0)
  // = (-4, 2, 3). With false, as below, the local numbers stay and become the world position.
  b.transform().SetParent(&a.transform());
  ExpectNear(b.transform().position(), {1, 2, 3});
  ExpectNear(b.transform().localPosition(), {-4, 2, 3});
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), {-4, 2, 3});
}

TEST_F(TransformTest, CyclesAreRefused) {
  engine::GameObject& a = Create("a");
  engine::GameObject& b = Create("b", &a.transform());
  // b is already a child of a, so this would close a loop. a must stay a root, and the refusal
  // leaves one log entry.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0},    {10, 20, 30},  {350, 45, 0},
                           {0, 270, 90}, {45, 180, 10}, {80, 10, 300}};
  for (const Vector3& euler : cases) {
    SCOPED_TRACE(testing::Message() << euler.x << "," << euler.y << "," << euler.z);
    const engine::Quaternion rotation = engine::Euler(euler);
    const engine::Quaternion back = engine::Euler(engine::EulerAngles(rotation));
    // Compares rotations rather than angles, since 350 and -10 degrees turn the same way. A
    // quaternion and its negative are one rotation too, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(rotation, back)), 1.0f, 1e-5f);
  }
  ExpectNear(engine::EulerAngles(engine::Euler(10, 20, 30)), {10, 20, 30});
}

TEST_F(TransformTest, VersionChangesWhenAParentMoves) {
  engine::GameObject& parent = Create("parent");
  engine::GameObject& child = Create("child", &parent.transform());
  const auto before = child.transform().version();
  parent.transform().SetPosition({1, 0, 0});
  EXPECT_NE(child.transform().version(), before);
}

// The world matrix is kept between reads: each kind of change anywhere up the
// chain must show in the next read.
TEST_F(TransformTest, KeptWorldMatrixFollowsEveryChangeUpTheChain) {
  engine::GameObject& grandparent = Create("grandparent");
  engine::GameObject& parent = Create("parent", &grandparent.transform());
  engine::GameObject& other = Create("other");
  other.transform().SetPosition({0, 0, 100});
  engine::GameObject& child = Create("child", &parent.transform());
  child.transform().SetLocalPosition({1, 0, 0});
  engine::Transform& pose = child.transform();
  const auto worldOrigin = [&pose] {
    return Vector3(pose.localToWorldMatrix() * engine::Vector4(0, 0, 0, 1));
  };
  // Without this read before the first change, the first step would have no earlier matrix that
  // could go stale.
  ExpectNear(worldOrigin(), {1, 0, 0});

  struct Step {
    const char* name;
    std::function<void()> change;
    Vector3 expected;
  };
  // The steps add up, so their order matters. With the grandparent at y = 5, the turn takes the
  // child's (1, 0, 0) to (0, 1, 0) and so to y = 6; scaling by 2 then makes it 5 + 2 = 7.
  const Step steps[] = {
      {"grandparent moved",
       [&] {
         grandparent.transform().SetPosition({0, 5, 0});
       },
       {1, 5, 0}},
      {"parent turned",
       [&] {
         parent.transform().SetLocalEulerAngles({0, 0, 90});
       },
       {0, 6, 0}},
      {"parent scaled",
       [&] {
         parent.transform().SetLocalScale({2, 2, 2});
       },
       {0, 7, 0}},
      {"child moved",
       [&] {
         pose.SetLocalPosition({0, 0, 1});
       },
       {0, 5, 2}},
      {"re-parented keeping its local pose",
       [&] { pose.SetParent(&other.transform(), false); },
       {0, 0, 101}},
      {"made a root keeping its local pose", [&] { pose.SetParent(nullptr, false); }, {0, 0, 1}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    ExpectNear(worldOrigin(), step.expected);
    ExpectNear(pose.position(), step.expected);
  }
}

}  // namespace
