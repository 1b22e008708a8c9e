/*
 * Checks when objects, components and scenes come to life and go away, and which callbacks run on
 * the way. Recorder components write each callback into the journal; a test takes the journal to
 * drop the setup lines, acts, and compares what follows. Destroy requests, and loads made inside a
 * frame, take effect when that frame ends, while DestroyImmediate and loads made outside a frame
 * act at once. Refs are used to look at objects after their end, since they read as null once the
 * target is destroyed.
 */
#include <gtest/gtest.h>

#include "tests/support/test_world.hpp"

namespace {

using engine::GameObject;
using engine::Ref;
using testing_support::Journal;
using testing_support::Recorder;

class LifecycleTest : public testing_support::TestWorld {
 protected:
  // Returns the recorder so that a test can switch on recordUpdates; otherwise it writes no
  // per-frame lines.
  Recorder& Record(GameObject& object, const std::string& label) {
    return object.AddComponent<Recorder>(journal, label);
  }
};

TEST_F(LifecycleTest, SceneLoadAwakesEveryObjectBeforeAnyStart) {
  engine.RegisterScene("Town", [this](engine::Scene& town) {
    for (const char* label : {"a", "b", "c"}) Record(town.CreateGameObject(label), label);
  });
  engine.LoadScene("Town");
  Step();
  // Awake and OnEnable come in pairs, object by object, during the load. The Start calls wait for
  // the first frame and follow the same order.
  const std::vector<std::string> expected{"a.Awake",    "a.OnEnable", "b.Awake",
                                          "b.OnEnable", "c.Awake",    "c.OnEnable",
                                          "a.Start",    "b.Start",    "c.Start"};
  EXPECT_EQ(journal.lines(), expected);
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeAwake) {
  struct Configured : engine::Component {
    int speed = 0;
    // Starts at -1, so that an Awake that did not run differs from one that saw speed still at 0.
    int seenInAwake = -1;
    void Awake() override { seenInAwake = speed; }
  };
  Configured* configured = nullptr;
  engine.RegisterScene("Town", [&](engine::Scene& town) {
    // The builder sets speed after AddComponent has returned, so Awake has to wait until the
    // builder is done. If it ran inside AddComponent it would see 0.
    configured = &town.CreateGameObject("bus").AddComponent<Configured>();
    configured->speed = 7;
  });
  engine.LoadScene("Town");
  // Checked without a step: outside a frame, LoadScene returns with the scene built and awake.
  EXPECT_EQ(configured->seenInAwake, 7);
}

TEST_F(LifecycleTest, ParentActivationEnablesAndDisablesChildren) {
  GameObject& parent = Create("parent");
  GameObject& child = Create("child", &parent.transform());
  parent.SetActive(false);
  Record(child, "child");
  EXPECT_TRUE(journal.lines().empty()) << "no Awake while inactive";
  // The child's own flag is still set; only its parent keeps it from being active.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());

  parent.SetActive(true);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  parent.SetActive(false);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"child.OnDisable"}));
  // Awake ran with the first activation and does not run again; a later one brings OnEnable alone.
  parent.SetActive(true);
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"child.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveChildStaysDisabledWhenParentActivates) {
  GameObject& parent = Create("parent");
  GameObject& child = Create("child", &parent.transform());
  Record(child, "child");
  // Clears the child's own flag, so toggling the parent must neither wake nor disable it again.
  child.SetActive(false);
  journal.Take();
  parent.SetActive(false);
  parent.SetActive(true);
  EXPECT_TRUE(journal.lines().empty());
  EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdateAndNotWhileDisabled) {
  Recorder* built = nullptr;
  // Build holds the callbacks back until the lambda has returned. The recorder can therefore be
  // disabled before OnEnable would run, and only its Awake follows: a component that starts out
  // disabled still wakes.
  engine.Build([&] {
    built = &Record(Create("bus"), "bus");
    built->recordUpdates = true;
    built->SetEnabled(false);
  });
  Recorder& recorder = *built;
  Step();
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"bus.Awake"}));
  // OnEnable runs inside this call, but Start waits for the next frame, where it comes before the
  // first FixedUpdate.
  recorder.SetEnabled(true);
  Step();
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"bus.OnEnable", "bus.Start", "bus.FixedUpdate", "bus.Update",
                                      "bus.LateUpdate"}));
  // Start runs once in a component's life, so switching it off and on again brings OnDisable and
  // OnEnable but no second Start.
  recorder.SetEnabled(false);
  recorder.SetEnabled(true);
  Step();
  EXPECT_EQ(journal.Take(),
            (std::vector<std::string>{"bus.OnDisable", "bus.OnEnable", "bus.FixedUpdate",
                                      "bus.Update", "bus.LateUpdate"}));
}

