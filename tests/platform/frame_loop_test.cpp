#include <gtest/gtest.h>

#include "tests/support/test_world.hpp"

namespace {

struct StepCounter : engine::Component {
  int fixedSteps = 0;
  float fixedDelta = 0.0f;
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDelta = engine::Time::deltaTime();
  }
};

class FrameLoopTest : public testing_support::TestWorld {};

TEST_F(FrameLoopTest, FixedStepsFollowScaledTimeWithACap) {
  struct Case {
    const char* name;
    float dt;
    float timeScale;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {"one per frame", 0.02f, 1.0f, 10, 10},
      {"accumulates", 0.05f, 1.0f, 4, 10},
      {"half speed", 0.02f, 0.5f, 10, 5},
      {"paused", 0.02f, 0.0f, 10, 0},
      {"long frame capped", 1.0f, 1.0f, 1, engine::Engine::kMaxFixedStepsPerFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine world;
    StepCounter& counter = world.activeScene().CreateGameObject("c").AddComponent<StepCounter>();
    engine::Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) world.Tick(c.dt);
    EXPECT_EQ(counter.fixedSteps, c.expectedSteps);
    EXPECT_NEAR(engine::Time::time(), c.dt * c.frames * c.timeScale, 1e-4f);
    EXPECT_NEAR(engine::Time::unscaledTime(), c.dt * c.frames, 1e-4f);
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
    }
  }
}

TEST_F(FrameLoopTest, LongFrameDoesNotSpiral) {
  StepCounter& counter = Create("c").AddComponent<StepCounter>();
  Step(1, 5.0f);
  Step(1, 0.02f);
  EXPECT_EQ(counter.fixedSteps, engine::Engine::kMaxFixedStepsPerFrame + 1);
}

struct PhaseSystem : engine::EngineSystem {
  testing_support::Journal* journal = nullptr;
  void FixedStep(float) override { journal->Write("system.FixedStep"); }
  void LateUpdate(float) override { journal->Write("system.LateUpdate"); }
  void Render() override { journal->Write("system.Render"); }
};

TEST_F(FrameLoopTest, PhasesRunInOrder) {
  auto& recorder = Create("r").AddComponent<testing_support::Recorder>(journal, "r");
  recorder.recordUpdates = true;
  engine.System<PhaseSystem>().journal = &journal;
  journal.Take();
  Step();
  EXPECT_EQ(journal.lines(),
            (std::vector<std::string>{"r.Start", "r.FixedUpdate", "system.FixedStep", "r.Update",
                                      "r.LateUpdate", "system.LateUpdate", "system.Render"}));
}

}  // namespace
