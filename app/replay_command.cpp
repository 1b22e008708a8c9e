/*
 * Plays a recorded drive back through the engine and judges whether it went the same way.
 * RunReplay reads the record and Replay does the work: it fills a temporary save, has SetUp load
 * the scene and create the RecordedDriver, then runs one tick per recorded frame, passing each
 * recorded event to Feed ahead of its frame. ReplayTimeline prints progress along the way. After
 * the last frame ReportCheckpoints asks the driver where it left the record, and the exit code
 * rests on that answer together with the final result.
 */
#include "app/replay_command.hpp"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/headless_session.hpp"
#include "app/parking_timeline.hpp"
#include "app/record_driving.hpp"
#include "app/timeline.hpp"
#include "app/truck_key_controls.hpp"
#include "game/game_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/app/screen.hpp"
#include "platform/app/temporary_folder.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/random.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/save_folder_lock.hpp"
#include "platform/render/render_system.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/window/player_controls.hpp"
#include "scenes/day_scene.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/garage_scene.hpp"
#include "scenes/giris_scene.hpp"
#include "scenes/picker_builder.hpp"
#include "scenes/profile_scene.hpp"

namespace busdrive {
namespace {

using Korvane::Game::GameController;

// Play is tested first, so such a record is described that way whatever its scene or level. Level
// 0 means endless mode only for demos outside the truck yard. A demo there with level 3 and levels
// 2 reads "the demo from numbered level 3, 2 in a row".
std::string Describe(const DriveRecord& record) {
  const bool yard = record.scene == scenes::kDriftSceneName;
  const std::string what =
      record.source == DriveSource::Play ? "played in the window"
      : yard
          ? fmt::format("the parking demo from level {}, {} in a row", record.level, record.levels)
      : record.level == 0 ? "the demo in endless mode"
                          : fmt::format("the demo from numbered level {}, {} in a row",
                                        record.level, record.levels);
  return fmt::format("{}, {}, vehicle {}, seed {}; {} frames, {} steps", record.scene, what,
                     record.vehicle, record.seed, record.frameSeconds.size(),
                     record.samples.size());
}

// Clears the store first, so that no entry beyond the record's own can affect the drive.
// std::get_if gives null for a type the variant does not hold, so at most one of the three tests
// writes each entry.
void StoreEntries(engine::PreferenceStore& prefs, const DriveRecord& record) {
  prefs.DeleteAll();
  for (const RecordedEntry& entry : record.entries) {
    if (const int* number = std::get_if<int>(&entry.value)) prefs.SetInt(entry.key, *number);
    if (const float* real = std::get_if<float>(&entry.value)) prefs.SetFloat(entry.key, *real);
    if (const auto* text = std::get_if<std::string>(&entry.value))
      prefs.SetString(entry.key, *text);
  }
}

/// What the record's player had between two frames, fed again.
void Feed(const DriveEvent& event, engine::Engine& engine,
          const std::function<void(const std::string&)>& note, std::ostream& out) {
  engine::InputState& input = engine.System<engine::InputState>();
  const engine::Vector2 point{event.x, event.y};
  switch (event.kind) {
    case DriveEventKind::Click: {
      // The part after the last slash is used for the note, so "Menu/Panel/Start" is noted as
      // "pressing Start"; text without a slash is used whole. The button lookup still gets the
      // full text.
      const std::size_t slash = event.text.rfind('/');
      const std::string name =
          slash == std::string::npos ? event.text : event.text.substr(slash + 1);
      note(name == scenes::kPickerPlayButton ? std::string("pressing play") : "pressing " + name);
      engine::Button* button = FindButton(engine, event.text);
      if (button) {
        button->OnPointerClick(engine::PointerEventData{});
      } else {
        // A missing button does not stop the replay. The remaining events and frames still run,
        // and the checkpoints and the result decide the outcome.
        out << fmt::format("replay: no button {} to press before frame {}\n", event.text,
                           event.frame);
      }
      break;
    }
    case DriveEventKind::NextLevel:
      out << "next level (+100 coins)\n";
      if (GameController* controller = GameController::Instance()) controller->NextLevel();
      break;
    case DriveEventKind::KeyDown:
      // The meaning of code depends on the event's kind: a key here, a mouse button or a touch's
      // number in the cases below.
      input.PressKey(static_cast<engine::KeyCode>(event.code));
      break;
    case DriveEventKind::KeyUp:
      input.ReleaseKey(static_cast<engine::KeyCode>(event.code));
      break;
    case DriveEventKind::ButtonDown:
      input.PressMouseButton(event.code);
      break;
    case DriveEventKind::ButtonUp:
      input.ReleaseMouseButton(event.code);
      break;
    case DriveEventKind::MouseMove:
      input.MoveMouse(point);
      break;
    case DriveEventKind::Scroll:
      input.ScrollMouse(point);
      break;
    case DriveEventKind::TouchBegin:
      input.BeginTouch(event.code, point);
      break;
    case DriveEventKind::TouchMove:
      input.MoveTouch(event.code, point);
      break;
    case DriveEventKind::TouchEnd:
      input.EndTouch(event.code);
      break;
    case DriveEventKind::TouchCancel:
      input.CancelTouch(event.code);
      break;
    case DriveEventKind::Text:
      input.TypeText(event.text);
      break;
    case DriveEventKind::Resize:
      // The size travels in x and y as floats and is cut to whole pixels here. Replay has already
      // noted the same size for its window, or the next keepWindow would undo this one.
      engine.System<engine::ScreenState>().SetResolution(static_cast<int>(event.x),
                                                         static_cast<int>(event.y), false);
      break;
  }
}

/// The scene and whoever drove in it, as when the drive was recorded.
RecordedDriver* SetUp(const DriveRecord& record, HeadlessSession& session, std::ostream& out) {
  engine::Engine& engine = session.engine();
  // Every scene play registers: a drive may start in any and move on to another.
  scenes::RegisterDayScene(engine);
  scenes::RegisterDriftScene(engine);
  scenes::RegisterGirisScene(engine);
  scenes::RegisterGarageScene(engine);
  scenes::RegisterProfileScene(engine);
  // Tested before LoadScene, so a record naming an unknown scene ends with a message; the null
  // return makes Replay stop with exit code 1.
  if (!engine.HasScene(record.scene)) {
    out << fmt::format("replay: the record's scene \"{}\" is not one of this build\n",
                       record.scene);
    return nullptr;
  }
  if (record.source == DriveSource::Play) {
    // The systems of play and its front end, in their order: the application,
    // rendering, the input, the UI's pointer events and the screen's size.
    engine.System<engine::ApplicationState>().SetPersistentDataPath(
        session.prefs().file().parent_path());
    engine.System<engine::RenderSystem>();
    engine.System<engine::InputState>();
    engine.System<engine::UIEventSystem>();
    // A record without a screen size leaves the resolution alone. Replay uses the same condition
    // to decide whether to hold the window's size.
    if (record.screenWidth > 0 && record.screenHeight > 0) {
      engine.System<engine::ScreenState>().SetResolution(record.screenWidth, record.screenHeight,
                                                         false);
    }
  }
  // The scene must be loaded before the objects below are made, because they are created in the
  // active scene.
  engine.LoadScene(record.scene);
  if (record.source == DriveSource::Play) {
    engine::GameObject& controls = engine.activeScene().CreateGameObject("Player Controls");
    controls.AddComponent<engine::PlayerControls>();
    controls.AddComponent<TruckKeyControls>();
    RecordedDriver& driver = controls.AddComponent<RecordedDriver>(record);
    // Play can move from scene to scene, and the driver must survive those loads to go on driving
    // and to be asked for its checkpoints at the end.
    engine.DontDestroyOnLoad(controls);
    return &driver;
  }
  engine::GameObject& pilot = engine.activeScene().CreateGameObject("Autopilot");
  RecordedDriver& driver = pilot.AddComponent<RecordedDriver>(record);
  // The parking demo's recorder outlives the scene's loads (each level reloads it).
  if (record.scene == scenes::kDriftSceneName) engine.DontDestroyOnLoad(pilot);
  return &driver;
}

/// What the replay prints as it goes: the truck yard's timeline, or the bus scene's.
class ReplayTimeline {
 public:
  /// Made before the session, so the bus timeline hears the store's messages at open.
  ReplayTimeline(const DriveRecord& record, std::ostream& out) : out_(out) {
    // Each scene other than the truck yard gets the bus timeline, so at most one of the two
    // optionals is ever set. For the yard both stay empty until Start.
    if (record.scene != scenes::kDriftSceneName) day_.emplace(out);
  }
  /// The yard's timeline needs the engine and the yard's levels; false when they do not load.
  bool Start(const DriveRecord& record, engine::Engine& engine) {
    if (record.scene != scenes::kDriftSceneName) return true;
    scenes::DriftSceneLoad yard = scenes::LoadBuiltInDriftScene();
    if (!yard.data) {
      for (const std::string& error : yard.errors) out_ << error << '\n';
      return false;
    }
    yard_.emplace(out_, engine, std::move(*yard.data));
    yard_->Poll();  // the parking demo looks for the level before its first frame
    return true;
  }
  // Does nothing while neither timeline is set, so it needs no check by the caller.
  void Poll() {
    if (day_) day_->Poll();
    if (yard_) yard_->Poll();
  }
  void Note(const std::string& line) {
    if (day_) day_->Note(line);
    if (yard_) yard_->Note(line);
  }

