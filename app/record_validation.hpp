#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "scenes/day_scene.hpp"
#include "scenes/day_scene_data.hpp"
#include "scenes/drift_scene_data.hpp"

namespace busdrive {

/// How the autopilot did on one level.
struct LevelProof {
  /// "level 3" for a numbered level, the level's own name for an endless one.
  std::string level;
  bool finished = false;
  int stars = 0;
  /// The clock left at the end.
  float minutes = 0.0f;
  float seconds = 0.0f;
  /// Driven at the brisk pace (the demo's pace did not win it).
  bool brisk = false;
  /// Three stars.
  [[nodiscard]] bool won() const { return finished && stars == 3; }
};

/// Plays every numbered level and every endless level of the scene that
/// `source` builds (whose content is `data`) with the autopilot, each on a
/// fresh save of its own, headless in fixed steps: a numbered level from the
/// level select's choice, an endless level as the level picker starts it. A
/// level the demo's pace does not win with three stars is driven again at a
/// brisker pace (faster, braking harder); the better drive counts.
[[nodiscard]] std::vector<LevelProof> DriveEveryLevel(const scenes::DaySceneData& data,
                                                      const scenes::DaySceneSource& source);

/// Plays every parking level of the truck yard that `yard` loads (the
/// shipped one unless told) with the truck autopilot (the parking demo's),
/// each on a fresh save of its own; the stars and the time left are the ones
/// the level stores. A yard that does not load gives no levels.
[[nodiscard]] std::vector<LevelProof> DriveEveryParkingLevel(
    const std::function<scenes::DriftSceneLoad()>& yard = scenes::LoadBuiltInDriftScene);

/// Prints the table of `proofs` (level, stars, time left, pace, whether it was
/// won) and one line per level not won with three stars; true when every level was.
bool PrintProofs(const std::vector<LevelProof>& proofs, const std::string& file, std::ostream& out);

}  // namespace busdrive
