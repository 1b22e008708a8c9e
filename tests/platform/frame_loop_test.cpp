/*
 * Drives an engine tick by tick and checks how frame time becomes fixed steps, in which order the
 * phases run, and which components each pass visits. Components and a system write lines into a
 * shared journal, and a test compares those lines with a literal list. Taking the journal also
 * empties it, so a test takes it before the frame it wants to look at. Later tests change the
 * scene from inside an Update and follow the effect through that frame and the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/test_world.hpp"

namespace {

// Copies the delta from inside FixedUpdate, so that the test can check after the tick what a fixed
// step saw. In the 0.05 s case that must be 0.02, not the frame's own time.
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
  // Steps come from dt * timeScale * frames / 0.02. Four frames of 0.05 s make 0.2 s and so 10
  // steps; each frame holds two and a half, so the remainder has to carry over. The 1 s frame
  // would need 50 steps and is expected to stop at the cap.
  const Case cases[] = {
      {"one per frame", 0.02f, 1.0f, 10, 10},
      {"accumulates", 0.05f, 1.0f, 4, 10},
      {"half speed", 0.02f, 0.5f, 10, 5},
      {"paused", 0.02f, 0.0f, 10, 0},
      {"long frame capped", 1.0f, 1.0f, 1, engine::Engine::kMaxFixedStepsPerFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock checks below count from zero, so each case needs an engine of its own with no time
    // left over from the last case.
    engine::Engine world;
    StepCounter& counter = world.activeScene().CreateGameObject("c").AddComponent<StepCounter>();
    engine::Time::SetTimeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) world.Tick(c.dt);
    EXPECT_EQ(counter.fixedSteps, c.expectedSteps);
    // The cap limits the steps but not the clock: the 1 s frame still moves time() on by a full
    // second.
    EXPECT_NEAR(engine::Time::time(), c.dt * c.frames * c.timeScale, 1e-4f);
    EXPECT_NEAR(engine::Time::unscaledTime(), c.dt * c.frames, 1e-4f);
    // The paused case runs no FixedUpdate, so fixedDelta still holds its initial 0.
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
    }
  }
}

TEST_F(FrameLoopTest, LongFrameDoesNotSpiral) {
  StepCounter& counter = Create("c").AddComponent<StepCounter>();
  // Five seconds hold 250 steps of 0.02 s. What exceeds the cap must be dropped: if it were kept,
  // the normal frame after it would run more than its single step.
  Step(1, 5.0f);
  Step(1, 0.02f);
  EXPECT_EQ(counter.fixedSteps, engine::Engine::kMaxFixedStepsPerFrame + 1);
}

// The hooks use journal without a null check, so it has to be set before the next tick.
struct PhaseSystem : engine::EngineSystem {
  testing_support::Journal* journal = nullptr;
  void FixedStep(float) override { journal->Write("system.FixedStep"); }
  void LateUpdate(float) override { journal->Write("system.LateUpdate"); }
  void Render() override { journal->Write("system.Render"); }
};

TEST_F(FrameLoopTest, PhasesRunInOrder) {
  auto& recorder = Create("r").AddComponent<testing_support::Recorder>(journal, "r");
  // Without this flag a recorder writes no FixedUpdate, Update or LateUpdate lines.
  recorder.recordUpdates = true;
  engine.System<PhaseSystem>().journal = &journal;
  journal.Take();
  Step();
  EXPECT_EQ(journal.lines(),
            (std::vector<std::string>{"r.Start", "r.FixedUpdate", "system.FixedStep", "r.Update",
                                      "r.LateUpdate", "system.LateUpdate", "system.Render"}));
}

// A component that writes its callbacks into the journal as "<label>.<what>".
struct Noter : engine::Component {
  // Filled in by AddNoter once AddComponent has returned, so a derived type must not call Note
  // from Awake.
  testing_support::Journal* journal = nullptr;
  std::string label;
  void Note(const std::string& what) const { journal->Write(label + "." + what); }
};
struct OwnUpdate : Noter {
  void Update() override { Note("Update"); }
};
// Declares no Update of its own, so &InheritedUpdate::Update is a pointer to a member of
// OwnUpdate. A check that expects the type's own member would miss it.
struct InheritedUpdate : OwnUpdate {};
struct ReplacedUpdate : OwnUpdate {
  void Update() override { Note("Update again"); }
};
// Naming PrivateUpdate::Update from outside does not compile, yet a virtual call through a base
// class still reaches it.
class PrivateUpdate : public Noter {
  void Update() override { Note("Update"); }
};
// With two overloads, &OverloadedUpdate::Update has no single type unless the context picks one.
struct OverloadedUpdate : Noter {
  void Update() override { Note("Update"); }
  void Update(int /*times*/) {}
};
// The cast is valid only if Self derives from this very instantiation, as CuriousUpdate does.
template <class Self>
struct UpdateThroughBase : Noter {
  void Update() override { static_cast<Self&>(*this).Advance(); }
};
struct CuriousUpdate : UpdateThroughBase<CuriousUpdate> {
  void Advance() { Note("Update"); }
};
struct LateOnly : Noter {
  void LateUpdate() override { Note("LateUpdate"); }
};
struct FixedOnly : Noter {
  void FixedUpdate() override { Note("FixedUpdate"); }
};
struct Passive : Noter {};

