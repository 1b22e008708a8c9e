// Costs of the runtime core: the per-component frame, tag look-ups and routines.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/runtime.hpp"

namespace {

struct Empty : engine::Component {
  void Update() override {}
};

// One frame of N active components with an empty Update; reported per component.
void BM_FrameOfEmptyUpdates(benchmark::State& state) {
  engine::Engine world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    world.activeScene().CreateGameObject("o").AddComponent<Empty>();
  }
  world.Tick(0.02f);
  for (auto _ : state) world.Tick(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfEmptyUpdates)->Arg(10000);

// An Update with a visible effect, so neither loop below can drop the call.
struct Counter : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

std::vector<engine::Component*> MakeCounters(engine::Engine& world, int count) {
  std::vector<engine::Component*> counters;
  for (int i = 0; i < count; ++i) {
    counters.push_back(&world.activeScene().CreateGameObject("o").AddComponent<Counter>());
  }
  world.Tick(0.02f);
  return counters;
}

// The pair to compare: one frame of N components with an Update, and the
// floor it aims at, one virtual call per object over the same components.
void BM_FrameOfCounterUpdates(benchmark::State& state) {
  engine::Engine world;
  const auto count = static_cast<int>(state.range(0));
  MakeCounters(world, count);
  for (auto _ : state) world.Tick(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfCounterUpdates)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
  engine::Engine world;
  const auto count = static_cast<int>(state.range(0));
  const std::vector<engine::Component*> counters = MakeCounters(world, count);
  for (auto _ : state) {
    for (engine::Component* counter : counters) counter->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

// A scene where one component in ten has an Update and the rest only hold
// state: a frame should cost about the updating tenth.
struct Passive : engine::Component {
  int value = 0;
};

void BM_FrameOfMostlyPassiveComponents(benchmark::State& state) {
  engine::Engine world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject& object = world.activeScene().CreateGameObject("o");
    if (i % 10 == 0) {
      object.AddComponent<Counter>();
    } else {
      object.AddComponent<Passive>();
    }
  }
  world.Tick(0.02f);
  for (auto _ : state) world.Tick(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameOfMostlyPassiveComponents)->Arg(10000);

// FindWithTag in a scene of N objects where the tagged object is the newest.
void BM_FindWithTag(benchmark::State& state) {
  engine::Engine world;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    world.activeScene().CreateGameObject("o").SetTag(i % 2 == 0 ? "Untagged" : "Road");
  }
  world.activeScene().CreateGameObject("bus").SetTag("Player");
  for (auto _ : state) benchmark::DoNotOptimize(world.FindWithTag("Player"));
}
BENCHMARK(BM_FindWithTag)->Arg(100)->Arg(100000);

struct Waiter : engine::Component {
  engine::Routine WaitForever() {
    for (;;) co_await engine::NextFrame();
  }
};

// Resuming N routines that wait for the next frame; reported per routine.
void BM_ResumeWaitingRoutines(benchmark::State& state) {
  engine::Engine world;
  const auto count = static_cast<int>(state.range(0));
  auto& waiter = world.activeScene().CreateGameObject("w").AddComponent<Waiter>();
  for (int i = 0; i < count; ++i) waiter.StartCoroutine(waiter.WaitForever());
  world.Tick(0.02f);
  for (auto _ : state) world.Tick(0.02f);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000);

}  // namespace
