/*
 * Checks how a chain of checkpoints leads the truck on and how the truck's indicators point to the
 * next one. Entering the visible checkpoint makes the manager hide it, show the following one and
 * hand that one to the FlashLight as its target. The FlashLight then blinks the lamp nearer to the
 * target. The tests call OnTriggerEnter themselves instead of driving the truck, so the outcome
 * does not depend on physics.
 */
#include <gtest/gtest.h>

#include "game/parking_checkpoints.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/light.hpp"
#include "tests/support/test_world.hpp"

namespace parking_tests {
namespace {

class CheckpointChainTest : public testing_support::TestWorld {
 protected:
  CheckpointChainTest() {
    engine.Build([&] {
      engine::GameObject& truck = Create("Truck");
      truck.SetTag("Player");
      body = &truck.AddComponent<engine::BoxCollider>();
      indicators = &truck.AddComponent<FlashLight>();
      indicators->isActive = true;
      // The left lamp is added first, so index 0 of flashLights is left and index 1 is right; the
      // Intensity checks rely on that order.
      for (const float side : {-1.0f, 1.0f}) {
        engine::GameObject& lamp = Create(side < 0.0f ? "Left" : "Right", &truck.transform());
        lamp.transform().SetLocalPosition({side, 0.0f, 0.0f});
        indicators->flashLights.emplace_back(&lamp.AddComponent<engine::Light>());
      }
      engine::GameObject& level = Create("Level");
      chain = &level.AddComponent<CheckpointManager>();
      chain->fLight = indicators;
      for (int i = 0; i < 3; ++i) {
        engine::GameObject& marker = Create("Checkpoint", &level.transform());
        // The markers stand at z 0, 20 and 40, and their order in the list is the order of the
        // chain.
        marker.transform().SetPosition({0.0f, 0.0f, 20.0f * static_cast<float>(i)});
        marker.AddComponent<Checkpoint>();
        chain->checkpoints.emplace_back(marker);
      }
    });
  }
  // Gives one flag per checkpoint in chain order, so a single comparison shows both which one is
  // visible and that the others are hidden.
  [[nodiscard]] std::vector<bool> ShownCheckpoints() const {
    std::vector<bool> shown;
    for (const auto& checkpoint : chain->checkpoints) shown.push_back(checkpoint->activeSelf());
    return shown;
  }
  Checkpoint& At(int index) {
    return *chain->checkpoints[static_cast<std::size_t>(index)]->GetComponent<Checkpoint>();
  }
  float Intensity(int light) const {
    return indicators->flashLights[static_cast<std::size_t>(light)]->intensity();
  }

