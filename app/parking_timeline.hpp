#pragma once

#include <array>
#include <ostream>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/handle.hpp"
#include "scenes/drift_scene_data.hpp"

class CheckpointManager;
class ParkingManager;
class Trailer;

namespace engine {
class GameObject;
}  // namespace engine

namespace busdrive {

/// Writes what happens in the truck yard as it happens, one line per event
/// with the game time since the level was shown: each level shown (a new
/// "Manager" object after a scene load, with its trailer, camera zone and
/// clock from `yard`), the trailer hitched, each checkpoint shown, each of
/// the bay's six volumes, parked and the count-down, each collision, and the
/// end: finished (collisions, stars, coins and the time lines), failed by
/// the clock or by collisions. It only watches; call Poll after every frame.
class ParkingTimeline {
 public:
  enum class Outcome { Playing, Finished, FailedByTime, FailedByCollisions };

  ParkingTimeline(std::ostream& out, engine::Engine& engine, scenes::DriftSceneData yard);

  void Poll();
  /// Writes a line of the caller's own at the game time.
  void Note(const std::string& line);
  /// Levels shown so far.
  [[nodiscard]] int levelsShown() const { return levelsShown_; }
  /// How the level shown last stands (Playing before the first).
  [[nodiscard]] Outcome outcome() const { return outcome_; }

 private:
  void Show(engine::GameObject& root, ParkingManager& manager);
  void ReportChanges(const ParkingManager& manager);
  void ReportEnd(const ParkingManager& manager);

  std::ostream& out_;
  engine::Engine& engine_;
  scenes::DriftSceneData yard_;
  engine::Ref<engine::GameObject> root_;
  engine::Ref<ParkingManager> manager_;
  engine::Ref<CheckpointManager> chain_;
  engine::Ref<Trailer> trailer_;
  int levelsShown_ = 0;
  Outcome outcome_ = Outcome::Playing;
  double start_ = 0.0;
  int index_ = 0;
  std::array<bool, 6> volumes_{};
  bool parked_ = false;
  bool hitched_ = false;
  int checkpoint_ = 0;
  int collisions_ = 0;
  std::string countDown_;
};

}  // namespace busdrive