// Returns the base type so that every instantiation has the same signature and fits the Add
// pointer in the case table.
template <class T>
Noter& AddNoter(engine::GameObject& object, testing_support::Journal& journal, std::string label) {
  Noter& noter = object.AddComponent<T>();
  noter.journal = &journal;
  noter.label = std::move(label);
  return noter;
}

// Each pass visits only the components whose type has its callback; however
// a type comes by its callback, the pass must not miss it.
TEST_F(FrameLoopTest, EveryOverriddenCallbackRunsHoweverTheTypeGotIt) {
  using Add = Noter& (*)(engine::GameObject&, testing_support::Journal&, std::string);
  struct Case {
    const char* name;
    Add add;
    std::vector<std::string> frame;
  };
  const Case cases[] = {
      {"own", &AddNoter<OwnUpdate>, {"own.Update"}},
      {"inherited", &AddNoter<InheritedUpdate>, {"inherited.Update"}},
      {"replaced", &AddNoter<ReplacedUpdate>, {"replaced.Update again"}},
      {"private", &AddNoter<PrivateUpdate>, {"private.Update"}},
      {"overloaded", &AddNoter<OverloadedUpdate>, {"overloaded.Update"}},
      {"through a base template", &AddNoter<CuriousUpdate>, {"through a base template.Update"}},
      {"late", &AddNoter<LateOnly>, {"late.LateUpdate"}},
      {"fixed", &AddNoter<FixedOnly>, {"fixed.FixedUpdate"}},
      {"passive", &AddNoter<Passive>, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& object = Create(c.name);
    c.add(object, journal, c.name);
    // The first frame gets the component started; its lines are dropped and the second frame is
    // the one compared.
    Step();
    journal.Take();
    Step();
    EXPECT_EQ(journal.Take(), c.frame);
    // All cases share the fixture's engine, so a component left alive would write into the next
    // case's lines.
    engine.DestroyImmediate(object);
  }
}

// A recorder that acts on others (or itself) from inside its Update.
struct Actor : testing_support::Recorder {
  using Recorder::Recorder;
  std::function<void()> act;
  void Update() override {
    Recorder::Update();
    // The exchange empties act before the call, so the action runs once and not again in the next
    // frame. The callable lives in a temporary meanwhile, which keeps it valid even when it
    // destroys the actor that held it.
    if (act) std::exchange(act, nullptr)();
  }
};

TEST_F(FrameLoopTest, PassesFollowChangesMadeDuringThem) {
  using testing_support::Recorder;
  struct Case {
    const char* name;
    // Builds the scene: the actor first, then `other`; returns the action.
    std::function<void(Actor& actor, Recorder& other)> arrange;
    std::vector<std::string> frame;
    std::vector<std::string> next;
  };
  const Case cases[] = {
      {"disabled during its own Update",
       [](Actor& actor, Recorder&) { actor.act = [&actor] { actor.SetEnabled(false); }; },
       {"actor.Update", "actor.OnDisable", "other.Update", "other.LateUpdate"},
       {"other.FixedUpdate", "other.Update", "other.LateUpdate"}},
      {"destroys a later one",
       [](Actor& actor, Recorder& other) {
         actor.act = [&other] { engine::DestroyImmediate(other); };
       },
       {"actor.Update", "other.OnDisable", "other.OnDestroy", "actor.LateUpdate"},
       {"actor.FixedUpdate", "actor.Update", "actor.LateUpdate"}},
      {"destroys an earlier one",
       [](Actor& actor, Recorder& other) {
         actor.act = [&other] { engine::DestroyImmediate(other.gameObject()); };
       },
       {"other.Update", "actor.Update", "other.OnDisable", "other.OnDestroy", "actor.LateUpdate"},
       {"actor.FixedUpdate", "actor.Update", "actor.LateUpdate"}},
      {"destroys itself",
       [](Actor& actor, Recorder&) { actor.act = [&actor] { engine::DestroyImmediate(actor); }; },
       {"actor.Update", "actor.OnDisable", "actor.OnDestroy", "other.Update", "other.LateUpdate"},
       {"other.FixedUpdate", "other.Update", "other.LateUpdate"}},
      {"adds one to a running object",
       [this](Actor& actor, Recorder&) {
         // The new component wakes at once but waits for the next frame to start, so it gets
         // neither Update nor LateUpdate in this one. After that it runs last, being the newest.
         actor.act = [this, &actor] {
           actor.gameObject().AddComponent<Recorder>(journal, "added").recordUpdates = true;
         };
       },
       {"actor.Update", "added.Awake", "added.OnEnable", "other.Update", "actor.LateUpdate",
        "other.LateUpdate"},
       {"added.Start", "actor.FixedUpdate", "other.FixedUpdate", "added.FixedUpdate",
        "actor.Update", "other.Update", "added.Update", "actor.LateUpdate", "other.LateUpdate",
        "added.LateUpdate"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine world;
    // Passes follow the order in which components were created, so "earlier" is arranged by adding
    // the other recorder first. The string_view makes this a comparison of text, not of pointers.
    const bool otherFirst = std::string_view(c.name) == "destroys an earlier one";
    engine::GameObject& otherObject = world.activeScene().CreateGameObject("other");
    engine::GameObject& actorObject = world.activeScene().CreateGameObject("actor");
    Recorder* other = nullptr;
    if (otherFirst) other = &otherObject.AddComponent<Recorder>(journal, "other");
    auto& actor = actorObject.AddComponent<Actor>(journal, "actor");
    if (!otherFirst) other = &otherObject.AddComponent<Recorder>(journal, "other");
    // Gets both Start calls out of the way while update recording is still off.
    world.Tick(kFrame);
    actor.recordUpdates = true;
    other->recordUpdates = true;
    c.arrange(actor, *other);
    journal.Take();
    world.Tick(kFrame);
    std::vector<std::string> frame = journal.Take();
    // FixedUpdate runs before the action and tells nothing about it. The following frame is
    // compared whole, which shows who still gets fixed steps.
    std::erase_if(frame, [](const std::string& line) { return line.ends_with("FixedUpdate"); });
    EXPECT_EQ(frame, c.frame);
    world.Tick(kFrame);
    EXPECT_EQ(journal.Take(), c.next);
  }
}

}  // namespace
