#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace busdrive {

/// What the demo plays.
struct DemoOptions {
  /// 1-based number of the first numbered level to play.
  int level = 1;
  /// How many levels to play in a row, each after the last through "next level".
  int levels = 1;
  /// Endless mode instead of numbered levels: one endless level, reached by
  /// free drive to an offered stop and started from the level picker.
  bool endless = false;
  /// The garage demo instead (see garage_demo.hpp): the menu, the garage,
  /// then level 1 with the customised truck.
  bool garage = false;
  /// The save folder; none for a fresh save in a temporary folder, removed afterwards.
  std::optional<std::string> saveDir;
  /// Seeds the game's random numbers when set.
  std::optional<std::uint64_t> seed;
  /// Writes a drive record of the run to this file (see app/drive_record.hpp).
  std::optional<std::string> record;
};

/// What a demo run came to.
struct DemoRun {
  /// 0 when every level played (or the endless level) was finished and saved, else 1.
  int exitCode = 1;
  /// Frames played and the game time they stand for (unscaled seconds).
  std::uint64_t frames = 0;
  double gameSeconds = 0.0;
  /// Why saving the game at the end failed (then the exit code is 1); empty when saved.
  std::string saveError;
};

/// Plays Day_Scene headless in fixed 0.02 s frames: stores the Levels mode
/// and `options.level` as the active level (and as the level record
/// number), loads the scene,
/// lets the autopilot drive each level from boarding to its result, moving
/// on with the game's next-level operation, and prints the timeline to `out`
/// as it happens, then the saved entries that changed. Returns 0 when every
/// level played was finished and the game was saved, else 1 (a failed level,
/// a level that did not end in time, a scene that could not be played, a save
/// that failed, or a save folder that another copy of the game holds or whose
/// store cannot be read: then nothing is played).
///
/// With `options.endless` it stores what a save has after the last numbered
/// level (the Infinite mode, the last level active) instead, so the scene
/// starts in endless mode; the autopilot drives by the roads to the nearest
/// offered stop and parks there, the level picker's offer is printed, the
/// demo presses its play button and the autopilot plays that endless level
/// to its result. Returns 0 when it was finished.
///
/// Options it cannot play (see DemoOptionsProblem) are told on `out` and
/// give exit code 2, with nothing played.
DemoRun PlayDemo(const DemoOptions& options, std::ostream& out);
/// Why `options` cannot be played on a scene of `levelCount` numbered
/// levels (a level beyond them, --endless with --level or --levels), or none.
[[nodiscard]] std::optional<std::string> DemoOptionsProblem(const DemoOptions& options,
                                                            int levelCount);

/// The demo's save folder: its own `--save-dir`, else the program-wide one,
/// else $BUSDRIVE_SAVE_DIR (empty counts as unset), else none, for a fresh
/// temporary folder.
[[nodiscard]] std::optional<std::string> DemoSaveFolder(const CLI::App& program,
                                                        const std::optional<std::string>& own);
inline constexpr const char* kSaveDirEnv = "BUSDRIVE_SAVE_DIR";

/// PlayDemo's exit code.
int RunDemo(const DemoOptions& options, std::ostream& out);

}  // namespace busdrive

/// Adds `demo [--level N] [--levels K] [--endless | --garage] [--save-dir DIR] [--seed S]
/// [--record FILE]` (`--endless` and `--garage` go without `--level` and `--levels`), which runs
/// RunDemo and sets `exitCode` to its result. The save folder is chosen by DemoSaveFolder. Options
/// the demo cannot play stop the parse with a CLI::ValidationError (a usage error). `exitCode`
/// must outlive `app`.
void RegisterDemoCommand(CLI::App& app, int& exitCode);

/// As above, printing to `out`.
void RegisterDemoCommand(CLI::App& app, int& exitCode, std::ostream& out);