  // Belongs to the object tagged Player; handing it to OnTriggerEnter stands for the truck driving
  // in.
  engine::Ref<engine::BoxCollider> body;
  engine::Ref<FlashLight> indicators;
  engine::Ref<CheckpointManager> chain;
};

TEST_F(CheckpointChainTest, EnteringACheckpointHidesItAndShowsOnlyTheNext) {
  Step();
  EXPECT_EQ(ShownCheckpoints(), (std::vector<bool>{false, false, false})) << "all hidden at start";
  // The first call moves the index from 0 to 1 before showing anything, which is why checkpoint 0
  // never appears.
  chain->NextCheckpoint();
  EXPECT_EQ(ShownCheckpoints(), (std::vector<bool>{false, true, false})) << "checkpoint 0 never";
  EXPECT_EQ(indicators->tTarget.get(), chain->checkpoints[1].get());
  At(1).OnTriggerEnter(*body);
  EXPECT_EQ(chain->currentCheckpoint, 2);
  EXPECT_EQ(ShownCheckpoints(), (std::vector<bool>{false, false, true}));
  At(2).OnTriggerEnter(*body);
  EXPECT_EQ(ShownCheckpoints(), (std::vector<bool>{false, false, false})) << "none past the last";
  EXPECT_EQ(indicators->tTarget.get(), chain->checkpoints[2].get()) << "the target stays";
}

TEST_F(CheckpointChainTest, OnlyTheTruckMovesTheChainOn) {
  engine::GameObject& cone = Create("Cone");
  auto& other = cone.AddComponent<engine::BoxCollider>();
  // Has to be set before the first Step, which is when the chain makes its opening move to
  // checkpoint 1.
  chain->advanceAtStart = true;
  Step();
  EXPECT_EQ(chain->currentCheckpoint, 1) << "a level with nothing to hitch begins the chain";
  // The cone carries no Player tag, so the index stays and the checkpoint remains visible.
  At(1).OnTriggerEnter(other);
  EXPECT_EQ(chain->currentCheckpoint, 1);
  EXPECT_TRUE(chain->checkpoints[1]->activeSelf());
}

TEST_F(CheckpointChainTest, ACheckpointPulsesBetweenItsHeights) {
  Step();
  chain->NextCheckpoint();
  engine::Transform& marker = chain->checkpoints[1]->transform();
  marker.SetLocalScale({5.0f, 1.4f, 5.0f});
  // Both start outside the possible heights, so the first sampled frame replaces them.
  float low = 100.0f;
  float high = 0.0f;
  for (int frame = 0; frame < 300; ++frame) {
    Step();
    if (frame < 60) continue;  // settling into the swing
    low = std::min(low, marker.localScale().y);
    high = std::max(high, marker.localScale().y);
  }
  // The swing runs between 1.4 and 4.0. Frames need not land exactly on a turning point, so the
  // test asks for heights above 3.5 and below 1.9 without leaving the range.
  EXPECT_GT(high, 3.5f);
  EXPECT_LE(high, 4.0f);
  EXPECT_LT(low, 1.9f);
  EXPECT_GE(low, 1.4f);
  EXPECT_EQ(marker.localScale().x, 5.0f);
}

TEST_F(CheckpointChainTest, TheIndicatorOnTheTargetsSideBlinks) {
  Step();
  engine::GameObject& target = Create("Target");
  // The lamps sit at x -1 and 1, so a target at x 10 is about 10.3 from the right one and 12.1
  // from the left one.
  target.transform().SetPosition({10.0f, 0.0f, 5.0f});
  indicators->SetTarget(&target);
  Step();
  EXPECT_TRUE(indicators->fRight);
  EXPECT_FALSE(indicators->fLeft);
  std::vector<float> right;
  for (int i = 0; i < 4; ++i) {
    right.push_back(Intensity(1));
    EXPECT_EQ(Intensity(0), 0.0f);
    // The right lamp must change between one sample and the next, giving 0, 1, 0, 1, while the
    // left one stays dark.
    StepSeconds(0.47f);
  }
  EXPECT_EQ(right, (std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}));

  target.transform().SetPosition({-10.0f, 0.0f, 5.0f});
  Step();
  EXPECT_TRUE(indicators->fLeft);
  // Changing sides also has to put out the lamp that was blinking, or it could stay lit.
  EXPECT_EQ(Intensity(1), 0.0f);
}

TEST_F(CheckpointChainTest, ATargetAsFarFromBothLightsStopsBothBlinking) {
  Step();
  engine::GameObject& target = Create("Target");
  target.transform().SetPosition({4.0f, 0.0f, 5.0f});
  indicators->SetTarget(&target);
  StepSeconds(0.5f);
  // At x 0 both lamps are about 5.1 away, so neither side wins.
  target.transform().SetPosition({0.0f, 0.0f, 5.0f});
  // Emptied first so that the "Cancel" entry can only come from the next frame.
  log.Clear();
  Step();
  EXPECT_NE(log.entries().size(), 0u);
  EXPECT_EQ(log.entries().back().text, "Cancel");
  // The lamp may stop lit or dark; what counts is that its value no longer changes.
  const float frozen = Intensity(1);
  StepSeconds(1.0f);
  EXPECT_EQ(Intensity(1), frozen) << "no light blinks";
  EXPECT_EQ(Intensity(0), 0.0f);
}

}  // namespace
}  // namespace parking_tests
