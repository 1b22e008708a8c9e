#pragma once

// What the window benchmarks share: an unseen window and level 1 under way.

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "game/game_controller.hpp"
#include "game/parking_pause_menu.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/window/front_end.hpp"
#include "platform/window/game_window.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"
#include "scenes/profile_scene.hpp"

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

/// A scene the frame benchmarks measure, by the name their labels show.
struct SceneStart {
  const char* name;
  /// Loads the scene and plays it to the state measured.
  std::function<void(busdrive::HeadlessSession&)> start;
};

/// Every scene a player sees in the window, in the order of the benchmarks'
/// scene argument.
inline const std::array<SceneStart, 5>& Scenes() {
  namespace scenes = busdrive::scenes;
  const auto loadOnly = [](const char* scene) {
    return [scene](busdrive::HeadlessSession& session) { session.engine().LoadScene(scene); };
  };
  static const std::array<SceneStart, 5> all{{
      {"Profile", loadOnly(scenes::kProfileSceneName)},
      {"Giris", loadOnly(scenes::kGirisSceneName)},
      {"Garage", loadOnly(scenes::kGarageSceneName)},
      {"Day_Scene",
       [](busdrive::HeadlessSession& session) {
         // Level 1 under way: the autopilot drives, the clock runs.
         busdrive::LoadDayScene(session.engine());
         DriveUntilTheClockRuns(session);
       }},
      {"drift",
       [](busdrive::HeadlessSession& session) {
         // The start's "Get ready" cover gone: the truck at its start, the clock running.
         session.engine().LoadScene(scenes::kDriftSceneName);
         session.RunUntil(
             [] {
               const auto* menu = engine::FindObjectOfType<PauseMen>();
               return menu && menu->started;
             },
             10.0f);
       }},
  }};
  return all;
}

inline void RegisterScenes(engine::Engine& engine) {
  namespace scenes = busdrive::scenes;
  scenes::RegisterProfileScene(engine);
  scenes::RegisterGirisScene(engine);
  scenes::RegisterGarageScene(engine);
  scenes::RegisterDayScene(engine);
  scenes::RegisterDriftScene(engine);
}

/// One scene of Scenes() in an unseen window, played to the state measured,
/// with the console quiet. Check `open()`: without a window the benchmark is
/// skipped and told why.
class SceneWindow {
 public:
  SceneWindow(benchmark::State& state, const SceneStart& scene)
      : window_(OpenOffscreenWindow(state)) {
    RegisterScenes(engine());
    if (!window_) return;
    frontEnd_ = std::make_unique<engine::FrontEnd>(engine(), *window_);
    scene.start(session_);
  }

  [[nodiscard]] bool open() const { return frontEnd_ != nullptr; }
  engine::Engine& engine() { return session_.engine(); }
  engine::FrontEnd& frontEnd() { return *frontEnd_; }
  /// One frame of the game drawn and shown.
  void Frame() {
    frontEnd_->PumpEvents();
    frontEnd_->Frame(busdrive::HeadlessSession::kFrameSeconds);
    window_->Present();
  }
  /// The frames before a measurement: the renderer builds its shaders and
  /// buffers for what the view shows.
  void WarmUp() {
    constexpr int kWarmUpFrames = 20;
    for (int frame = 0; frame < kWarmUpFrames; ++frame) Frame();
  }

 private:
  engine::QuietConsole quiet_;
  busdrive::HeadlessSession session_;
  std::unique_ptr<engine::GameWindow> window_;
  std::unique_ptr<engine::FrontEnd> frontEnd_;
};

}  // namespace bench_window
