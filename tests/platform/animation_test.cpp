/*
 * Steps a simulated world to check that clips end or loop as configured, then replays a seeded
 * random sequence and checks its bounds.
 */
#include <gtest/gtest.h>

#include "platform/anim/animation.hpp"
#include "platform/core/random.hpp"
#include "tests/support/test_world.hpp"

namespace {

class AnimationTest : public testing_support::TestWorld {};

TEST_F(AnimationTest, OneShotClipEndsAfterItsLengthLoopKeepsPlaying) {
  auto& animation = Create("passenger").AddComponent<engine::Animation>();
  animation.AddClip("wave", {0.5f, false});
  animation.AddClip("idle", {1.0f, true});
  EXPECT_TRUE(animation.Play("wave"));
  StepSeconds(0.4f);
  EXPECT_TRUE(animation.IsPlaying("wave"));
  // 0.4 s and 0.2 s together pass the clip's 0.5 s length.
  StepSeconds(0.2f);
  EXPECT_FALSE(animation.isPlaying());
  animation.Play("idle");
  StepSeconds(5.0f);
  EXPECT_TRUE(animation.IsPlaying("idle"));
  // An unknown name is refused and logged, and the looping clip stays current.
  EXPECT_FALSE(animation.Play("dance"));
  EXPECT_EQ(animation.clip(), "idle");
  EXPECT_TRUE(log.Contains("dance"));
}

TEST(RandomTest, SeedReplaysTheSequenceAndRangesHold) {
  engine::Random::InitState(7);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(engine::Random::Range(2, 4));
  engine::Random::InitState(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::Range(2, 4), first[i]);
  EXPECT_NE(std::count(first.begin(), first.end(), 2), 0);
  EXPECT_NE(std::count(first.begin(), first.end(), 3), 0);
  // The integer range leaves out its upper bound, so 4 never comes up, while the float range below
  // may return its own.
  EXPECT_EQ(std::count(first.begin(), first.end(), 4), 0);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    const float value = engine::Random::Range(-1.0f, 1.0f);
    EXPECT_GE(value, -1.0f);
    EXPECT_LE(value, 1.0f);
  }
}

}  // namespace