 private:
  std::ostream& out_;
  std::optional<Timeline> day_;
  std::optional<ParkingTimeline> yard_;
};

// The plain {} format prints the shortest digits that read back to the same number, so two poses
// that differ even slightly also print differently.
std::string Pose(const DriveCheckpoint& checkpoint) {
  return fmt::format("position ({}, {}, {}), velocity ({}, {}, {})", checkpoint.position[0],
                     checkpoint.position[1], checkpoint.position[2], checkpoint.velocity[0],
                     checkpoint.velocity[1], checkpoint.velocity[2]);
}

// Must run while the session is alive, since it reads the driver inside it, and before Replay
// compares results, since it sets run.partedAt.
void ReportCheckpoints(const DriveRecord& record, const RecordedDriver& driver, ReplayRun& run,
                       std::ostream& out) {
  if (!driver.parted()) {
    out << fmt::format("every checkpoint met ({} checkpoints, one a second)\n",
                       record.checkpoints.size());
    return;
  }
  const DriveCheckpoint& expected = *driver.parted();
  run.partedAt = expected.step;
  out << fmt::format(
      "the replay parts from the record at step {} (after the last met checkpoint, {})\n",
      expected.step,
      driver.lastMet() ? fmt::format("step {}", *driver.lastMet()) : std::string("none"));
  out << "  recorded: " << Pose(expected) << '\n';
  // An empty partedAs means there was no vehicle to compare at that step.
  out << "  replayed: " << (driver.partedAs() ? Pose(*driver.partedAs()) : "no vehicle") << '\n';
}

}  // namespace

// Each early return hands back the ReplayRun as it was made, with exit code 1 and no result.
ReplayRun Replay(const DriveRecord& record, std::ostream& out) {
  ReplayRun run;
  const engine::TemporaryFolder folder("busdrive-replay-");
  if (folder.path().empty()) {
    out << "replay: cannot create a temporary save folder\n";
    return run;
  }
  // Locals are destroyed in reverse order, so the lock is released before the folder object goes.
  const engine::SaveFolderLock lock(folder.path());
  const engine::QuietConsole quiet;
  {
    // The inner block ends the session and the timeline before the closing result lines are
    // printed.
    ReplayTimeline timeline(record, out);
    HeadlessSession session(folder.path());
    // The seed and the entries must be in place before SetUp loads the scene; a scene that draws a
    // random number or reads a preference while loading would otherwise start differently.
    engine::Random::InitState(record.seed);
    StoreEntries(session.prefs(), record);
    RecordedDriver* driver = SetUp(record, session, out);
    if (!driver) return run;
    engine::Engine& engine = session.engine();
    if (!timeline.Start(record, engine)) return run;
    const auto note = [&timeline](const std::string& line) { timeline.Note(line); };
    // The window kept its size whatever screen mode the game asked for (see
    // FrontEnd): so does the replay, at the size the record's window had.
    const bool windowed =
        record.source == DriveSource::Play && record.screenWidth > 0 && record.screenHeight > 0;
    // Not constant: a Resize event replaces it, and keepWindow holds it by reference and so sees
    // the new size.
    engine::Vector2 window{static_cast<float>(record.screenWidth),
                           static_cast<float>(record.screenHeight)};
    // Sets the resolution only when it differs. If the record's window was 1280 by 720 and the
    // game asks for 1920 by 1080, the next call puts 1280 by 720 back.
    const auto keepWindow = [&engine, &window, windowed] {
      auto& screen = engine.System<engine::ScreenState>();
      if (!windowed || (screen.width() == static_cast<int>(window.x) &&
                        screen.height() == static_cast<int>(window.y))) {
        return;
      }
      screen.SetResolution(static_cast<int>(window.x), static_cast<int>(window.y), false);
    };
    // Index of the first event not yet fed. Events must be in rising frame order: with events at
    // frames 0, 0 and 4, frame 0 feeds two, frames 1 to 3 feed none and frame 4 feeds the third.
    std::size_t next = 0;
    for (std::size_t frame = 0; frame < record.frameSeconds.size(); ++frame) {
      if (next < record.events.size() && record.events[next].frame == frame) {
        while (next < record.events.size() && record.events[next].frame == frame) {
          const DriveEvent& event = record.events[next++];
          if (event.kind == DriveEventKind::Resize) window = {event.x, event.y};
          Feed(event, engine, note, out);
        }
        timeline.Poll();  // what the events did at once, as the demo reports it
      }
      keepWindow();
      // Uses the recorded length rather than a measured one, so the replay does not depend on this
      // machine's speed. The size is checked on both sides because events and the tick itself can
      // each change it.
      engine.Tick(record.frameSeconds[frame]);
      keepWindow();
      timeline.Poll();
    }
    // Taken before Quit, while the scene that was driven is still there.
    run.result = CurrentResult();
    ReportCheckpoints(record, *driver, run, out);
    session.Quit();
    timeline.Poll();
  }
  out << "recorded result: " << DescribeResult(record.result) << '\n';
  out << "replayed result: " << DescribeResult(*run.result) << '\n';
  // Both parts are needed: a replay can miss a checkpoint at step 300 and still reach the recorded
  // result. That case gets the "drove otherwise" message and exit code 1.
  const bool same = *run.result == record.result && !run.partedAt;
  if (same) {
    out << "the replay ended as recorded\n";
  } else {
    out << (*run.result == record.result ? "the replay drove otherwise than recorded\n"
                                         : "the replay did not end as recorded\n");
  }
  run.exitCode = same ? 0 : 1;
  return run;
}

int RunReplay(const std::filesystem::path& file, std::ostream& out) {
  auto read = ReadDriveRecord(file);
  // The reading holds either a fault's text or the record, so after this return the record can be
  // taken out.
  if (const auto* fault = std::get_if<std::string>(&read)) {
    out << "replay: " << *fault << '\n';
    return 1;
  }
  const DriveRecord& record = std::get<DriveRecord>(read);
  out << fmt::format("busdrive replay: {}: {}\n", file.string(), Describe(record));
  return Replay(record, out).exitCode;
}

}  // namespace busdrive

void RegisterReplayCommand(CLI::App& app, int& exitCode, std::ostream& out) {
  CLI::App* replay = app.add_subcommand(
      "replay", "Replay a drive record headless and check that it ends as recorded");
  // Shared with the callback because parsing happens after this function has returned; a local
  // string would be gone by then.
  const auto file = std::make_shared<std::string>();
  replay->add_option("FILE", *file, "The drive record (from demo --record or play --record)")
      ->type_name("FILE")
      ->required();
  replay->callback([file, &exitCode, &out] { exitCode = busdrive::RunReplay(*file, out); });
}
