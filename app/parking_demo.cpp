/*
 * Plays parking levels without a window and reports how they went. PlayParkingDemo checks the
 * options, claims the save folder, stores the starting level and hands over to PlayLevels, which
 * loads the scene and then repeats three steps: wait for a level to show, drive it, press the
 * finish panel's button. The stored level index links the parts, as ShownLevel reads it back to
 * pick the data for both the route and the time budget. Levels begin and end by what the timeline
 * sees, so it has to be polled while frames run.
 */
#include "app/parking_demo.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "app/demo_support.hpp"
#include "app/drive_record.hpp"
#include "app/exit_codes.hpp"
#include "app/headless_session.hpp"
#include "app/parking_timeline.hpp"
#include "app/record_driving.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_hud.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/vehicle_catalogue.hpp"

namespace busdrive {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;
using engine::PlayerPrefs;
using engine::Vector2;

// A level without a clock gets this long before the demo gives up on it;
// one with a clock gets its time and this margin.
constexpr float kLevelSeconds = 240.0f;
constexpr float kClockMarginSeconds = 10.0f;
// Where the truck's rear stops in front of the trailer, so the hitch volumes meet.
constexpr float kHitchGap = 0.8f;
constexpr float kSceneStartSeconds = 1.0f;

// Headings are degrees, clockwise from the second axis: 0 gives (0, metres) and 90 gives (metres,
// 0).
Vector2 Ahead(float heading, float metres) {
  const float radians = glm::radians(heading);
  return Vector2{std::sin(radians), std::cos(radians)} * metres;
}

// A quarter turn clockwise from Ahead: heading 0 gives (metres, 0), 90 gives (0, -metres), and
// negative metres go left.
Vector2 Right(float heading, float metres) {
  const float radians = glm::radians(heading);
  return Vector2{std::cos(radians), -std::sin(radians)} * metres;
}

using Outcome = ParkingTimeline::Outcome;

// Needs at least one level, since with none the upper bound would be -1, below the lower one;
// DriveShownLevel checks for that before calling. An index past the end picks the last level: with
// 10 levels, 12 gives index 9. The result refers into data.
const scenes::DriftLevelData& ShownLevel(const scenes::DriftSceneData& data) {
  const int index = PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelID));
  return data.levels[static_cast<std::size_t>(
      std::clamp(index, 0, static_cast<int>(data.levels.size()) - 1))];
}

/// Drives the level the timeline has just shown, from its first frame to its
/// result; true when it was finished.
bool PlayLevel(HeadlessSession& session, ParkingTimeline& timeline,
               const scenes::DriftSceneData& data, const scenes::VehicleCatalogue& catalogue,
               std::ostream& out) {
  // Has to succeed before ShownLevel is called below, as its null return also covers a yard
  // without levels.
  if (!DriveShownLevel(session.engine(), data, catalogue)) {
    out << "the scene shows no parking level with a truck; nothing to play\n";
    return false;
  }
  const scenes::DriftLevelData& level = ShownLevel(data);
  // A clock of 2:30 gives 2 * 60 + 30 + 10 = 160 s. The margin lets the game's own clock run out
  // first, so the level ends as failed and not as given up.
  const float budget = level.timeLimit ? level.timeLimit->minutes * 60.0f +
                                             level.timeLimit->seconds + kClockMarginSeconds
                                       : kLevelSeconds;
  const bool over = session.RunUntil(
      [&] {
        // The outcome changes only inside Poll, so the condition polls before it looks.
        timeline.Poll();
        return timeline.outcome() != Outcome::Playing;
      },
      budget);
  if (!over) {
    timeline.Note(fmt::format("not over within {:.0f} s; giving up", budget));
  }
  return timeline.outcome() == Outcome::Finished;
}

/// Presses the finish panel's "Next Level" button, noting it in the record;
/// false when there is none.
bool PressNextLevel(HeadlessSession& session, ParkingTimeline& timeline, DriveRecord* record,
                    std::ostream& out) {
  engine::GameObject* panel = engine::GameObject::Find(scenes::kFinishMenuName);
  engine::Transform* found = panel ? panel->transform().Find("Next Level Button") : nullptr;
  auto* next = found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
  if (!next) {
    out << "the finish panel has no \"Next Level\" button; stopping\n";
    return false;
  }
  // As the replay tells a recorded click.
  timeline.Note("pressing " + next->gameObject().name());
  if (record) {
    DriveEvent event;
    event.frame = static_cast<std::uint32_t>(session.engine().clock().frameCount);
    event.kind = DriveEventKind::Click;
    event.text = PathOf(*next);
    record->events.push_back(std::move(event));
  }
  next->OnPointerClick(engine::PointerEventData{});
  return true;
}

