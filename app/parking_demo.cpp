#include "app/parking_demo.hpp"

#include <fmt/format.h>

#include <array>
#include <filesystem>

#include "app/demo_support.hpp"
#include "app/exit_codes.hpp"
#include "app/headless_session.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "game/parking_checkpoints.hpp"
#include "game/parking_manager.hpp"
#include "game/parking_trailer.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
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

Vector2 Ahead(float heading, float metres) {
  const float radians = glm::radians(heading);
  return Vector2{std::sin(radians), std::cos(radians)} * metres;
}

Vector2 Right(float heading, float metres) {
  const float radians = glm::radians(heading);
  return Vector2{std::cos(radians), -std::sin(radians)} * metres;
}

/// What the timeline has seen of one level.
struct Seen {
  std::array<bool, 6> volumes{};
  bool parked = false;
  bool hitched = false;
  int checkpoint = 0;
  int collisions = 0;
  std::string countDown;
};

constexpr std::array<const char*, 6> kVolumeNames{"front left corner",
                                                  "front right corner",
                                                  "back left corner",
                                                  "back right corner",
                                                  "front",
                                                  "back"};

class LevelTimeline {
 public:
  LevelTimeline(std::ostream& out, engine::Engine& engine) : out_(out), engine_(engine) {
    start_ = engine.clock().time;
  }

  void Note(const std::string& line) {
    out_ << fmt::format("  [{:6.2f} s] {}\n", engine_.clock().time - start_, line);
  }

  /// Prints what changed since the last frame.
  void Poll(const ParkingManager& manager, const CheckpointManager* chain, const Trailer* trailer) {
    if (trailer && trailer->isActive && !seen_.hitched) {
      seen_.hitched = true;
      Note("trailer hitched");
    }
    if (chain && chain->currentCheckpoint != seen_.checkpoint) {
      seen_.checkpoint = chain->currentCheckpoint;
      const int last = static_cast<int>(chain->checkpoints.size()) - 1;
      Note(seen_.checkpoint <= last
               ? fmt::format("checkpoint {} of {} shown", seen_.checkpoint, last)
               : std::string("past the last checkpoint"));
    }
    const std::array<bool, 6> flags{manager.t0, manager.t1,     manager.t2,
                                    manager.t3, manager.tFront, manager.tBack};
    for (std::size_t i = 0; i < flags.size(); ++i) {
      if (flags[i] == seen_.volumes[i]) continue;
      seen_.volumes[i] = flags[i];
      Note(fmt::format("{} volume {}", kVolumeNames[i], flags[i] ? "holds" : "clear"));
    }
    if (manager.Parked() != seen_.parked) {
      seen_.parked = manager.Parked();
      Note(seen_.parked ? "parked: the count-down starts" : "out of the bay: the count-down stops");
      seen_.countDown.clear();
    }
    if (seen_.parked) {
      const engine::Text* text = manager.CountDownText.get();
      if (text && text->text() != seen_.countDown) {
        seen_.countDown = text->text();
        Note("count-down " + seen_.countDown);
      }
    }
    if (manager.CollisionCount != seen_.collisions) {
      seen_.collisions = manager.CollisionCount;
      Note(fmt::format("collision {}", seen_.collisions));
    }
  }

  [[nodiscard]] int collisions() const { return seen_.collisions; }

 private:
  std::ostream& out_;
  engine::Engine& engine_;
  double start_ = 0.0;
  Seen seen_;
};

std::string TextOf(const engine::Ref<engine::Text>& text) {
  const engine::Text* live = text.get();
  return live ? live->text() : std::string();
}

/// How a level ended.
enum class Outcome { Finished, FailedByTime, FailedByCollisions, TimedOut, NotPlayable };

