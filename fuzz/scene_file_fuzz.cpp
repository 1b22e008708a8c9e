// A scene data file: read, parsed and validated as `busdrive validate` does;
// a file without a fault is laid out and its scene built and run a few frames.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/day_scene_loader.hpp"
#include "scenes/route_layout.hpp"

namespace {

constexpr int kFrames = 3;

void PlayScene(const busdrive::scenes::DaySceneLoad& load) {
  for (const auto& route : load.data->routes) {
    (void)busdrive::scenes::LayOutRoute(route);
  }
  engine::Engine engine;
  busdrive::scenes::RegisterDayScene(engine, [&] { return load; });
  engine.LoadScene(busdrive::scenes::kDaySceneName);
  for (int frame = 0; frame < kFrames; ++frame) engine.Tick(0.02f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const busdrive::scenes::DaySceneLoad load = busdrive::scenes::LoadDaySceneData(text, "fuzz.json");
  if (load.data) PlayScene(load);
  return 0;
}