// Plays options.levels levels in a row and stops at the first that is not finished. One timeline
// serves the whole run, so its count of levels shown goes on across scene loads and tells a new
// level from the one just played.
bool PlayLevels(HeadlessSession& session, const ParkingDemoOptions& options,
                const scenes::DriftSceneData& data, const scenes::VehicleCatalogue& catalogue,
                DriveRecord* record, std::ostream& out) {
  engine::Engine& engine = session.engine();
  scenes::RegisterDriftScene(engine, {options.yard, scenes::LoadBuiltInVehicleCatalogue});
  engine.LoadScene(scenes::kDriftSceneName);
  if (record) {
    // Kept across the scene's loads (each level reloads it), unlike the autopilot.
    engine::GameObject& recorder = engine.activeScene().CreateGameObject("Drive Recorder");
    recorder.AddComponent<DriveRecorder>(*record);
    engine.DontDestroyOnLoad(recorder);
  }
  ParkingTimeline timeline(out, engine, data);
  for (int played = 0; played < options.levels; ++played) {
    // The level loader shows the level at the scene's first start (a first
    // entry of the scene reloads it once before that).
    session.RunUntil(
        [&] {
          timeline.Poll();
          return timeline.levelsShown() > played;
        },
        kSceneStartSeconds);
    // Judged by the count, so running out of time and a scene without a level end alike. At played
    // = 1 the second level must have been shown.
    if (timeline.levelsShown() <= played) {
      out << "the scene shows no parking level; nothing to play\n";
      return false;
    }
    if (!PlayLevel(session, timeline, data, catalogue, out)) return false;
    if (played + 1 == options.levels) break;
    if (!PressNextLevel(session, timeline, record, out)) return false;
  }
  return true;
}

/// The record's start: what is played, the seed and the save's entries as the scene loads.
DriveRecord StartRecord(const ParkingDemoOptions& options, HeadlessSession& session) {
  // Must run after the level index is stored and before the scene loads, or the copied entries
  // would not be the ones the scene starts from.
  DriveRecord record;
  record.source = DriveSource::Demo;
  record.scene = scenes::kDriftSceneName;
  record.level = options.level;
  record.levels = options.levels;
  record.vehicle = PlayerPrefs::GetInt(std::string(PrefKeys::TruckID));
  // The same fallback as in PlayParkingDemo, so the record names the seed the run really used.
  record.seed = options.seed.value_or(kDefaultDriveSeed);
  for (const auto& [key, value] : session.prefs().Entries()) {
    record.entries.push_back({key, value});
  }
  return record;
}

}  // namespace

TruckAutopilot* DriveShownLevel(engine::Engine& engine, const scenes::DriftSceneData& data,
                                const scenes::VehicleCatalogue& catalogue) {
  VehicleController2017* truck = engine::FindObjectOfType<VehicleController2017>();
  // An empty catalogue would leave the clamp below without a valid range, and an empty yard would
  // do the same in ShownLevel.
  if (!truck || data.levels.empty() || catalogue.vehicles.empty()) return nullptr;
  const int truckIndex = std::clamp(PlayerPrefs::GetInt(std::string(PrefKeys::TruckID)), 0,
                                    static_cast<int>(catalogue.vehicles.size()) - 1);
  const scenes::TruckData& truckData =
      catalogue.vehicles[static_cast<std::size_t>(truckIndex)].truck;
  const ParkingRoute route = RouteThrough(ShownLevel(data), truckData, catalogue.trailer);
  auto& pilot = engine.activeScene().CreateGameObject("Autopilot").AddComponent<TruckAutopilot>();
  pilot.truck = *truck;
  pilot.Drive(route.points, route.pose);
  return &pilot;
}

ParkingRoute RouteThrough(const scenes::DriftLevelData& level, const scenes::TruckData& truck,
                          const scenes::TrailerData& trailer) {
  ParkingRoute route;
  const float truckFront = truck.bodyCenter.z + truck.bodySize.z * 0.5f;
  const float truckRear = truck.bodyCenter.z - truck.bodySize.z * 0.5f;
  if (level.trailer) {
    const float trailerFront = trailer.bodyCenter.z + trailer.bodySize.z * 0.5f;
    // Distance from the trailer's origin to the truck's. With the trailer's front at 4 and the
    // truck's rear at -3 it is 4 + 0.8 + 3 = 7.8, which puts the rear at 4.8, 0.8 m before the
    // trailer.
    const float along = trailerFront + kHitchGap - truckRear;
    route.points.push_back({level.trailer->position + Ahead(level.trailer->heading, along), true});
  }
  // Entry 0 is left out, so four entries give three points, and one or none gives none.
  for (std::size_t i = 1; i < level.checkpoints.size(); ++i) {
    route.points.push_back({level.checkpoints[i].position, level.checkpoints[i].reverse});
  }
  const scenes::GroundPose& bay = level.bay.pose;
  // The volume's centre is relative to the bay, x to its right and y ahead. Without a front volume
  // the truck's front goes onto the bay's own position.
  const engine::Vector2 front =
      level.bay.volumes.front ? level.bay.volumes.front->center : engine::Vector2{0.0f};
  route.pose.heading = bay.heading;
  // The pose is the truck's origin, so the distance to its front is taken off: a centre 5 m ahead
  // and a front 3 m ahead of the origin put the origin 2 m ahead of the bay.
  route.pose.position =
      bay.position + Right(bay.heading, front.x) + Ahead(bay.heading, front.y - truckFront);
  return route;
}