/// Plays the level the loaded scene shows, from its first frame to its result.
Outcome PlayLevel(HeadlessSession& session, const scenes::DriftSceneData& data,
                  const scenes::VehicleCatalogue& catalogue, std::ostream& out) {
  engine::Engine& engine = session.engine();
  engine::GameObject* root = engine::GameObject::FindWithTag("Manager");
  VehicleController2017* truck = engine::FindObjectOfType<VehicleController2017>();
  ParkingManager* found = root ? root->GetComponent<ParkingManager>() : nullptr;
  if (!found || !truck) {
    out << "the scene shows no parking level with a truck; nothing to play\n";
    return Outcome::NotPlayable;
  }
  const engine::Ref<ParkingManager> manager(found);
  const engine::Ref<CheckpointManager> chain(root->GetComponent<CheckpointManager>());
  const engine::Ref<Trailer> trailer(engine::FindObjectOfType<Trailer>());
  const int index = PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelID));
  const scenes::DriftLevelData& level = data.levels[static_cast<std::size_t>(
      std::clamp(index, 0, static_cast<int>(data.levels.size()) - 1))];
  const int truckIndex = std::clamp(PlayerPrefs::GetInt(std::string(PrefKeys::TruckID)), 0,
                                    static_cast<int>(catalogue.vehicles.size()) - 1);
  const scenes::TruckData& truckData =
      catalogue.vehicles[static_cast<std::size_t>(truckIndex)].truck;

  LevelTimeline timeline(out, engine);
  std::string shown = fmt::format("level {} \"{}\" shown", index + 1, level.name);
  if (level.trailer) shown += ", a trailer to hitch";
  if (level.cameraZone) shown += ", a camera zone";
  if (level.timeLimit) {
    shown += fmt::format(", clock {}:{:02}", level.timeLimit->minutes, level.timeLimit->seconds);
  }
  timeline.Note(shown);

  const ParkingRoute route = RouteThrough(level, truckData, catalogue.trailer);
  auto& pilot = engine.activeScene().CreateGameObject("Autopilot").AddComponent<TruckAutopilot>();
  pilot.truck = *truck;
  pilot.Drive(route.points, route.pose);

  const float budget = level.timeLimit ? level.timeLimit->minutes * 60.0f +
                                             level.timeLimit->seconds + kClockMarginSeconds
                                       : kLevelSeconds;
  const bool over = session.RunUntil(
      [&] {
        const ParkingManager* live = manager.get();
        if (!live) return true;
        timeline.Poll(*live, chain.get(), trailer.get());
        return live->FinisheD || live->failed();
      },
      budget);
  const ParkingManager* live = manager.get();
  if (!live) {
    timeline.Note(fmt::format("failed: {} collisions", timeline.collisions() + 1));
    return Outcome::FailedByCollisions;
  }
  if (!over) {
    timeline.Note(fmt::format("not over within {:.0f} s; giving up", budget));
    return Outcome::TimedOut;
  }
  if (live->failed()) {
    timeline.Note("failed: the clock ran out");
    return Outcome::FailedByTime;
  }
  const int stars = PlayerPrefs::GetInt(PrefKeys::Star(index));
  timeline.Note(fmt::format("finished with {} collision{}: {} star{}, {}, {}, {}",
                            live->CollisionCount, live->CollisionCount == 1 ? "" : "s", stars,
                            stars == 1 ? "" : "s", TextOf(live->FinishScoreText),
                            TextOf(live->bestTime), TextOf(live->currentTime)));
  return Outcome::Finished;
}

/// Presses the finish panel's "Next Level" button; false when there is none.
bool PressNextLevel(std::ostream& out) {
  engine::GameObject* panel = engine::GameObject::Find(scenes::kFinishMenuName);
  engine::Transform* found = panel ? panel->transform().Find("Next Level Button") : nullptr;
  auto* next = found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
  if (!next) {
    out << "the finish panel has no \"Next Level\" button; stopping\n";
    return false;
  }
  out << "pressing \"Next Level\"\n";
  next->OnPointerClick(engine::PointerEventData{});
  return true;
}

