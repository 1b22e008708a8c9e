// Drive records: a headless level of the demo without and with --record (the
// recording's cost), and the replay of that record against the demo; the
// same for the trailer parking level 4. Run from the `bench` preset:
// build/bench/bench/record_bench.

#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>
#include <variant>

#include "app/demo_command.hpp"
#include "app/drive_record.hpp"
#include "app/parking_demo.hpp"
#include "app/replay_command.hpp"
#include "platform/app/temporary_folder.hpp"

namespace {

// Argument: 1 to record the drive, 0 not to.
void BM_DemoLevel(benchmark::State& state) {
  const engine::TemporaryFolder folder("busdrive-record-bench-");
  busdrive::DemoOptions options;
  options.seed = 7;
  if (state.range(0) == 1) options.record = (folder / "drive.bdrv").string();
  for (auto _ : state) {
    std::ostringstream out;
    if (busdrive::PlayDemo(options, out).exitCode != 0) state.SkipWithError("the level failed");
  }
}
BENCHMARK(BM_DemoLevel)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The record in `file`, or nothing with the benchmark skipped.
std::optional<busdrive::DriveRecord> ReadOrSkip(benchmark::State& state, const std::string& file) {
  auto read = busdrive::ReadDriveRecord(file);
  if (auto* record = std::get_if<busdrive::DriveRecord>(&read)) return std::move(*record);
  state.SkipWithError("no record");
  return std::nullopt;
}

// Plays level 1 with the demo's seed, recording it in `folder`; the record's file.
std::string RecordLevelOne(const engine::TemporaryFolder& folder) {
  busdrive::DemoOptions options;
  options.seed = 7;
  options.record = (folder / "drive.bdrv").string();
  std::ostringstream demo;
  busdrive::PlayDemo(options, demo);
  return *options.record;
}

// Replays the record in `file` (read once, beforehand) at every iteration.
void ReplayEachIteration(benchmark::State& state, const std::string& file) {
  const auto record = ReadOrSkip(state, file);
  if (!record) return;
  for (auto _ : state) {
    std::ostringstream out;
    if (busdrive::Replay(*record, out).exitCode != 0) state.SkipWithError("the replay parted");
  }
}

// The same level replayed from its record (the file read once, beforehand).
void BM_ReplayLevel(benchmark::State& state) {
  const engine::TemporaryFolder folder("busdrive-record-bench-");
  ReplayEachIteration(state, RecordLevelOne(folder));
}
BENCHMARK(BM_ReplayLevel)->Unit(benchmark::kMillisecond);

constexpr int kTrailerLevel = 4;

// Argument: 1 to record the drive, 0 not to.
void BM_ParkingDemoLevel(benchmark::State& state) {
  const engine::TemporaryFolder folder("busdrive-record-bench-");
  busdrive::ParkingDemoOptions options;
  options.level = kTrailerLevel;
  options.seed = 7;
  if (state.range(0) == 1) options.record = (folder / "drive.bdrv").string();
  for (auto _ : state) {
    std::ostringstream out;
    if (busdrive::PlayParkingDemo(options, out).exitCode != 0) {
      state.SkipWithError("the level failed");
    }
  }
}
BENCHMARK(BM_ParkingDemoLevel)->ArgName("record")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ParkingReplayLevel(benchmark::State& state) {
  const engine::TemporaryFolder folder("busdrive-record-bench-");
  busdrive::ParkingDemoOptions options;
  options.level = kTrailerLevel;
  options.seed = 7;
  options.record = (folder / "drive.bdrv").string();
  std::ostringstream demo;
  busdrive::PlayParkingDemo(options, demo);
  ReplayEachIteration(state, *options.record);
}
BENCHMARK(BM_ParkingReplayLevel)->Unit(benchmark::kMillisecond);

// What recording adds at the end of a level: encoding the record and writing it.
void BM_WriteRecord(benchmark::State& state) {
  const engine::TemporaryFolder folder("busdrive-record-bench-");
  const auto record = ReadOrSkip(state, RecordLevelOne(folder));
  if (!record) return;
  for (auto _ : state) {
    if (busdrive::WriteDriveRecord(folder / "again.bdrv", *record))
      state.SkipWithError("not written");
  }
}
BENCHMARK(BM_WriteRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
