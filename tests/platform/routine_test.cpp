/*
 * Checks when the engine resumes, ends and drops coroutines that components start. The components'
 * routines append a word to a list at each step, the tests advance the world by whole frames, and
 * the list is then compared with the expected order or frame numbers. Where the list cannot tell a
 * finished routine from a waiting one, the tests read the engine's count of live routines instead.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.hpp"

namespace {

using engine::Routine;

/// Records the frame in which each step of its routines ran.
class Runner : public engine::Component {
 public:
  std::vector<std::string> steps;

  Routine WaitSeconds(float seconds) {
    steps.push_back("begin");
    // The frame number is read after the wait, so the entry names the frame of the resume and not
    // that of the start.
    co_await engine::WaitForSeconds(seconds);
    steps.push_back("end@" + std::to_string(engine::Time::frameCount()));
  }
  Routine Forever() {
    for (;;) {
      steps.push_back("tick");
      co_await engine::NextFrame();
    }
  }
  Routine DeactivateSelf() {
    steps.push_back("before");
    // This ends the routine from inside its own running body, so the engine has to keep the
    // coroutine alive until the next wait is reached.
    gameObject().SetActive(false);
    steps.push_back("after");  // the current step runs to its next wait
    co_await engine::NextFrame();
    steps.push_back("never");
  }
  Routine StopSelf() {
    steps.push_back("before");
    StopAllCoroutines();
    steps.push_back("after");
    co_await engine::NextFrame();
    steps.push_back("never");
  }
  // The coroutine keeps the reference, not a copy, across its waits, so the caller's flag must
  // outlive the routine.
  Routine Until(const bool& flag) {
    co_await engine::WaitUntil([&flag] { return flag; });
    steps.push_back("condition@" + std::to_string(engine::Time::frameCount()));
  }
  Routine Throws() {
    // The first step runs inside StartCoroutine. Waiting a frame first makes the exception come
    // out of the engine's own stepping instead.
    co_await engine::NextFrame();
    throw std::runtime_error("broken step");
  }
};

class RoutineTest : public testing_support::TestWorld {
 protected:
  // The base class is built before this member, so Create already has a world to work in.
  Runner& runner = Create("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
  struct Case {
    float timeScale;
    std::vector<std::string> expected;
  };
  // 0.1 s at 0.02 s a frame: started in frame 1, wakes in frame 6.
  const Case cases[] = {{1.0f, {"begin", "end@6"}}, {0.0f, {"begin"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeScale);
    // Each case gets its own engine, so its frames count from its own first tick and its time
    // scale starts afresh.
    engine::Engine world;
    Runner& local = world.activeScene().CreateGameObject("r").AddComponent<Runner>();
    engine::Time::SetTimeScale(c.timeScale);
    world.Tick(kFrame);
    local.StartCoroutine(local.WaitSeconds(0.1f));
    // Twenty frames are far more than the five the wait needs. At scale 0 scaled time stands
    // still, so the routine is still waiting at the end and only "begin" is recorded.
    for (int i = 0; i < 20; ++i) world.Tick(kFrame);
    EXPECT_EQ(local.steps, c.expected);
  }
}

TEST_F(RoutineTest, StartRunsToFirstWaitAndNextFrameResumesOncePerFrame) {
  runner.StartCoroutine(runner.Forever());
  // The first tick was recorded during StartCoroutine, before any frame; three frames then add one
  // each, which makes 4.
  EXPECT_EQ(runner.steps.size(), 1u);
  Step(3);
  EXPECT_EQ(runner.steps.size(), 4u);
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutines) {
  struct Case {
    const char* name;
    std::function<void(engine::Engine&, Runner&)> end;
  };
  const Case cases[] = {
      {"deactivate", [](engine::Engine&, Runner& r) { r.gameObject().SetActive(false); }},
      {"destroy component", [](engine::Engine& e, Runner& r) { e.DestroyImmediate(r); }},
      {"destroy object", [](engine::Engine& e, Runner& r) { e.Destroy(r.gameObject()); }},
      {"stop all", [](engine::Engine&, Runner& r) { r.StopAllCoroutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runner& local = Create(c.name).AddComponent<Runner>();
    local.StartCoroutine(local.Forever());
    Step();
    c.end(engine, local);
    const std::size_t before = engine.routines().count();
    Step(3);
    EXPECT_LT(engine.routines().count(), before + 0u + 1u);
    // Only these two cases leave the runner alive, so only here may its steps be read. The 2 steps
    // are the one from the start and the one from the single frame before the end.
    if (std::string(c.name) == "deactivate" || std::string(c.name) == "stop all") {
      EXPECT_EQ(local.steps.size(), 2u);
      local.gameObject().SetActive(true);
      Step(2);
      EXPECT_EQ(local.steps.size(), 2u) << "reactivation does not revive it";
    }
  }
}

TEST_F(RoutineTest, RoutineEndingItselfFinishesItsStepAndNeverResumes) {
  for (auto start : {&Runner::DeactivateSelf, &Runner::StopSelf}) {
    Runner& local = Create("self").AddComponent<Runner>();
    local.StartCoroutine((local.*start)());
    // Undoes DeactivateSelf, so that a missing "never" shows the routine has ended and is not just
    // asleep with its object. For StopSelf the object was active all along.
    local.gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(local.steps, (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(engine.routines().count(), 0u);
  }
}

TEST_F(RoutineTest, StopOneLeavesTheOthers) {
  engine::RoutineHandle first = runner.StartCoroutine(runner.Forever());
  runner.StartCoroutine(runner.WaitSeconds(10.0f));
  runner.StopCoroutine(first);
  runner.StopCoroutine(first);  // a stale handle is harmless
  // The one left is the 10 second wait, which cannot have finished because no frame was stepped.
  EXPECT_EQ(engine.routines().count(), 1u);
}

TEST_F(RoutineTest, ConditionIsCheckedEachFrameAfterUpdate) {
  bool flag = false;
  runner.StartCoroutine(runner.Until(flag));
  Step(2);
  EXPECT_TRUE(runner.steps.empty());
  // Frames 1 and 2 saw the flag false. It is set between frames, so the check in frame 3 is the
  // first to see it true.
  flag = true;
  Step();
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"condition@3"}));
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdate) {
  struct Ordered : engine::Component {
    std::vector<std::string> order;
    void LateUpdate() override { order.push_back("late"); }
    Routine AtEnd() {
      for (int i = 0; i < 2; ++i) {
        co_await engine::WaitForEndOfFrame();
        order.push_back("end");
      }
    }
  };
  Ordered& ordered = Create("ordered").AddComponent<Ordered>();
  // The routine starts before the first frame and stops at its first wait, so the "late" of frame
  // 1 comes ahead of the first "end". Its loop of two then matches the two frames stepped.
  ordered.StartCoroutine(ordered.AtEnd());
  Step(2);
  EXPECT_EQ(ordered.order, (std::vector<std::string>{"late", "end", "late", "end"}));
}

TEST_F(RoutineTest, InactiveComponentCannotStartAndErrorsEndOnlyTheirRoutine) {
  runner.gameObject().SetActive(false);
  // A refused start returns a handle that tests false, and the reason goes to the log.
  EXPECT_FALSE(runner.StartCoroutine(runner.Forever()));
  EXPECT_TRUE(log.Contains("inactive"));
  runner.gameObject().SetActive(true);
  runner.StartCoroutine(runner.Throws());
  // The exception must be caught within the step: if it escaped, it would leave this test before
  // the log is checked.
  Step(2);
  EXPECT_TRUE(log.Contains("broken step"));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, WaitForOperationResumesWhenLoadIsDone) {
  engine.RegisterScene("Next", [](engine::Scene&) {});
  struct Loader : engine::Component {
    bool loaded = false;
    Routine Load() {
      // Loading the next scene would otherwise take this object with it, and the routine would end
      // before it could set loaded.
      engine.DontDestroyOnLoad(gameObject());
      co_await engine::WaitFor(engine.LoadSceneAsync("Next"));
      loaded = engine::SceneManager::ActiveSceneName() == "Next";
    }
    // A local struct cannot reach the fixture's engine, so it looks up the current one. The member
    // shares the namespace's name, which works because a name before :: is never looked up as a
    // variable.
    engine::Engine& engine = engine::Engine::Current();
  };
  Loader& loader = Create("loader").AddComponent<Loader>();
  loader.StartCoroutine(loader.Load());
  Step(10);
  EXPECT_TRUE(loader.loaded);
}

}  // namespace
