// "drift": one frame of the truck yard while the player's truck drives
// (logic, physics, the chase camera and the on-screen controls), and frames
// with 50 trucks driving at once. Run from the `bench` preset:
// build/bench/bench/drift_bench.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/headless_session.hpp"
#include "driving/input_system.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "platform/app/files.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/scene_parts.hpp"

namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;

constexpr int kFramesMeasured = 3000;
constexpr int kTruckCount = 50;
// A gentle constant turn keeps the player's truck circling inside the yard.
constexpr float kSteer = 0.35f;
// The fifty trucks shuttle forwards and backwards in step, each in a cell of
// its own, with the steering swinging: brakes, reverse, gears and steering all work.
constexpr float kShuttleSpeed = 2.5f;    // m/s
constexpr float kShuttleSeconds = 3.0f;  // each way
constexpr float kShuttleGain = 0.6f;     // throttle per m/s of speed error
constexpr float kCellAcross = 22.0f;
constexpr float kCellAlong = 19.0f;
constexpr int kCellsPerRow = 7;

/// The yard loaded in a fresh save (arrow scheme, no reload), its first seconds run.
class Yard {
 public:
  Yard()
      : folder_(engine::Directory::CreateTemporary("busdrive-bench-").value_or("")),
        session_(std::make_unique<busdrive::HeadlessSession>(folder_)) {
    engine::PlayerPrefs::SetInt(std::string(PrefKeys::ControlType), 1);
    engine::PlayerPrefs::SetInt(std::string(PrefKeys::Loaded), 3);
    busdrive::scenes::RegisterDriftScene(session_->engine());
    session_->engine().LoadScene(busdrive::scenes::kDriftSceneName);
    Run(1.0f);
  }
  ~Yard() {
    session_.reset();
    std::filesystem::remove_all(folder_);
  }
  Yard(const Yard&) = delete;
  Yard& operator=(const Yard&) = delete;

  engine::Engine& engine() { return session_->engine(); }
  void Tick() { engine().Tick(busdrive::HeadlessSession::kFrameSeconds); }
  void Run(float seconds) {
    session_->RunUntil([] { return false; }, seconds);
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<busdrive::HeadlessSession> session_;
};

void DriveThePlayer(InputSystem& input) {
  input.Throttle();
  input.steerInput = kSteer;
}

void BM_DriftFrameWhileDriving(benchmark::State& state) {
  engine::Debug::SetConsoleEnabled(false);
  Yard yard;
  auto* input = engine::FindObjectOfType<InputSystem>();
  if (!input) {
    state.SkipWithError("drift built no truck input");
    return;
  }
  for (int frame = 0; frame < 150; ++frame) {  // up to speed first
    DriveThePlayer(*input);
    yard.Tick();
  }
  for (auto _ : state) {
    DriveThePlayer(*input);
    yard.Tick();
  }
  const auto* truck = engine::FindObjectOfType<VehicleController2017>();
  state.counters["mph"] = truck ? truck->currentSpeed : 0.0f;
}
BENCHMARK(BM_DriftFrameWhileDriving)->Iterations(kFramesMeasured)->Unit(benchmark::kMicrosecond);

void BM_DriftFrameWithFiftyTrucks(benchmark::State& state) {
  engine::Debug::SetConsoleEnabled(false);
  Yard yard;
  const auto catalogue = busdrive::scenes::LoadBuiltInVehicleCatalogue();
  std::vector<VehicleController2017*> trucks = engine::FindObjectsOfType<VehicleController2017>();
  // The player's truck stands on the spawn; the others in rows across the yard.
  for (int i = 1; i < kTruckCount; ++i) {
    const auto& vehicle =
        catalogue.data->vehicles[static_cast<std::size_t>(i) % catalogue.data->vehicles.size()];
    const int column = i % kCellsPerRow;
    const int row = i / kCellsPerRow;
    const float x = -66.0f + static_cast<float>(column) * kCellAcross;
    const float z = -66.5f + static_cast<float>(row) * kCellAlong;
    engine::GameObject* made =
        engine::Instantiate(vehicle.truck.templateName, {x, vehicle.truck.rideHeight, z},
                            busdrive::scenes::Facing(0.0f));
    if (made) trucks.push_back(made->GetComponent<VehicleController2017>());
  }
  if (trucks.size() != kTruckCount) {
    state.SkipWithError("not every truck was made");
    return;
  }
  // The autopilot-like drive of every truck, the player's too: its input is off.
  if (auto* input = engine::FindObjectOfType<InputSystem>()) input->SetEnabled(false);
  int frameCount = 0;
  const auto driveAll = [&] {
    const float seconds =
        static_cast<float>(frameCount++) * busdrive::HeadlessSession::kFrameSeconds;
    const bool forwards = static_cast<int>(seconds / kShuttleSeconds) % 2 == 0;
    const float wanted = forwards ? kShuttleSpeed : -kShuttleSpeed;
    // Right on the way forwards, left on the way back: each truck returns to its place.
    const float steer = std::sin(seconds * glm::pi<float>() / kShuttleSeconds) * 0.5f;
    for (VehicleController2017* truck : trucks) {
      const float speed = glm::dot(truck->velocity, truck->transform().forward());
      truck->Move(std::clamp(kShuttleGain * (wanted - speed), -1.0f, 1.0f), steer, false);
    }
  };
  for (int frame = 0; frame < 150; ++frame) {
    driveAll();
    yard.Tick();
  }
  for (auto _ : state) {
    driveAll();
    yard.Tick();
  }
  float moving = 0.0f;
  for (const VehicleController2017* truck : trucks)
    moving += truck->currentSpeed > 5.0f ? 1.0f : 0.0f;
  state.counters["driving"] = moving;
}
BENCHMARK(BM_DriftFrameWithFiftyTrucks)->Iterations(kFramesMeasured)->Unit(benchmark::kMicrosecond);

}  // namespace
