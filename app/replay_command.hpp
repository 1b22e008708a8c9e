#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/drive_record.hpp"

namespace CLI {
class App;
}  // namespace CLI

namespace busdrive {

/// What a replay came to.
struct ReplayRun {
  /// 0 when the replay met every checkpoint and ended as recorded, else 1.
  int exitCode = 1;
  /// The replay's own result, when it ran.
  std::optional<DriveResult> result;
  /// The first checkpoint step at which the replay left the record, if it did.
  std::optional<std::uint32_t> partedAt;
};

/// Replays `record` headless on a fresh save in a temporary folder: the
/// recorded entries are stored and the random numbers seeded as when it was
/// recorded, the scene loads, and every frame gets its recorded length, the
/// events recorded before it and, at every fixed step, the recorded driving
/// values (a play record also gets the window's input and the keys' controls,
/// as in play). The timeline is printed as the demo prints it, then whether
/// the vehicle met every checkpoint (else the first it missed, with the last
/// met before it) and the result beside the recorded one.
ReplayRun Replay(const DriveRecord& record, std::ostream& out);

/// Reads `file` and replays it; a file that cannot be read is told on `out`
/// and exits 1. Returns 0 when every checkpoint was met and the result is
/// the recorded one.
int RunReplay(const std::filesystem::path& file, std::ostream& out);

}  // namespace busdrive

/// Adds `replay FILE`, which runs RunReplay and sets `exitCode` to its
/// result. `exitCode` (and the stream) must outlive `app`.
void RegisterReplayCommand(CLI::App& app, int& exitCode, std::ostream& out);