bool PlayLevels(HeadlessSession& session, const ParkingDemoOptions& options,
                const scenes::DriftSceneData& data, const scenes::VehicleCatalogue& catalogue,
                std::ostream& out) {
  engine::Engine& engine = session.engine();
  scenes::RegisterDriftScene(engine);
  engine.LoadScene(scenes::kDriftSceneName);
  for (int played = 0; played < options.levels; ++played) {
    // The level loader shows the level at the scene's first start (a first
    // entry of the scene reloads it once before that).
    session.RunUntil([] { return engine::GameObject::FindWithTag("Manager") != nullptr; },
                     kSceneStartSeconds);
    if (PlayLevel(session, data, catalogue, out) != Outcome::Finished) return false;
    if (played + 1 == options.levels) break;
    if (!PressNextLevel(out)) return false;
    engine.Tick(HeadlessSession::kFrameSeconds);  // the scene loads again at the frame's end
  }
  return true;
}

}  // namespace

ParkingRoute RouteThrough(const scenes::DriftLevelData& level, const scenes::TruckData& truck,
                          const scenes::TrailerData& trailer) {
  ParkingRoute route;
  const float truckFront = truck.bodyCenter.z + truck.bodySize.z * 0.5f;
  const float truckRear = truck.bodyCenter.z - truck.bodySize.z * 0.5f;
  if (level.trailer) {
    const float trailerFront = trailer.bodyCenter.z + trailer.bodySize.z * 0.5f;
    const float along = trailerFront + kHitchGap - truckRear;
    route.points.push_back({level.trailer->position + Ahead(level.trailer->heading, along), true});
  }
  for (std::size_t i = 1; i < level.checkpoints.size(); ++i) {
    route.points.push_back({level.checkpoints[i].position, level.checkpoints[i].reverse});
  }
  const scenes::GroundPose& bay = level.bay.pose;
  const engine::Vector2 front =
      level.bay.volumes.front ? level.bay.volumes.front->center : engine::Vector2{0.0f};
  route.pose.heading = bay.heading;
  route.pose.position =
      bay.position + Right(bay.heading, front.x) + Ahead(bay.heading, front.y - truckFront);
  return route;
}

std::optional<std::string> ParkingDemoProblem(const ParkingDemoOptions& options, int levelCount) {
  if (options.level < 1 || options.level > levelCount) {
    return fmt::format("--level: {} is not a parking level of {}, which has levels 1 to {}",
                       options.level, scenes::kDriftSceneName, levelCount);
  }
  if (options.levels < 1) return fmt::format("--levels: {} is not at least 1", options.levels);
  if (options.level + options.levels - 1 > levelCount) {
    return fmt::format("--levels: {} levels from level {} go beyond the {} levels of {}",
                       options.levels, options.level, levelCount, scenes::kDriftSceneName);
  }
  return std::nullopt;
}

DemoRun PlayParkingDemo(const ParkingDemoOptions& options, std::ostream& out) {
  const scenes::DriftSceneLoad yard = scenes::LoadBuiltInDriftScene();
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
  const auto before = Snapshot(folder);
  DemoRun run;
  bool finished = false;
  {
    const engine::QuietConsole quiet;
    HeadlessSession session(folder);
    if (const auto& error = session.prefs().openError()) {
      out << "demo: not starting: " << *error << '\n';
      return {};
    }
    const std::string unlocked(PrefKeys::TruckLevelNum);
    if (!PlayerPrefs::HasKey(unlocked)) PlayerPrefs::SetInt(unlocked, 1);  // the menu's first run
    PlayerPrefs::SetInt(std::string(PrefKeys::TruckLevelID), options.level - 1);
    finished = PlayLevels(session, options, *yard.data, *vehicles.data, out);
    session.Quit();
    if (!session.prefs().lastSave()) run.saveError = session.prefs().lastSave().message();
    run.frames = session.engine().clock().frameCount;
    run.gameSeconds = session.engine().clock().unscaledTime;
  }
  PrintChanges(before, Snapshot(folder), out);
  out << (finished ? "every level played was finished\n" : "not every level was finished\n");
  run.exitCode = finished ? 0 : 1;
  if (!run.saveError.empty()) {
    out << "the game was not saved: " << run.saveError << '\n';
    run.exitCode = 1;
  }
  return run;
}

}  // namespace busdrive
