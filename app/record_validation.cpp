/*
 * Checks that the levels can be won by letting the autopilot drive them and noting stars and time
 * left. Bus levels are driven in headless sessions through Load and PlayToResult, first at the
 * demo's pace and, when that does not win, at a brisker one. Parking levels go through the parking
 * demo, and their results are read back from the save it wrote. PrintProofs turns the collected
 * proofs into a table and a verdict.
 */
#include "app/record_validation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "app/autopilot.hpp"
#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "app/parking_demo.hpp"
#include "app/record_driving.hpp"
#include "game/game_controller.hpp"
#include "platform/app/temporary_folder.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "save/player_prefs_util.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_scene_data.hpp"

namespace busdrive {
namespace {

using Korvane::Game::GameController;
using Korvane::Game::GameMode;
using Korvane::Game::GameState;
using Korvane::Utils::PlayerPrefsUtil;

// Beyond a level's time limit: the count-downs and the engine's start.
constexpr float kMarginSeconds = 30.0f;
// The result screen's stars show a moment after the state changes.
constexpr float kSettleSeconds = 0.1f;

/// The demo's own driving first; a level it does not win is driven again at a
/// brisker pace that a player could keep too: faster on the straights and
/// through corners, braking harder.
AutopilotSettings Brisk() {
  // Settings not named here keep the demo's values.
  AutopilotSettings settings;
  settings.cruiseSpeed = 14.0f;
  settings.cornerSpeed = 7.0f;
  settings.stopDeceleration = 2.5f;
  settings.cornerDeceleration = 4.0f;
  return settings;
}

// Finishing counts first, then stars, then the time left in seconds: with equal stars, 1:05 (65)
// beats 0:50 (50). Equal proofs give false, so the caller keeps the one it already had.
bool Better(const LevelProof& a, const LevelProof& b) {
  if (a.finished != b.finished) return a.finished;
  if (a.stars != b.stars) return a.stars > b.stars;
  return a.minutes * 60.0f + a.seconds > b.minutes * 60.0f + b.seconds;
}

/// Loads the scene after storing `mode` and the active level; the controller, or nullptr.
GameController* Load(HeadlessSession& session, const scenes::DaySceneData& data,
                     const scenes::DaySceneSource& source, const AutopilotSettings& pace,
                     GameMode mode, int active) {
  // Stored before the scene loads, because the controller picks its mode and level from these
  // values when it starts.
  PlayerPrefsUtil::SetGameMode(mode);
  PlayerPrefsUtil::SetActiveLevel(active);
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelID), active);
  scenes::RegisterDayScene(session.engine(), source);
  session.engine().LoadScene(scenes::kDaySceneName);
  GameController* controller = GameController::Instance();
  if (!controller) return nullptr;
  // Made after LoadScene so that it belongs to the new scene, and before the first frame so that
  // it drives from the start.
  engine::GameObject& pilot = session.engine().activeScene().CreateGameObject("Autopilot");
  pilot.AddComponent<Autopilot>(data.town, pace);
  // The first frame starts the controller: a level loads, or the free drive begins.
  session.RunUntil([] { return false; }, HeadlessSession::kFrameSeconds);
  // Looked up again, since a whole frame has run since the pointer above was taken.
  return GameController::Instance();
}

// Runs until the level is finished or failed, the controller is gone, or the time is up. A level
// of 2:30 gets 150 + 30 = 180 seconds, and one that runs out of them counts as not finished.
LevelProof PlayToResult(HeadlessSession& session, GameController& controller, std::string name) {
  const auto* level = controller.selectedLevel.get();
  const float budget = (level ? level->minutes * 60.0f + level->seconds : 0.0f) + kMarginSeconds;
  session.RunUntil(
      [] {
        const GameController* now = GameController::Instance();
        return !now || now->State() == GameState::Finished || now->State() == GameState::Failed;
      },
      budget);
  // The condition never holds, so the whole settling time is played before the stars are read.
  session.RunUntil([] { return false; }, kSettleSeconds);
  const DriveResult result = CurrentResult();
  LevelProof proof;
  proof.level = std::move(name);
  proof.finished = result.state == static_cast<std::uint8_t>(GameState::Finished);
  proof.stars = result.stars;
  proof.minutes = result.minutes;
  proof.seconds = result.seconds;
  return proof;
}

