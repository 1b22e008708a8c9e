// The window frame of each scene at 1280x720 on SDL's offscreen driver (the
// software OpenGL of a machine without a GPU), at the lowest and the highest
// quality level: the game's tick, the scene's and the HUD's draws, and the
// driver finishing them. Counters, per frame: "draws", the OpenGL draw calls,
// the scene's ("scene_draws", counted by wrapping the draw entry points this
// program links) and the HUD's ("hud_draws", which its painter counts, as its
// backend loads the entry points itself); "all_threads_ms", the CPU time of
// every thread, the software renderer's included (steadier than the wall
// time on a busy machine).
// Run from the `bench` preset, pinned like a small machine:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/bench/bench/scene_frames_bench

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "bench/bench_window.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/gl.hpp"

namespace {

std::uint64_t drawCalls = 0;

/// CPU seconds of every thread of the process so far: the software
/// renderer's own threads do most of a frame's work.
double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Defined here, these take the front end's calls; each counts and passes on
// to the OpenGL library's own.
extern "C" {
void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  static const auto next = Next<void (*)(GLenum, GLint, GLsizei)>("glDrawArrays");
  ++drawCalls;
  next(mode, first, count);
}
void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  static const auto next = Next<void (*)(GLenum, GLsizei, GLenum, const void*)>("glDrawElements");
  ++drawCalls;
  next(mode, count, type, indices);
}
void glDrawElementsInstanced(GLenum mode, GLsizei count, GLenum type, const void* indices,
                             GLsizei instances) {
  static const auto next =
      Next<void (*)(GLenum, GLsizei, GLenum, const void*, GLsizei)>("glDrawElementsInstanced");
  ++drawCalls;
  next(mode, count, type, indices, instances);
}
}

namespace {

/// Argument 0: the scene (an index of bench_window::Scenes()); argument 1: the quality level
/// (0 the lowest, 1 the highest there is).
void BM_SceneFrame(benchmark::State& state) {
  const bench_window::SceneStart& scene =
      bench_window::Scenes().at(static_cast<std::size_t>(state.range(0)));
  const bool highest = state.range(1) != 0;
  state.SetLabel(std::string(scene.name) + (highest ? " highest" : " lowest"));
  bench_window::SceneWindow view(state, scene);
  if (!view.open()) return;
  engine::QualityState& quality = view.engine().System<engine::QualityState>();
  quality.SetQualityLevel(highest ? static_cast<int>(quality.levels().size()) - 1 : 0);
  view.WarmUp();
  const std::uint64_t drawsBefore = drawCalls;
  std::uint64_t hudDraws = 0;
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    view.Frame();
    hudDraws += static_cast<std::uint64_t>(view.frontEnd().uiPainter().drawCalls());
  }
  const auto frames = static_cast<double>(state.iterations());
  const auto sceneDraws = static_cast<double>(drawCalls - drawsBefore) / frames;
  state.counters["scene_draws"] = sceneDraws;
  state.counters["hud_draws"] = static_cast<double>(hudDraws) / frames;
  state.counters["draws"] = sceneDraws + static_cast<double>(hudDraws) / frames;
  // Whether the picture went through the edge smoothing (1) or not (0).
  state.counters["smoothing"] =
      view.frontEnd().sceneRenderer().postProcess().usedSmoothing() ? 1 : 0;
  state.counters["all_threads_ms"] = (ProcessCpuSeconds() - cpuBefore) * 1e3 / frames;
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SceneFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->UseRealTime();

}  // namespace