TEST_F(LifecycleTest, StartsFollowCreationOrderWhateverTheEnablingOrder) {
  // A recorder that enables another one from its Start.
  struct Enabler : Recorder {
    using Recorder::Recorder;
    // The component to switch on from Start, or null for none.
    Recorder* enables = nullptr;
    void Start() override {
      Recorder::Start();
      if (enables) enables->SetEnabled(true);
    }
  };
  struct Case {
    const char* name;
    bool enabledByAStart;  // else: enabled outside the frame, the later one first
    bool earlierEnablesLater;
    std::vector<std::string> frame;
  };
  // Starts are walked in creation order. In the second row b is enabled before the walk reaches
  // it, so it starts in the same walk. In the third row the walk has already passed a, so a misses
  // the fixed step and starts just before the Update pass; it must not get an Update without
  // having started.
  const Case cases[] = {
      {"enabled outside, later first",
       false,
       false,
       {"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update"}},
      {"enabled ahead of the walk",
       true,
       true,
       {"a.Start", "b.OnEnable", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
        "b.Update"}},
      {"enabled behind the walk",
       true,
       false,
       {"b.Start", "a.OnEnable", "b.FixedUpdate", "a.Start", "a.Update", "b.Update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Engine world;
    Enabler* a = nullptr;
    Enabler* b = nullptr;
    world.Build([&] {
      a = &world.activeScene().CreateGameObject("a").AddComponent<Enabler>(journal, "a");
      b = &world.activeScene().CreateGameObject("b").AddComponent<Enabler>(journal, "b");
      if (c.enabledByAStart) {
        // The waiting component is disabled inside Build, so its OnEnable has not run yet and
        // shows up in the frame when the other one enables it.
        Enabler& waiting = c.earlierEnablesLater ? *b : *a;
        waiting.SetEnabled(false);
        (c.earlierEnablesLater ? a : b)->enables = &waiting;
      } else {
        a->SetEnabled(false);
        b->SetEnabled(false);
      }
    });
    if (!c.enabledByAStart) {
      // Enabled in reverse on purpose: a must still start first, because it was created first.
      b->SetEnabled(true);
      a->SetEnabled(true);
    }
    a->recordUpdates = b->recordUpdates = true;
    journal.Take();
    world.Tick(kFrame);
    std::vector<std::string> frame = journal.Take();
    std::erase_if(frame, [](const std::string& line) { return line.ends_with("LateUpdate"); });
    EXPECT_EQ(frame, c.frame);
  }
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : engine::Component {
    Journal* journal = nullptr;
    void Update() override {
      // Spawns once; without the flag each later frame would add another object and spoil the
      // second comparison.
      if (spawned) return;
      spawned = true;
      auto& recorder = GameObject::Create("spawned").AddComponent<Recorder>(*journal, "spawned");
      recorder.recordUpdates = true;
    }
    bool spawned = false;
  };
  Create("spawner").AddComponent<Spawner>().journal = &journal;
  Step();
  // The recorder already records updates at this point, so the missing lines show that it was left
  // out of the rest of the spawning frame, LateUpdate included.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"spawned.Awake", "spawned.OnEnable"}));
  Step();
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"spawned.Start", "spawned.FixedUpdate",
                                                      "spawned.Update", "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, CallbacksFollowCreationOrder) {
  GameObject& first = Create("first");
  GameObject& second = Create("second");
  // The components are added in the opposite order to their objects, which tells the two possible
  // orders apart.
  Record(second, "second").recordUpdates = true;
  Record(first, "first").recordUpdates = true;
  journal.Take();
  Step();
  // Components run in the order they were created, whatever their objects' order.
  EXPECT_LT(journal.IndexOf("second.Update"), journal.IndexOf("first.Update"));
}

TEST_F(LifecycleTest, DestroyWaitsForFrameEndAndDestroyImmediateActsAtOnce) {
  struct Case {
    bool immediate;
    bool nullBeforeFrameEnd;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.immediate ? "DestroyImmediate" : "Destroy");
    GameObject& bus = Create("bus");
    Recorder& recorder = Record(bus, "bus");
    // These refs do not keep their targets alive, so they can be asked about them after the
    // destruction.
    Ref<GameObject> busRef(bus);
    Ref<Recorder> recorderRef(recorder);
    journal.Take();
    if (c.immediate) {
      engine.DestroyImmediate(bus);
    } else {
      // Only requests the destruction: both refs still find their targets until the step below has
      // finished.
      engine.Destroy(bus);
    }
    EXPECT_EQ(busRef.get() == nullptr, c.nullBeforeFrameEnd);
    EXPECT_EQ(recorderRef.get() == nullptr, c.nullBeforeFrameEnd);
    Step();
    EXPECT_EQ(busRef.get(), nullptr);
    EXPECT_EQ(recorderRef.get(), nullptr);
    EXPECT_FALSE(busRef);
    const std::vector<std::string> lines = journal.Take();
    // The frame that a deferred destroy waits for may add other lines, such as Start, so OnDisable
    // is searched for and only the last line is fixed.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "bus.OnDisable"), lines.end());
    EXPECT_EQ(lines.back(), "bus.OnDestroy");
    EXPECT_EQ(engine.Find("bus"), nullptr);
  }
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndDelayedDestroyWaits) {
  GameObject& parent = Create("parent");
  Ref<GameObject> child(Create("child", &parent.transform()));
  // At 0.02 s a frame, four frames make 0.08 s and the parent still lives; the fifth reaches 0.1
  // s. The child has no request of its own and goes with its parent.
  engine.Destroy(parent, 0.1f);
  Step(4);
  EXPECT_TRUE(child);
  Step(1);
  EXPECT_FALSE(child);
}

TEST_F(LifecycleTest, ObjectDestroyingItselfInUpdateFinishesItsCallback) {
  struct SelfDestroyer : engine::Component {
    // Points into the test, because the component is gone by the time the result is read.
    bool* stillReadable = nullptr;
    void Update() override {
      engine::DestroyImmediate(gameObject());
      *stillReadable = name() == "doomed";  // memory lives until the frame ends
    }
  };
  bool stillReadable = false;
  Create("doomed").AddComponent<SelfDestroyer>().stillReadable = &stillReadable;
  Step();
  EXPECT_TRUE(stillReadable);
  EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST_F(LifecycleTest, FreeHelpersActOnTheEngineThatOwnsTheObject) {
  enum class Act { Destroy, DestroyImmediate, DestroyComponent, Keep };
  struct Case {
    const char* name;
    Act act;
    bool objectSurvives;
    bool componentSurvives;
  };
  const Case cases[] = {
      {"Destroy", Act::Destroy, false, false},
      {"DestroyImmediate", Act::DestroyImmediate, false, false},
      {"Destroy of a component", Act::DestroyComponent, true, false},
      {"DontDestroyOnLoad", Act::Keep, true, true},
  };
  engine.RegisterScene("Next", [](engine::Scene&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& bus = Create("bus");
    // The object in the other engine carries the same tag, so a helper that acted on the current
    // engine instead of the owner would show in the tag lookups below.
    bus.SetTag("Player");
    Recorder& recorder = Record(bus, "bus");
    recorder.recordUpdates = true;
    const Ref<GameObject> busRef(bus);
    const Ref<Recorder> recorderRef(recorder);
    {
      engine::Engine other;  // the newest engine is the current one
      other.activeScene().CreateGameObject("stranger").SetTag("Player");
      switch (c.act) {
        case Act::Destroy:
          engine::Destroy(bus);
          break;
        case Act::DestroyImmediate:
          engine::DestroyImmediate(bus);
          break;
        case Act::DestroyComponent:
          engine::Destroy(recorder);
          break;
        case Act::Keep:
          engine::DontDestroyOnLoad(bus);
          break;
      }
      // Gives a destroy queued in the wrong engine the chance to take effect before the check that
      // the stranger is still there.
      other.Tick(kFrame);
      EXPECT_NE(other.FindWithTag("Player"), nullptr);
    }
    Step();  // a deferred destroy lands at the end of the owner's frame
    // Being kept matters only when a scene is replaced, so this case loads one; the bus has to
    // come through it.
    if (c.act == Act::Keep) engine.LoadScene("Next");
    EXPECT_EQ(engine.FindWithTag("Player") != nullptr, c.objectSurvives);
    EXPECT_EQ(static_cast<bool>(busRef), c.objectSurvives);
    EXPECT_EQ(static_cast<bool>(recorderRef), c.componentSurvives);
    // Starts from an empty journal, so that an update line found below must come from the step
    // that follows.
    journal.Take();
    Step();
    EXPECT_EQ(journal.IndexOf("bus.Update") >= 0, c.componentSurvives);
    // Two of the cases leave the bus alive. It is removed here, or the next tag lookup would find
    // the old one.
    if (GameObject* left = busRef.get()) engine.DestroyImmediate(*left);
  }
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneLoadsOthersAreDestroyed) {
  engine.RegisterScene("A", [this](engine::Scene& a) {
    Record(a.CreateGameObject("local"), "local");
    GameObject& kept = a.CreateGameObject("kept");
    Record(kept, "kept");
    // The child is not marked itself; it must survive because its parent does.
    Create("keptChild", &kept.transform());
    engine.DontDestroyOnLoad(kept);
  });
  engine.RegisterScene("B", [](engine::Scene&) {});
  engine.LoadScene("A");
  Step();
  journal.Take();
  engine.LoadScene("B");
  // The load destroys the local object before it returns, and the kept one gets no callback at
  // all, not even OnDisable.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"local.OnDisable", "local.OnDestroy"}));
  EXPECT_NE(engine.Find("kept"), nullptr);
  EXPECT_NE(engine.Find("keptChild"), nullptr);
  EXPECT_EQ(engine.Find("local"), nullptr);
  EXPECT_EQ(engine.activeScene().name(), "B");
}

TEST_F(LifecycleTest, LoadRequestedDuringFrameHappensAtItsEnd) {
  engine.RegisterScene("Next", [](engine::Scene& next) { next.CreateGameObject("marker"); });
  struct Loader : engine::Component {
    // Points to a string in the test, since the loader is destroyed along with the old scene
    // before the result is read.
    std::string* sceneDuringFrame = nullptr;
    void Update() override {
      engine::SceneManager::LoadScene("Next");
      *sceneDuringFrame = engine::SceneManager::ActiveSceneName();
    }
  };
  std::string sceneDuringFrame = "unset";
  Create("loader").AddComponent<Loader>().sceneDuringFrame = &sceneDuringFrame;
  // One step covers both halves: Update asks for the load while the old scene is active, and the
  // new scene is in place when the step returns.
  Step();
  EXPECT_EQ(sceneDuringFrame, "") << "still the old scene inside the frame";
  EXPECT_EQ(engine.activeScene().name(), "Next");
  EXPECT_NE(engine.Find("marker"), nullptr);
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressThenActivates) {
  engine.RegisterScene("Far", [](engine::Scene& far) { far.CreateGameObject("marker"); });
  auto operation = engine.LoadSceneAsync("Far");
  float lastProgress = -1.0f;
  int frames = 0;
  // The limit of 20 frames makes a load that does not finish fail the checks below instead of
  // hanging the test.
  while (!operation->isDone() && frames < 20) {
    // Nothing of the new scene may appear while it is loading, and progress may stand still but
    // not go back. The starting value of -1 lets a first progress of 0 pass.
    EXPECT_EQ(engine.Find("marker"), nullptr);
    EXPECT_GE(operation->progress(), lastProgress);
    lastProgress = operation->progress();
    Step();
    ++frames;
  }
  EXPECT_TRUE(operation->isDone());
  EXPECT_GT(frames, 1) << "loads over several frames";
  EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
  EXPECT_NE(engine.Find("marker"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsLoggedAndIgnored) {
  engine.LoadScene("Nowhere");
  EXPECT_TRUE(log.Contains("Nowhere"));
  // An unknown name still gives an operation, one that is already done, so a caller waiting for
  // isDone() does not wait forever.
  auto operation = engine.LoadSceneAsync("Nowhere");
  EXPECT_TRUE(operation->isDone());
}

TEST_F(LifecycleTest, ApplicationNotificationsReachLiveComponents) {
  Record(Create("on"), "on");
  GameObject& off = Create("off");
  Record(off, "off");
  off.SetActive(false);
  journal.Take();
  engine.SendApplicationPause(true);
  engine.SendApplicationQuit();
  // The notifications are delivered inside the calls, without a step, and pass over the component
  // on the inactive object.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"on.Pause", "on.Quit"}));
}

TEST_F(LifecycleTest, NotificationThatLoadsASceneFinishesItsCallback) {
  // Outside a frame a load happens at once and destroys the listener itself.
  struct Loader : engine::Component {
    std::string* seen = nullptr;
    void OnApplicationPause(bool) override {
      engine::SceneManager::LoadScene("Next");
      *seen = name();  // memory lives until the frame ends
    }
    // Sends quitting through the same code, so that both notifications replace the scene from
    // inside the listener.
    void OnApplicationQuit() override { OnApplicationPause(false); }
  };
  engine.RegisterScene("Next", [](engine::Scene&) {});
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "pause");
    std::string seen;
    // Creation order is loader, recorder, loader, recorder. The first loader's load destroys all
    // four, so the remaining three must not be called.
    for (const char* name : {"first", "second"}) {
      Create(name).AddComponent<Loader>().seen = &seen;
      Record(Create(std::string(name) + " recorder"), name);
    }
    journal.Take();
    if (quit) {
      engine.SendApplicationQuit();
    } else {
      engine.SendApplicationPause(true);
    }
    // A second loader that still ran would have overwritten this with "second".
    EXPECT_EQ(seen, "first");
    EXPECT_EQ(journal.IndexOf("first.Pause"), -1) << "destroyed by the load before its turn";
    EXPECT_EQ(engine.Find("first"), nullptr);
    // Lets a frame end, as the memory of the destroyed objects is kept until then.
    Step();
  }
}

TEST_F(LifecycleTest, TemplatesBuildAtThePoseAndAwakeAfterBuilding) {
  engine.RegisterTemplate("Cone", [this](engine::Scene& s) -> GameObject& {
    GameObject& cone = s.CreateGameObject("Cone");
    Record(cone, "cone");
    s.CreateGameObject("Tip", &cone.transform()).transform().SetLocalPosition({0, 1, 0});
    return cone;
  });
  // The tip sits at (0, 1, 0) below the cone. A turn about the Y axis leaves that offset alone, so
  // its world position is (5, 0, 2) + (0, 1, 0) = (5, 1, 2).
  GameObject* cone = engine.Instantiate("Cone", {5, 0, 2}, engine::Euler(0, 90, 0));
  ASSERT_NE(cone, nullptr);
  // One pair of callbacks and no Start: Instantiate wakes the cone before returning, and Start is
  // left to the next frame.
  EXPECT_EQ(journal.Take(), (std::vector<std::string>{"cone.Awake", "cone.OnEnable"}));
  engine::Transform* tip = cone->transform().Find("Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_NEAR(glm::distance(tip->position(), engine::Vector3(5, 1, 2)), 0.0f, 1e-5f);
  // An unregistered name gives null and a log message, so callers have to check the result.
  EXPECT_EQ(engine.Instantiate("Missing", {}, {}), nullptr);
  EXPECT_TRUE(log.Contains("Missing"));
}

}  // namespace

namespace {

// The active scene's own name, passed by reference, dies with the scene
// that the load replaces; the load still finds its builder.
TEST_F(LifecycleTest, ReloadingTheActiveSceneByItsOwnNameBuildsItAgain) {
  int builds = 0;
  engine.RegisterScene("Yard", [&builds](engine::Scene& scene) {
    scene.CreateGameObject("marker");
    ++builds;
  });
  engine.LoadScene("Yard");
  engine.LoadScene(engine.activeScene().name());
  // Asking for the scene that is already active is not skipped: the builder runs a second time and
  // leaves a new marker.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine.activeScene().name(), "Yard");
  EXPECT_NE(engine.Find("marker"), nullptr);
}

}  // namespace
