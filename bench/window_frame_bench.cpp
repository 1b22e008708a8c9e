// Day_Scene played in a 1280x720 window while the autopilot drives level 1:
// one whole frame (the game's tick, the scene's draws, the HUD's, and the
// GL driver finishing them, which presenting a window that is not shown
// waits for). Needs no display: SDL's offscreen driver gives the same
// software OpenGL as a desktop without a GPU. Run from the `bench` preset:
// build/bench/bench/window_frame_bench.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <string>

#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "game/game_controller.hpp"
#include "platform/app/quality_settings.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/game_window.hpp"

namespace {

using Korvane::Game::GameController;

constexpr float kFrameSeconds = 0.02f;

/// `quality`: the quality level to play at, the lowest (0) up; below 0 the
/// highest, where the game starts.
void PlayFrames(benchmark::State& state, int quality) {
  const engine::QuietConsole quiet;
  busdrive::HeadlessSession session;
  engine::WindowOptions options;
  options.vsync = false;
  options.videoDriver = "offscreen";
  std::string error;
  const auto window = engine::GameWindow::Open(options, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::FrontEnd frontEnd(session.engine(), *window);
  busdrive::LoadDayScene(session.engine());
  if (quality >= 0) engine::QualitySettings::SetQualityLevel(quality);
  busdrive::AddAutopilot(session.engine());
  // Boarding, then a few seconds into the drive, with the HUD up.
  session.RunUntil(
      [] {
        const auto* controller = GameController::Instance();
        return controller && controller->State() == GameController::GameState::Started &&
               controller->timeLimit;
      },
      30.0f);
  for (auto _ : state) {
    frontEnd.PumpEvents();
    frontEnd.Frame(kFrameSeconds);
    window->Present();
  }
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_WindowFrameWhileDriving(benchmark::State& state) { PlayFrames(state, -1); }
BENCHMARK(BM_WindowFrameWhileDriving)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseRealTime();

// The same at the lowest quality level: no shadows.
void BM_WindowFrameWhileDrivingAtTheLowestQuality(benchmark::State& state) { PlayFrames(state, 0); }
BENCHMARK(BM_WindowFrameWhileDrivingAtTheLowestQuality)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseRealTime();

}  // namespace
