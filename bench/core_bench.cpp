// Costs of the runtime core: the per-component frame, tag look-ups and routines.
#include <benchmark/benchmark.h>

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