std::optional<std::string> ParkingDemoProblem(const ParkingDemoOptions& options, int levelCount) {
  // Checked first, as the count of levels left further down relies on it: of 10 levels, starting
  // at 8 leaves 10 - 8 + 1 = 3.
  if (options.level < 1 || options.level > levelCount) {
    return fmt::format("--level: {} is not a parking level of {}, which has levels 1 to {}",
                       options.level, scenes::kDriftSceneName, levelCount);
  }
  if (options.levels < 1) return fmt::format("--levels: {} is not at least 1", options.levels);
  // Counted from the levels left, as level + levels overflows at the largest count.
  if (options.levels > levelCount - options.level + 1) {
    return fmt::format("--levels: {} levels from level {} go beyond the {} levels of {}",
                       options.levels, options.level, levelCount, scenes::kDriftSceneName);
  }
  return std::nullopt;
}

DemoRun PlayParkingDemo(const ParkingDemoOptions& options, std::ostream& out) {
  const scenes::DriftSceneLoad yard = options.yard();
  const scenes::VehicleCatalogueLoad vehicles = scenes::LoadBuiltInVehicleCatalogue();
  if (!yard.data || !vehicles.data) {
    for (const auto* errors : {&yard.errors, &vehicles.errors}) {
      for (const std::string& error : *errors) out << error << '\n';
    }
    return {};
  }
  const int count = static_cast<int>(yard.data->levels.size());
  if (const auto problem = ParkingDemoProblem(options, count)) {
    out << "demo: " << *problem << '\n';
    DemoRun refused;
    refused.exitCode = kExitUsage;
    return refused;
  }
  // Held while the demo plays: a second copy of the game on the folder is refused.
  const DemoFolder demoFolder(options.saveDir, "busdrive-parking-");
  if (!demoFolder.held()) {
    out << "demo: " << demoFolder.error() << '\n';
    return {};
  }
  const std::filesystem::path& folder = demoFolder.path();
  out << fmt::format("busdrive demo --parking: {}, level {} of {}, {} level{} in a row; {}\n",
                     scenes::kDriftSceneName, options.level, count, options.levels,
                     options.levels == 1 ? "" : "s",
                     options.saveDir ? "save folder " + folder.string()
                                     : std::string("a fresh save in a temporary folder"));
  // Taken before the session opens the save, so the comparison at the end covers the run's writes.
  const auto before = Snapshot(folder);
  DemoRun run;
  bool finished = false;
  bool recorded = true;
  std::optional<DriveRecord> record;
  {
    // Declared before the session and so destroyed after it, which keeps this in force while the
    // session is torn down. The block ends both before the folder is compared.
    const engine::QuietConsole quiet;
    HeadlessSession session(folder);
    if (const auto& error = session.prefs().openError()) {
      out << "demo: not starting: " << *error << '\n';
      return {};
    }
    // A record replays from a known seed.
    if (options.seed || options.record) {
      engine::Random::InitState(options.seed.value_or(kDefaultDriveSeed));
    }
    const std::string unlocked(PrefKeys::TruckLevelNum);
    if (!PlayerPrefs::HasKey(unlocked)) PlayerPrefs::SetInt(unlocked, 1);  // the menu's first run
    // Level 3 is stored as 2, and has to be in place before PlayLevels loads the scene.
    PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelID), options.level - 1);
    if (options.record) record = StartRecord(options, session);
    finished =
        PlayLevels(session, options, *yard.data, *vehicles.data, record ? &*record : nullptr, out);
    if (record) {
      // Read before Quit, while the scene's objects are still there.
      record->result = CurrentResult();
      record->frameSeconds.assign(session.engine().clock().frameCount,
                                  HeadlessSession::kFrameSeconds);
    }
    session.Quit();
    // Asked after Quit, so a save made on the way out counts. Copied out because the session ends
    // with this block.
    if (!session.prefs().lastSave()) run.saveError = session.prefs().lastSave().message();
    run.frames = session.engine().clock().frameCount;
    run.gameSeconds = session.engine().clock().unscaledTime;
  }
  if (record) {
    if (const auto error = WriteDriveRecord(*options.record, *record)) {
      out << "demo: " << *error << '\n';
      recorded = false;
    } else {
      out << fmt::format("recorded the drive in {} ({} frames, {} steps, result: {})\n",
                         *options.record, record->frameSeconds.size(), record->samples.size(),
                         DescribeResult(record->result));
    }
  }
  PrintChanges(before, Snapshot(folder), out);
  out << (finished ? "every level played was finished\n" : "not every level was finished\n");
  run.exitCode = finished && recorded ? 0 : 1;
  if (!run.saveError.empty()) {
    out << "the game was not saved: " << run.saveError << '\n';
    run.exitCode = 1;
  }
  return run;
}

}  // namespace busdrive
