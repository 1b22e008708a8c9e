// What each of the highest quality level's features costs in a scene's
// window frame, at 1280x720 on SDL's offscreen driver: the frame with the
// feature turned down ("variant") against the full highest level ("base").
//
// Two builds or two runs one after the other differ by 10-15 % on a busy or
// throttled machine, more than most features cost. So one process switches
// between the two levels every few frames and times the frames of each apart
// (the first ones after a switch, which rebuild what the level changes, left
// out): both halves see the same phase of the machine, and "saving_pct"
// repeats to within about three points.
// Run from the `bench` preset, pinned like a small machine:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/bench/bench/quality_costs_bench

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "bench/bench_window.hpp"
#include "platform/app/quality_settings.hpp"

namespace {

constexpr int kFramesPerHalf = 10;
constexpr int kSettleFrames = 2;

/// The highest level with one thing turned down. `level` 0 also leaves the
/// scenery's costly effects (parallax facades, flares, the shop window's
/// reflection) off, as they follow the level's index; 1 keeps them.
struct Variant {
  const char* name;
  int level;
  void (*turnDown)(engine::QualityLevel&);
};

const std::array<Variant, 7> kVariants{{
    {"scenery effects off", 0, [](engine::QualityLevel&) {}},
    {"no shadows", 1, [](engine::QualityLevel& level) { level.shadowResolution = 0; }},
    {"shadow map 1024", 1, [](engine::QualityLevel& level) { level.shadowResolution = 1024; }},
    {"no edge smoothing", 1, [](engine::QualityLevel& level) { level.edgeSmoothing = false; }},
    {"draw distance 320", 1, [](engine::QualityLevel& level) { level.drawDistance = 320.0f; }},
    {"one mipmap level", 1, [](engine::QualityLevel& level) { level.blendMipLevels = false; }},
    {"effects at 1/8", 1, [](engine::QualityLevel& level) { level.effectResolution = 0.125f; }},
}};

/// Argument 0: the scene (an index of bench_window::Scenes()); argument 1:
/// the variant (an index of kVariants). One iteration is one frame.
void BM_HighestLevelTurnedDown(benchmark::State& state) {
  const auto& scene = bench_window::Scenes().at(static_cast<std::size_t>(state.range(0)));
  const Variant& variant = kVariants.at(static_cast<std::size_t>(state.range(1)));
  state.SetLabel(std::string(scene.name) + ": " + variant.name);
  bench_window::SceneWindow view(state, scene);
  if (!view.open()) return;

  // Levels 0 and 1 are the variant's candidates, 2 the highest as it ships.
  engine::QualityState& quality = view.engine().System<engine::QualityState>();
  const engine::QualityLevel highest = quality.levels().back();
  std::vector<engine::QualityLevel> levels(3, highest);
  variant.turnDown(levels[static_cast<std::size_t>(variant.level)]);
  quality.SetLevels(std::move(levels));
  constexpr int kBase = 2;

  view.WarmUp();

  using Clock = std::chrono::steady_clock;
  std::array<double, 2> seconds{};  // variant, base
  std::array<int, 2> timed{};
  int index = 0;
  for (auto _ : state) {
    const int inHalf = index % kFramesPerHalf;
    const int half = (index / kFramesPerHalf) % 2;
    if (inHalf == 0) quality.SetQualityLevel(half == 0 ? variant.level : kBase);
    const auto start = Clock::now();
    view.Frame();
    if (inHalf >= kSettleFrames) {
      seconds[half] += std::chrono::duration<double>(Clock::now() - start).count();
      ++timed[half];
    }
    ++index;
  }
  if (timed[0] == 0 || timed[1] == 0) return;
  const double variantMs = seconds[0] * 1e3 / timed[0];
  const double baseMs = seconds[1] * 1e3 / timed[1];
  state.counters["base_ms"] = baseMs;
  state.counters["variant_ms"] = variantMs;
  state.counters["saving_pct"] = (1.0 - variantMs / baseMs) * 100.0;
}
BENCHMARK(BM_HighestLevelTurnedDown)
    ->ArgsProduct({{1, 3, 4}, {0, 1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400)
    ->UseRealTime();

}  // namespace