LevelProof Numbered(const scenes::DaySceneData& data, const scenes::DaySceneSource& source,
                    const AutopilotSettings& pace, int index) {
  // Each drive has a session of its own, so nothing from an earlier level or pace carries over in
  // the scene.
  HeadlessSession session;
  const std::string name = fmt::format("level {}", index + 1);
  GameController* controller = Load(session, data, source, pace, GameMode::Levels, index);
  if (!controller) return {name};
  return PlayToResult(session, *controller, name);
}

/// The endless levels the scene's stop groups hold, as (group, level) indices.
std::vector<std::pair<std::size_t, std::size_t>> EndlessLevels(
    const scenes::DaySceneData& data, const scenes::DaySceneSource& source) {
  // This session only lists the levels and ends with the function. Indices are returned instead of
  // pointers because Endless loads the scene again and has to find the level there.
  HeadlessSession session;
  const int last = static_cast<int>(data.levels.size()) - 1;
  std::vector<std::pair<std::size_t, std::size_t>> found;
  if (GameController* controller =
          Load(session, data, source, AutopilotSettings{}, GameMode::Infinite, last)) {
    for (std::size_t group = 0; group < controller->stopContainers.size(); ++group) {
      const auto& levels = controller->stopContainers[group].infiniteLevels;
      // Empty slots are listed too; Endless answers those with an unfinished proof under a made-up
      // name.
      for (std::size_t level = 0; level < levels.size(); ++level) found.emplace_back(group, level);
    }
  }
  return found;
}

LevelProof Endless(const scenes::DaySceneData& data, const scenes::DaySceneSource& source,
                   const AutopilotSettings& pace, std::size_t group, std::size_t index) {
  HeadlessSession session;
  const int last = static_cast<int>(data.levels.size()) - 1;
  GameController* controller = Load(session, data, source, pace, GameMode::Infinite, last);
  const std::string unnamed =
      fmt::format("endless level {} of stop group {}", index + 1, group + 1);
  // The indices come from another load of the scene, so they are checked again before use.
  if (!controller || group >= controller->stopContainers.size()) return {unnamed};
  const auto& levels = controller->stopContainers[group].infiniteLevels;
  if (index >= levels.size() || !levels[index]) return {unnamed};
  // What the level picker's play button does for the level it offers.
  controller->selectedLevel = levels[index];
  // Needs selectedLevel to be set first; PlayToResult also takes its time limit from that level.
  controller->PlayInifiniteLevel();
  return PlayToResult(session, *controller, levels[index]->gameObject().name());
}

}  // namespace

std::vector<LevelProof> DriveEveryLevel(const scenes::DaySceneData& data,
                                        const scenes::DaySceneSource& source) {
  const engine::QuietConsole quiet;
  // The better of the demo's pace and the brisk one.
  const auto best = [](const std::function<LevelProof(const AutopilotSettings&)>& play) {
    LevelProof proof = play(AutopilotSettings{});
    // A win at the demo's pace is final, so the second drive is made only for levels that need it.
    if (proof.won()) return proof;
    LevelProof brisk = play(Brisk());
    brisk.brisk = true;
    // On a tie the demo's proof stays, and with it the pace shown in the table.
    return Better(brisk, proof) ? brisk : proof;
  };
  std::vector<LevelProof> proofs;
  for (std::size_t i = 0; i < data.levels.size(); ++i) {
    proofs.push_back(best([&](const AutopilotSettings& pace) {
      return Numbered(data, source, pace, static_cast<int>(i));
    }));
  }
  // EndlessLevels starts from the last numbered level, whose index would be -1 here.
  if (data.levels.empty()) return proofs;
  for (const auto& [group, level] : EndlessLevels(data, source)) {
    // The init captures copy the structured bindings into plain variables, as not every compiler
    // lets a lambda capture the bindings themselves.
    proofs.push_back(best([&, group = group, level = level](const AutopilotSettings& pace) {
      return Endless(data, source, pace, group, level);
    }));
  }
  return proofs;
}

