#pragma once

// What the window benchmarks share: an unseen window and level 1 under way.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "game/game_controller.hpp"
#include "platform/window/game_window.hpp"

namespace bench_window {

/// A 1280x720 window on SDL's offscreen driver without vsync, or nullptr
/// with the benchmark skipped and told why.
inline std::unique_ptr<engine::GameWindow> OpenOffscreenWindow(benchmark::State& state) {
  engine::WindowOptions options;
  options.width = 1280;
  options.height = 720;
  options.vsync = false;
  options.videoDriver = "offscreen";
  std::string error;
  auto window = engine::GameWindow::Open(options, error);
  if (!window) state.SkipWithError(error.c_str());
  return window;
}

/// With Day_Scene loaded: the autopilot takes level 1 through the boarding
/// until the clock runs, with the HUD up.
inline void DriveUntilTheClockRuns(busdrive::HeadlessSession& session) {
  busdrive::AddAutopilot(session.engine());
  session.RunUntil(
      [] {
        using Korvane::Game::GameController;
        const auto* controller = GameController::Instance();
        return controller && controller->State() == GameController::GameState::Started &&
               controller->timeLimit;
      },
      30.0f);
}

}  // namespace bench_window
