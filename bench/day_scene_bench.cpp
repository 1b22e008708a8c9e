// Day_Scene: one frame while the autopilot drives a level (logic, physics,
// the camera's render bookkeeping), also in a town with 64 times the
// buildings, and the demo as a whole against the game time it plays. Run
// from the `bench` preset: build/bench/bench/day_scene_bench.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/demo_command.hpp"
#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "game/game_controller.hpp"
#include "platform/core/debug_log.hpp"
#include "save/player_prefs_util.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/day_scene_loader.hpp"

namespace {

using Korvane::Game::GameController;

// The longest level: its drive outlasts every iteration of the frame benchmark.
constexpr int kLongestLevel = 5;
constexpr int kFramesMeasured = 3000;

// The shipped town with `perSide` times the buildings along each side of a
// block (so perSide squared times the buildings), their gaps shrunk to fit.
busdrive::scenes::DaySceneLoad TownWithMoreBuildings(int perSide) {
  busdrive::scenes::DaySceneLoad load = busdrive::scenes::LoadBuiltInDayScene();
  if (load.data) {
    busdrive::scenes::TownData& town = load.data->town;
    town.buildingsPerSide *= perSide;
    town.buildingGap /= static_cast<float>(perSide);
  }
  return load;
}

// Argument: how many buildings along each side of a block per shipped one.
void BM_DaySceneFrameWhileDriving(benchmark::State& state) {
  const engine::QuietConsole quiet;
  const int perSide = static_cast<int>(state.range(0));
  busdrive::HeadlessSession session;
  Korvane::Utils::PlayerPrefsUtil::SetActiveLevel(kLongestLevel - 1);
  busdrive::scenes::RegisterDayScene(session.engine(),
                                     [perSide] { return TownWithMoreBuildings(perSide); });
  session.engine().LoadScene(busdrive::scenes::kDaySceneName);
  busdrive::AddAutopilot(session.engine());
  // Boarding, then a few seconds into the drive.
  session.RunUntil(
      [] {
        const auto* controller = GameController::Instance();
        return controller && controller->State() == GameController::GameState::Started;
      },
      10.0f);
  session.RunUntil([] { return false; }, 3.0f);
  for (auto _ : state) session.engine().Tick(busdrive::HeadlessSession::kFrameSeconds);
  const auto* controller = GameController::Instance();
  if (!controller || controller->State() != GameController::GameState::Started) {
    state.SkipWithError("the level ended while measuring");
  }
}
BENCHMARK(BM_DaySceneFrameWhileDriving)
    ->ArgName("buildings_per_side_x")
    ->Arg(1)
    ->Arg(8)
    ->Iterations(kFramesMeasured)
    ->Unit(benchmark::kMicrosecond);

// The README's main command: level 1 from a fresh save, timeline included.
void BM_DemoAgainstGameTime(benchmark::State& state) {
  busdrive::DemoOptions options;
  options.levels = static_cast<int>(state.range(0));
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  for (auto _ : state) {
    std::ostringstream out;
    const auto started = std::chrono::steady_clock::now();
    const busdrive::DemoRun run = busdrive::PlayDemo(options, out);
    wallSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (run.exitCode != 0) state.SkipWithError("the demo did not finish its levels");
    gameSeconds += run.gameSeconds;
  }
  state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
  state.counters["x_realtime"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_DemoAgainstGameTime)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace
