/*
 * Plays the bus game headless with an autopilot and prints a timeline of what happened. The
 * command's callback settles the save folder, refuses bad combinations and hands over to the
 * parking, garage or day scene demo. For the day scene, PlayDemo takes hold of the folder, Play
 * prepares the save and runs one session in it, and the folder's changes are printed afterwards. A
 * drive record, if asked for, is owned by PlayDemo, filled during the session and written once the
 * session is gone.
 */
#include "app/demo_command.hpp"

#include <fmt/format.h>
#include <stdlib.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/argument_checks.hpp"
#include "app/autopilot.hpp"
#include "app/demo_support.hpp"
#include "app/drive_record.hpp"
#include "app/exit_codes.hpp"
#include "app/garage_demo.hpp"
#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "app/parking_demo.hpp"
#include "app/record_driving.hpp"
#include "app/timeline.hpp"
#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/random.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/day_scene_loader.hpp"
#include "scenes/drift_scene_data.hpp"
#include "scenes/picker_builder.hpp"
#include "ui/ui_controller.hpp"

namespace busdrive {
namespace {

using Korvane::Game::GameController;
using Korvane::UI::UIController;
using GameState = GameController::GameState;

// Endless mode's free drive gets this long to reach an offered stop.
constexpr float kFreeDriveSeconds = 180.0f;

/// Puts what the demo does between frames into the record, before the next frame.
void NoteEvent(DriveRecord& record, HeadlessSession& session, DriveEventKind kind,
               std::string text = {}) {
  DriveEvent event;
  // The stamp is the clock's frame count at the moment of the call, so an event has to be noted
  // before the action it describes is carried out.
  event.frame = static_cast<std::uint32_t>(session.engine().clock().frameCount);
  event.kind = kind;
  event.text = std::move(text);
  record.events.push_back(std::move(event));
}

/// The record's start: what is played, the seed and the save's entries as the scene loads.
DriveRecord StartRecord(const DemoOptions& options, HeadlessSession& session) {
  DriveRecord record;
  record.source = DriveSource::Demo;
  record.scene = scenes::kDaySceneName;
  // Level 0 marks an endless run; numbered levels start at 1.
  record.level = options.endless ? 0 : options.level;
  record.levels = options.levels;
  record.vehicle = engine::PlayerPrefs::GetInt(std::string(Korvane::Utils::PrefKeys::TruckID));
  // The same fallback as in the seeding in Play. The two must agree, or the record would name a
  // seed the run did not use.
  record.seed = options.seed.value_or(kDefaultDriveSeed);
  // These are the entries after StoreStart has written the chosen level and mode, so the record
  // holds the save as the scene will find it.
  for (const auto& [key, value] : session.prefs().Entries()) {
    record.entries.push_back({key, value});
  }
  return record;
}

/// Plays the loaded scene's levels; true when every level played was finished.
bool PlayLevels(HeadlessSession& session, const DemoOptions& options, Timeline& timeline,
                std::ostream& out, DriveRecord* record) {
  for (int played = 0; played < options.levels; ++played) {
    // Fetched again for each level rather than kept across NextLevel.
    GameController* controller = GameController::Instance();
    if (!controller) return false;
    // The scene's first frame starts the controller, which loads the level.
    session.RunUntil([&] { return static_cast<bool>(controller->selectedLevel); },
                     HeadlessSession::kFrameSeconds);
    if (!PlayToResult(session, timeline, out)) return false;
    // Leaves before NextLevel, so K levels make K - 1 moves on: with 2 levels, the first round
    // moves on once and the second ends here.
    if (played + 1 == options.levels) break;
    // Running out of numbered levels is no failure: asking for 5 levels from the last but one
    // plays two, and the result is still true.
    if (controller->Mode() != GameController::GameMode::Levels) {
      out << "that was the last numbered level; the next start of the scene is endless mode\n";
      break;
    }
    out << "next level (+100 coins)\n";
    if (record) NoteEvent(*record, session, DriveEventKind::NextLevel);
    controller->NextLevel();
  }
  timeline.Poll();
  return true;
}

// Both the hub and its picker may be null, which counts as not shown. Activity is tested in the
// hierarchy, so a picker under a hidden parent does not count either.
bool PickerShown() {
  const UIController* hub = UIController::Instance();
  return hub && hub->playLevel && hub->playLevel->activeInHierarchy();
}

/// Endless mode: the free drive to an offered stop, the level picker's play
/// button, then the endless level to its result; true when it was finished.
bool PlayEndless(HeadlessSession& session, Timeline& timeline, std::ostream& out,
                 DriveRecord* record) {
  // The condition also polls the timeline, so the log is printed while the bus drives and not in
  // one lump at the end. A timeout gives false.
  const bool offered = session.RunUntil(
      [&] {
        timeline.Poll();
        return PickerShown();
      },
      kFreeDriveSeconds);
  if (!offered) {
    out << fmt::format("no offered stop was reached within {:.0f} s; giving up\n",
                       kFreeDriveSeconds);
    return false;
  }
  // The hub and picker can be used without a check here, because the wait above ended with
  // PickerShown true.
  engine::Transform* found =
      UIController::Instance()->playLevel->transform().Find(scenes::kPickerPlayButton);
  auto* play = found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
  if (!play) {
    out << "the level picker has no play button; nothing to play\n";
    return false;
  }
  timeline.Note("pressing play");
  // Noted with the button's path ahead of the click, so that the event carries the frame in which
  // the click is made.
  if (record) NoteEvent(*record, session, DriveEventKind::Click, PathOf(*play));
  // What the event system delivers for a tap on the button.
  play->OnPointerClick(engine::PointerEventData{});
  return PlayToResult(session, timeline, out);
}

/// What the save holds before the scene loads: a level select's choice, or
/// for endless mode what finishing the last numbered level leaves.
void StoreStart(const DemoOptions& options, int levelCount) {
  // The save counts levels from 0: "--level 3" stores 2, and endless mode with 20 numbered levels
  // stores 19, the last one.
  const int active = options.endless ? levelCount - 1 : options.level - 1;
  Korvane::Utils::PlayerPrefsUtil::SetGameMode(options.endless ? Korvane::Game::GameMode::Infinite
                                                               : Korvane::Game::GameMode::Levels);
  Korvane::Utils::PlayerPrefsUtil::SetActiveLevel(active);
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelID), active);
}

/// Plays the demo; nullopt (told on `out`) when the save cannot be read, so nothing was played.
std::optional<DemoRun> Play(const DemoOptions& options, const scenes::DaySceneData& content,
                            const std::filesystem::path& folder, std::ostream& out,
                            std::optional<DriveRecord>& record) {
  // The demo prints its own timeline; the game's log reaches it through a capture.
  const engine::QuietConsole quiet;
  bool finished = false;
  // The block below ends the session and the timeline before the result is returned. They go in
  // reverse order, so the timeline outlives the session, and the quiet console outlives both.
  DemoRun run;
  {
    // Made first, so that the store's own messages at open reach the timeline.
    Timeline timeline(out);
    HeadlessSession session(folder);
    if (const auto& error = session.prefs().openError()) {
      out << "demo: not starting: " << *error << '\n';
      return std::nullopt;
    }
    // A record replays from a known seed.
    if (options.seed || options.record) {
      // Seeding comes before the scene loads, so random draws made during loading follow the seed
      // too. With neither a seed nor a record, the generator is left as it is.
      engine::Random::InitState(options.seed.value_or(kDefaultDriveSeed));
    }
    // The order matters: the start is stored first, the record then copies the save, and only
    // after that does the scene load and read it.
    StoreStart(options, static_cast<int>(content.levels.size()));
    if (options.record) record = StartRecord(options, session);
    // Null when nothing is recorded; the play functions test it before noting an event.
    DriveRecord* recording = record ? &*record : nullptr;
    if (LoadDayScene(session.engine())) {
      Autopilot& pilot = AddAutopilot(session.engine(), content.town);
      // The recorder is given the record by reference. PlayDemo owns it, so it is still there when
      // the session and its components are destroyed.
      if (recording) pilot.gameObject().AddComponent<DriveRecorder>(*recording);
      finished = options.endless ? PlayEndless(session, timeline, out, recording)
                                 : PlayLevels(session, options, timeline, out, recording);
    } else {
      timeline.Poll();
      out << scenes::kDaySceneName << " has no game controller; nothing to play\n";
    }
    if (recording) {
      // Result and frame count are taken before Quit, so that they describe the drive and not the
      // shutdown.
      recording->result = CurrentResult();
      // One equal entry per frame, because the headless session advances by a fixed step.
      recording->frameSeconds.assign(session.engine().clock().frameCount,
                                     HeadlessSession::kFrameSeconds);
    }
    session.Quit();
    timeline.Poll();  // what saving at quit logged
    // Asked after Quit, so a failure of the save made at quitting is caught as well.
    if (!session.prefs().lastSave()) run.saveError = session.prefs().lastSave().message();
    run.frames = session.engine().clock().frameCount;
    run.gameSeconds = session.engine().clock().unscaledTime;
  }
  run.exitCode = finished ? 0 : 1;
  return run;
}

}  // namespace

// Returns the first problem found, or none. A level or count other than 1 is taken as given by the
// user, so "--level 1 --endless" gets through here; the parser's exclusions stop it on the command
// line. PlayDemo calls this as well, which covers callers that bypass the parser.
std::optional<std::string> DemoOptionsProblem(const DemoOptions& options, int levelCount) {
  if (options.garage && (options.endless || options.level != 1 || options.levels != 1)) {
    return "--garage plays level 1 after the garage; it goes without --level, --levels and "
           "--endless";
  }
  if (options.endless && (options.level != 1 || options.levels != 1)) {
    return "--endless plays one endless level; it goes without --level and --levels";
  }
  if (options.garage && options.record) {
    return "--record records the drive of a level, not the garage; it goes without --garage";
  }
  // With 20 levels, 0 and 21 are refused. The number of levels in a row has no upper bound, since
  // PlayLevels stops by itself after the last numbered one.
  if (options.level < 1 || options.level > levelCount) {
    return fmt::format("--level: {} is not a numbered level of {}, which has levels 1 to {}",
                       options.level, scenes::kDaySceneName, levelCount);
  }
  if (options.levels < 1) return fmt::format("--levels: {} is not at least 1", options.levels);
  return std::nullopt;
}

// The first source that is set wins: the command's own option, the program-wide one, then the
// environment variable. None means a temporary folder for the demo.
std::optional<std::string> DemoSaveFolder(const CLI::App& program,
                                          const std::optional<std::string>& own) {
  if (own) return own;
  // The lookup gives null instead of throwing when the program has no such option, and the count
  // tells whether the user gave it.
  if (const CLI::Option* global = program.get_option_no_throw("--save-dir");
      global != nullptr && global->count() > 0) {
    return global->as<std::string>();
  }
  // A variable set to nothing counts as unset, so it cannot name an empty path as the folder.
  if (const char* folder = std::getenv(kSaveDirEnv); folder != nullptr && *folder != '\0') {
    return std::string(folder);
  }
  return std::nullopt;
}

DemoRun PlayDemo(const DemoOptions& options, std::ostream& out) {
  const scenes::DaySceneLoad content = scenes::LoadBuiltInDayScene();
  if (!content.data) {
    for (const std::string& error : content.errors) out << error << '\n';
    return {};
  }
  const int count = static_cast<int>(content.data->levels.size());
  if (const auto problem = DemoOptionsProblem(options, count)) {
    out << "demo: " << *problem << '\n';
    DemoRun refused;
    refused.exitCode = kExitUsage;
    return refused;
  }
  // Held while the demo plays: a second copy of the game on the folder is refused.
  const DemoFolder demoFolder(options.saveDir, "busdrive-demo-");
  if (!demoFolder.held()) {
    out << "demo: " << demoFolder.error() << '\n';
    return {};
  }
  // A reference into demoFolder, which must therefore stay alive to the end of the function.
  const std::filesystem::path& folder = demoFolder.path();
  const std::string save = options.saveDir ? "save folder " + folder.string()
                                           : std::string("a fresh save in a temporary folder");
  if (options.endless) {
    out << fmt::format("busdrive demo: {}, endless mode after the last of {} numbered levels; {}\n",
                       scenes::kDaySceneName, count, save);
  } else {
    out << fmt::format("busdrive demo: {}, numbered level {} of {}, {} level{} in a row; {}\n",
                       scenes::kDaySceneName, options.level, count, options.levels,
                       options.levels == 1 ? "" : "s", save);
  }
  // Taken before the session opens the store, and compared with a second snapshot after it has
  // closed, so what is saved at quit shows among the changes.
  const auto before = Snapshot(folder);
  std::optional<DriveRecord> record;
  const std::optional<DemoRun> played = Play(options, *content.data, folder, out, record);
  if (!played) return {};
  // A copy, because a failed record or a failed save below can still turn a finished run into exit
  // code 1.
  DemoRun run = *played;
  if (record) {
    // The record exists only if options.record was set, which makes reading the path from it
    // valid. An unfinished drive is written too, with its result.
    if (const auto error = WriteDriveRecord(*options.record, *record)) {
      out << "demo: " << *error << '\n';
      run.exitCode = 1;
    } else {
      out << fmt::format("recorded the drive in {} ({} frames, {} steps, result: {})\n",
                         *options.record, record->frameSeconds.size(), record->samples.size(),
                         DescribeResult(record->result));
    }
  }
  PrintChanges(before, Snapshot(folder), out);
  if (options.endless) {
    out << (run.exitCode == 0 ? "the endless level was finished\n"
                              : "the endless level was not finished\n");
  } else {
    out << (run.exitCode == 0 ? "every level played was finished\n"
                              : "not every level was finished\n");
  }
  if (!run.saveError.empty()) {
    out << "the game was not saved: " << run.saveError << '\n';
    run.exitCode = 1;
  }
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
      "demo", "Play levels of Day_Scene headless with the autopilot and print the timeline");
  // Shared with the callback, because the parse fills the options and runs the callback after this
  // function has returned.
  const auto options = std::make_shared<busdrive::DemoOptions>();
  CLI::Option* level =
      demo->add_option("--level", options->level, "Numbered level to start at (1-based, default 1)")
          ->type_name("N")
          ->check(busdrive::CountCheck());
  CLI::Option* levels =
      demo->add_option("--levels", options->levels, "How many levels to play in a row (default 1)")
          ->type_name("K")
          ->check(busdrive::CountCheck());
  CLI::Option* parking =
      demo->add_flag("--parking", options->parking,
                     "The truck parking levels of drift instead, played by the truck autopilot");
  // The exclusions work on whether an option was given, not on its value, so even "--level 1" is
  // refused beside this flag.
  demo->add_flag("--endless", options->endless,
                 "Endless mode, as after the last numbered level: drive to an offered stop, "
                 "take its level in the level picker and play it")
      ->excludes(level)
      ->excludes(levels)
      ->excludes(parking);
  // Excluding "--endless" by name requires that flag to be registered already, so this one comes
  // after it.
  demo->add_flag("--garage", options->garage,
                 "From the main menu through the garage: buy, fit, paint and upgrade a truck, "
                 "then play level 1 with it")
      ->excludes(level)
      ->excludes(levels)
      ->excludes("--endless")
      ->excludes(parking);
  demo->add_option("--save-dir", options->saveDir,
                   "Save folder (default $BUSDRIVE_SAVE_DIR, else a fresh one in a temporary "
                   "folder, removed afterwards)")
      ->type_name("DIR");
  demo->add_option("--seed", options->seed, "Seed of the game's random numbers (0 to 2^64 - 1)")
      ->type_name("S")
      ->check(busdrive::SeedCheck());
  demo->add_option("--record", options->record,
                   "Write a drive record of the run to FILE, for busdrive replay")
      ->type_name("FILE")
      ->check(busdrive::WritableFolderCheck());
  // Options the demo does not know are passed up to the program, so a program-wide one may also
  // stand after the word demo.
  demo->fallthrough();
  // Runs inside app.parse. The program, the exit code and the stream are held by reference, so all
  // three must live until the parse is over.
  demo->callback([&app, options, &exitCode, &out] {
    busdrive::DemoOptions chosen = *options;
    // Settled here once, so the three kinds of demo choose the save folder by the same rule.
    chosen.saveDir = busdrive::DemoSaveFolder(app, chosen.saveDir);
    if (chosen.parking) {
      // The parking demo has its own options type, filled field by field: an option that should
      // reach it must be added here too. Garage and endless need no copy, since the parser
      // excludes them beside parking.
      busdrive::ParkingDemoOptions parked;
      parked.level = chosen.level;
      parked.levels = chosen.levels;
      parked.saveDir = chosen.saveDir;
      parked.seed = chosen.seed;
      parked.record = chosen.record;
      // The range of levels comes from the yard's data. If that does not load, the check is
      // skipped and the parking demo is started all the same.
      if (const auto yard = busdrive::scenes::LoadBuiltInDriftScene(); yard.data) {
        if (const auto problem =
                busdrive::ParkingDemoProblem(parked, static_cast<int>(yard.data->levels.size()))) {
          // A ValidationError is a ParseError, so it leaves the parse and RunCommandLine reports
          // it as a usage error, with nothing played.
          throw CLI::ValidationError(*problem);
        }
      }
      exitCode = busdrive::PlayParkingDemo(parked, out).exitCode;
      return;
    }
    // Refused as a usage error before anything runs; PlayDemo reports a scene
    // that does not load.
    if (const auto scene = busdrive::scenes::LoadBuiltInDayScene(); scene.data) {
      if (const auto problem =
              busdrive::DemoOptionsProblem(chosen, static_cast<int>(scene.data->levels.size()))) {
        throw CLI::ValidationError(*problem);
      }
    }
    // The garage demo gets the same options; the check above has already held it to level 1, a
    // single level and no record.
    exitCode = chosen.garage ? busdrive::PlayGarageDemo(chosen, out).exitCode
                             : busdrive::RunDemo(chosen, out);
  });
}
