// Day_Scene played in a 1280x720 window while the autopilot drives level 1:
// one whole frame (the game's tick, the scene's draws, the HUD's, and the
// GL driver finishing them, which presenting a window that is not shown
// waits for). Needs no display: SDL's offscreen driver gives the same
// software OpenGL as a desktop without a GPU. Run from the `bench` preset:
// build/bench/bench/window_frame_bench.
//
// Also the frame with the bloom, the sun shafts and the shop window's mirror,
// each alone and all together, against all off, at the lowest and the
// highest quality level.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "bench/bench_window.hpp"
#include "game/game_controller.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_effects.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/game_window.hpp"
#include "rendering/mirror_reflection.hpp"
#include "scenes/day_scene.hpp"

namespace {

constexpr float kFrameSeconds = 0.02f;

/// Frames of Day_Scene, loaded by `load`, while the autopilot drives level 1.
void FramesWhileDriving(benchmark::State& state, const std::function<void(engine::Engine&)>& load) {
  const engine::QuietConsole quiet;
  busdrive::HeadlessSession session;
  const auto window = bench_window::OpenOffscreenWindow(state);
  if (!window) return;
  engine::FrontEnd frontEnd(session.engine(), *window);
  load(session.engine());
  bench_window::DriveUntilTheClockRuns(session);
  for (auto _ : state) {
    frontEnd.PumpEvents();
    frontEnd.Frame(kFrameSeconds);
    window->Present();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_WindowFrameWhileDriving(benchmark::State& state) {
  FramesWhileDriving(state, [](engine::Engine& engine) { busdrive::LoadDayScene(engine); });
}
BENCHMARK(BM_WindowFrameWhileDriving)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseRealTime();

// The same frame at night at the highest quality, with every scenery effect
// (argument 1: lit lamps with shafts and flares, the sun's flare, facades,
// water, props, road markings) or none (argument 0: the file's scenery left out).
void BM_WindowFrameScenery(benchmark::State& state) {
  const bool effects = state.range(0) != 0;
  FramesWhileDriving(state, [effects](engine::Engine& engine) {
    busdrive::scenes::RegisterDayScene(engine, [effects] {
      busdrive::scenes::DaySceneLoad load = busdrive::scenes::LoadBuiltInDayScene();
      if (load.data) {
        load.data->light.intensity = 0.2f;  // lamps lit
        if (!effects) load.data->scenery.reset();
      }
      return load;
    });
    engine.LoadScene(busdrive::scenes::kDaySceneName);
    engine::QualityState& quality = engine.System<engine::QualityState>();
    quality.SetQualityLevel(static_cast<int>(quality.levels().size()) - 1);
  });
}
BENCHMARK(BM_WindowFrameScenery)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseRealTime();

// The same at the lowest quality level: no shadows.
void BM_WindowFrameWhileDrivingAtTheLowestQuality(benchmark::State& state) {
  FramesWhileDriving(state, [](engine::Engine& engine) {
    busdrive::LoadDayScene(engine);
    engine::QualitySettings::SetQualityLevel(0);
  });
}
BENCHMARK(BM_WindowFrameWhileDrivingAtTheLowestQuality)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseRealTime();

constexpr unsigned kBloom = 1;
constexpr unsigned kShafts = 2;
constexpr unsigned kMirror = 4;

// Arguments: what is on (the sum of kBloom, kShafts, kMirror); the quality level. The
// camera is held at a post north of the shop window, looking at it and up
// towards the sun, so the mirror renders and the shafts run each frame.
void BM_WindowFrameWithEffects(benchmark::State& state) {
  const auto on = static_cast<unsigned>(state.range(0));
  const engine::QuietConsole quiet;
  busdrive::HeadlessSession session;
  const auto window = bench_window::OpenOffscreenWindow(state);
  if (!window) return;
  engine::FrontEnd frontEnd(session.engine(), *window);
  busdrive::LoadDayScene(session.engine());
  session.RunUntil([] { return false; }, 1.0f);
  engine::Camera* eye = engine::Camera::main();
  engine::GameObject* shopWindow = session.engine().Find("Shop Window");
  if (!eye || !shopWindow) {
    state.SkipWithError("Day_Scene has no main camera or no shop window");
    return;
  }
  eye->GetComponent<engine::CarCamera>()->SetEnabled(false);
  // Level with the window, looking up so that the sun stands near the top edge.
  const engine::Vector3 post{-50.0f, 2.0f, 40.0f};
  const engine::Vector3 across = shopWindow->transform().position() - post;
  const engine::Vector3 level = glm::normalize(engine::Vector3{across.x, 0.0f, across.z});
  const float up = glm::radians(18.0f);
  eye->transform().SetPositionAndRotation(
      post, engine::LookRotation(level * std::cos(up) + engine::Vector3{0.0f, std::sin(up), 0.0f}));
  eye->GetComponent<engine::Bloom>()->SetEnabled((on & kBloom) != 0);
  eye->GetComponent<engine::SunShafts>()->SetEnabled((on & kShafts) != 0);
  shopWindow->GetComponent<MirrorReflection>()->SetEnabled((on & kMirror) != 0);
  session.engine().System<engine::QualityState>().SetQualityLevel(static_cast<int>(state.range(1)));
  for (auto _ : state) {
    frontEnd.PumpEvents();
    frontEnd.Frame(kFrameSeconds);
    window->Present();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WindowFrameWithEffects)
    ->ArgNames({"bloom1_shafts2_mirror4", "quality"})
    ->ArgsProduct({{0, 1, 2, 4, kBloom | kShafts | kMirror}, {0, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

}  // namespace
