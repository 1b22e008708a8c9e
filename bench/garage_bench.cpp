// The garage: loading the scene (its build and first frame, in which the
// stand makes truck 0 with every part), and one frame while a finger drags
// the orbit camera round the stand. Aims: load under 20 ms, frame under
// 0.3 ms. Run from the `bench` preset: build/bench/bench/garage_bench.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/headless_session.hpp"
#include "driving/camera_move.hpp"
#include "garage/vehicle_select.hpp"
#include "platform/app/files.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/garage_scene.hpp"

namespace {

constexpr float kFrame = busdrive::HeadlessSession::kFrameSeconds;
// A finger's step per frame while it drags, pixels.
constexpr float kDragStep = 4.0f;

void BM_GarageLoad(benchmark::State& state) {
  engine::Debug::SetConsoleEnabled(false);
  const std::filesystem::path folder =
      engine::Directory::CreateTemporary("busdrive-bench-").value_or("");
  {
    busdrive::HeadlessSession session(folder);
    busdrive::scenes::RegisterGarageScene(session.engine());
    for (auto _ : state) {
      session.engine().LoadScene(busdrive::scenes::kGarageSceneName);
      session.engine().Tick(kFrame);
    }
    const auto* stand = session.engine().FindObjectOfType<VehicleSelect>();
    if (!stand || !stand->Displayed()) state.SkipWithError("the stand shows no truck");
    state.counters["meshes"] =
        static_cast<double>(session.engine().FindObjectsOfType<engine::MeshRenderer>(true).size());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GarageLoad)->Unit(benchmark::kMillisecond);

void BM_GarageFrameOrbiting(benchmark::State& state) {
  engine::Debug::SetConsoleEnabled(false);
  const std::filesystem::path folder =
      engine::Directory::CreateTemporary("busdrive-bench-").value_or("");
  {
    busdrive::HeadlessSession session(folder);
    busdrive::scenes::RegisterGarageScene(session.engine());
    session.engine().LoadScene(busdrive::scenes::kGarageSceneName);
    // The orbit camera takes its target after its start wait; the truck settles.
    session.RunUntil([] { return false; }, 1.0f);
    auto& input = session.engine().System<engine::InputState>();
    engine::Vector2 finger{600.0f, 400.0f};
    input.BeginTouch(0, finger);
    session.engine().Tick(kFrame);
    const auto* orbit = session.engine().FindObjectOfType<CameraMove>();
    const float yawBefore = orbit ? orbit->x : 0.0f;
    for (auto _ : state) {
      finger.x += kDragStep;
      input.MoveTouch(0, finger);
      session.engine().Tick(kFrame);
    }
    if (!orbit || orbit->x == yawBefore) state.SkipWithError("the orbit camera did not turn");
    input.EndTouch(0);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GarageFrameOrbiting)->Unit(benchmark::kMicrosecond);

}  // namespace