std::vector<LevelProof> DriveEveryParkingLevel(
    const std::function<scenes::DriftSceneLoad()>& source) {
  namespace keys = Korvane::Utils::PrefKeys;
  // Loaded here only for the number and names of the levels; each demo is handed `source` to load
  // its own yard.
  const scenes::DriftSceneLoad yard = source();
  std::vector<LevelProof> proofs;
  if (!yard.data) return proofs;
  for (std::size_t i = 0; i < yard.data->levels.size(); ++i) {
    const auto index = static_cast<int>(i);
    LevelProof proof;
    proof.level = fmt::format("parking level {} ({})", i + 1, yard.data->levels[i].name);
    // A new folder for each level keeps one demo's save from being read as another's. It lives
    // until the end of this turn of the loop, so the result must be read before then.
    const engine::TemporaryFolder folder("busdrive-validate-");
    ParkingDemoOptions options;
    // The demo counts levels from 1 and the save's keys from 0: for level 4 the option is 4, while
    // the stars are read with index 3.
    options.level = index + 1;
    options.saveDir = folder.path().string();
    options.yard = source;
    std::ostringstream timeline;
    // When no folder could be made the demo is not run at all, and the level counts as not
    // finished.
    proof.finished = !folder.path().empty() && PlayParkingDemo(options, timeline).exitCode == 0;
    if (proof.finished) {
      // Opened only after the demo has returned, so that it reads what the demo saved.
      const engine::PreferenceStore saved(folder / engine::kPrefsFileName);
      proof.stars = saved.GetInt(keys::Star(index));
      proof.minutes = saved.GetFloat(keys::TruckMinutes(index));
      proof.seconds = saved.GetFloat(keys::TruckSeconds(index));
    }
    proofs.push_back(std::move(proof));
  }
  return proofs;
}

bool PrintProofs(const std::vector<LevelProof>& proofs, const std::string& file,
                 std::ostream& out) {
  // The width of the heading "level", the least the column can have; longer names widen it for all
  // rows.
  std::size_t width = 5;
  for (const LevelProof& proof : proofs) width = std::max(width, proof.level.size());
  // The inner braces take the column's width from the argument after the text.
  out << fmt::format("{:<{}}  stars  time left  pace   result\n", "level", width);
  int lost = 0;
  for (const LevelProof& proof : proofs) {
    // Seconds are rounded down so the table does not promise more than was left: 1 minute and 9.7
    // seconds show as 01:09. Negative values show as 00.
    const std::string left =
        proof.finished ? fmt::format("{:02}:{:02}", static_cast<int>(std::max(proof.minutes, 0.0f)),
                                     static_cast<int>(std::floor(std::max(proof.seconds, 0.0f))))
                       : std::string("-");
    out << fmt::format("{:<{}}  {:>5}  {:>9}  {:<5}  {}\n", proof.level, width, proof.stars, left,
                       proof.brisk ? "brisk" : "demo",
                       proof.won()      ? "three stars"
                       : proof.finished ? "too slow"
                                        : "not finished");
    // Counts finished levels with too few stars as lost, along with unfinished ones.
    lost += proof.won() ? 0 : 1;
  }
  // A second pass, so that the table stays whole and the faults follow it, each with the file
  // named.
  for (const LevelProof& proof : proofs) {
    if (proof.won()) continue;
    out << fmt::format(
        "{}: {} cannot be won with three stars: the autopilot {}\n", file, proof.level,
        proof.finished ? fmt::format("got {} star{}", proof.stars, proof.stars == 1 ? "" : "s")
                       : std::string("did not finish it"));
  }
  // With 12 proofs and 2 lost this says 10 won; `lost` cannot exceed the number of proofs, so the
  // unsigned subtraction does not wrap.
  out << fmt::format("{}: {} level{} driven, {} won with three stars\n", file, proofs.size(),
                     proofs.size() == 1 ? "" : "s", proofs.size() - static_cast<std::size_t>(lost));
  // An empty list has nothing lost and gives true.
  return lost == 0;
}

}  // namespace busdrive
