#include "app/demo_command.hpp"

#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <system_error>

#include "app/autopilot.hpp"
#include "app/headless_session.hpp"
#include "app/timeline.hpp"
#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "save/save_file_reader.hpp"
#include "save/save_entries.hpp"
#include "scenes/day_scene.hpp"

namespace busdrive {
namespace {

using Korvane::Game::GameController;
using Korvane::Utils::InspectedEntry;
using GameState = GameController::GameState;

// Beyond its time limit a level gets this long for the count-downs and the
// engine's start before the demo gives up on it.
constexpr float kLevelMarginSeconds = 30.0f;

/// A fresh folder under the system's temporary directory, removed with its
/// content when done.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "busdrive-demo-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  /// Empty when the folder could not be made.
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The demo prints its own timeline; the game's log reaches it through a capture.
class QuietConsole {
 public:
  QuietConsole() { engine::Debug::SetConsoleEnabled(false); }
  ~QuietConsole() { engine::Debug::SetConsoleEnabled(true); }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;
};

/// The entries of the save in `folder` by plain name; empty for a folder without one.
std::map<std::string, InspectedEntry> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, InspectedEntry> entries;
  const std::filesystem::path file = folder / engine::kPrefsFileName;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return entries;
  try {
    for (InspectedEntry& entry : Korvane::Utils::InspectSave(Korvane::Utils::ReadSaveFile(file))) {
      entries.emplace(entry.name, std::move(entry));
    }
  } catch (const Korvane::Utils::SaveFileError&) {
    // An unreadable save has no entries to compare; the game set it aside.
  }
  return entries;
}

std::string Kind(const InspectedEntry& entry) {
  const std::string type = entry.type ? std::string(PrefTypeName(*entry.type)) : "unreadable";
  return entry.enciphered ? "enciphered " + type : type;
}

void PrintChanges(const std::map<std::string, InspectedEntry>& before,
                  const std::map<std::string, InspectedEntry>& after, std::ostream& out) {
  out << "saved entries that changed:\n";
  int changed = 0;
  for (const auto& [name, entry] : after) {
    const auto old = before.find(name);
    if (old != before.end() && old->second.value == entry.value) continue;
    ++changed;
    out << fmt::format("  {} = {} ({}, {})\n", name, entry.value, Kind(entry),
                       old == before.end() ? "new" : "was " + old->second.value);
  }
  for (const auto& [name, entry] : before) {
    if (after.contains(name)) continue;
    ++changed;
    out << fmt::format("  {} deleted (was {})\n", name, entry.value);
  }
  if (changed == 0) out << "  (none)\n";
}

/// Seconds of frames a level may take before the demo gives up on it.
float Budget(const GameController& controller) {
  const auto* level = controller.selectedLevel.get();
  return (level ? level->minutes * 60.0f + level->seconds : 0.0f) + kLevelMarginSeconds;
}

/// Plays the loaded scene's levels; true when every level played was finished.
bool PlayLevels(HeadlessSession& session, const DemoOptions& options, Timeline& timeline,
                std::ostream& out) {
  for (int played = 0; played < options.levels; ++played) {
    GameController* controller = GameController::Instance();
    if (!controller) return false;
    // The scene's first frame starts the controller, which loads the level.
    session.RunUntil([&] { return static_cast<bool>(controller->selectedLevel); },
                     HeadlessSession::kFrameSeconds);
    const std::size_t ended = timeline.outcomes().size();
    const bool over = session.RunUntil(
        [&] {
          timeline.Poll();
          return timeline.outcomes().size() > ended;
        },
        Budget(*controller));
    if (!over) {
      out << fmt::format("the level did not end within {:.0f} s; giving up\n", Budget(*controller));
      return false;
    }
    if (timeline.outcomes().back() != GameState::Finished) return false;
    if (played + 1 == options.levels) break;
    if (controller->Mode() != GameController::GameMode::Levels) {
      out << "that was the last numbered level; the next start of the scene is endless mode\n";
      break;
    }
    out << "next level (+100 coins)\n";
    controller->NextLevel();
  }
  timeline.Poll();
  return true;
}

DemoRun Play(const DemoOptions& options, const std::filesystem::path& folder, std::ostream& out) {
  const QuietConsole quiet;
  bool finished = false;
  DemoRun run;
  {
    HeadlessSession session(folder);
    if (options.seed) engine::Random::InitState(*options.seed);
    // What a level select does: numbered levels, the level to play and its
    // record number.
    Korvane::Utils::PlayerPrefsUtil::SetGameMode(Korvane::Game::GameMode::Levels);
    Korvane::Utils::PlayerPrefsUtil::SetActiveLevel(options.level - 1);
    engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelID),
                                options.level - 1);
    scenes::RegisterDayScene(session.engine());
    Timeline timeline(out);
    session.engine().LoadScene(scenes::kDaySceneName);
    if (GameController::Instance()) {
      session.engine().activeScene().CreateGameObject("Autopilot").AddComponent<Autopilot>();
      finished = PlayLevels(session, options, timeline, out);
    } else {
      timeline.Poll();
      out << scenes::kDaySceneName << " has no game controller; nothing to play\n";
    }
    session.Quit();
    run.frames = session.engine().clock().frameCount;
    run.gameSeconds = session.engine().clock().unscaledTime;
  }
  run.exitCode = finished ? 0 : 1;
  return run;
}

}  // namespace

DemoRun PlayDemo(const DemoOptions& options, std::ostream& out) {
  const scenes::DaySceneLoad content = scenes::LoadBuiltInDayScene();
  if (!content.data) {
    for (const std::string& error : content.errors) out << error << '\n';
    return {};
  }
  const int count = static_cast<int>(content.data->levels.size());
  if (options.level < 1 || options.level > count || options.levels < 1) {
    out << fmt::format("demo: --level must be 1 to {} and --levels at least 1\n", count);
    return {};
  }
  const TemporaryFolder temporary;
  const std::filesystem::path folder =
      options.saveDir ? std::filesystem::path(*options.saveDir) : temporary.path();
  if (folder.empty()) {
    out << "demo: cannot create a temporary save folder\n";
    return {};
  }
  out << fmt::format("busdrive demo: {}, numbered level {} of {}, {} level{} in a row; {}\n",
                     scenes::kDaySceneName, options.level, count, options.levels,
                     options.levels == 1 ? "" : "s",
                     options.saveDir ? "save folder " + folder.string()
                                     : std::string("a fresh save in a temporary folder"));
  const auto before = Snapshot(folder);
  const DemoRun run = Play(options, folder, out);
  PrintChanges(before, Snapshot(folder), out);
  out << (run.exitCode == 0 ? "every level played was finished\n"
                            : "not every level was finished\n");
  return run;
}

int RunDemo(const DemoOptions& options, std::ostream& out) {
  return PlayDemo(options, out).exitCode;
}

}  // namespace busdrive

void RegisterDemoCommand(CLI::App& app, int& exitCode) {
  RegisterDemoCommand(app, exitCode, std::cout);
}

void RegisterDemoCommand(CLI::App& app, int& exitCode, std::ostream& out) {
  CLI::App* demo = app.add_subcommand(
      "demo",
      "Play numbered levels of Day_Scene headless with the autopilot and print the timeline");
  const auto options = std::make_shared<busdrive::DemoOptions>();
  demo->add_option("--level", options->level, "Numbered level to start at (1-based)")
      ->check(CLI::PositiveNumber);
  demo->add_option("--levels", options->levels, "How many levels to play in a row")
      ->check(CLI::PositiveNumber);
  demo->add_option("--save-dir", options->saveDir,
                   "Save folder (default: a fresh one in a temporary folder, removed afterwards)");
  demo->add_option("--seed", options->seed, "Seed of the game's random numbers");
  demo->fallthrough();
  demo->callback([&app, options, &exitCode, &out] {
    busdrive::DemoOptions chosen = *options;
    if (!chosen.saveDir) {
      if (const CLI::Option* global = app.get_option_no_throw("--save-dir");
          global != nullptr && global->count() > 0) {
        chosen.saveDir = global->as<std::string>();
      }
    }
    exitCode = busdrive::RunDemo(chosen, out);
  });
}
