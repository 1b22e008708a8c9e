/*
 * Turns the state of the live parking objects into printed events by comparing it, on each Poll,
 * with what earlier polls saw. Show runs when another "Manager" object appears and resets that
 * remembered state; ReportChanges then prints the differences and ReportEnd looks for a result.
 * Once the outcome is no longer Playing, Poll stays quiet until the next level's object turns up.
 * The objects are fetched through their references on each poll, since the game can remove them in
 * between.
 */
#include "app/parking_timeline.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "game/parking_checkpoints.hpp"
#include "game/parking_manager.hpp"
#include "game/parking_trailer.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/ui/graphic.hpp"
#include "save/pref_keys.hpp"

namespace busdrive {
namespace {

namespace PrefKeys = Korvane::Utils::PrefKeys;

// Same order as the flags array in ReportChanges, which indexes both with one i.
constexpr std::array<const char*, 6> kVolumeNames{"front left corner",
                                                  "front right corner",
                                                  "back left corner",
                                                  "back right corner",
                                                  "front",
                                                  "back"};

std::string TextOf(const engine::Ref<engine::Text>& text) {
  const engine::Text* live = text.get();
  return live ? live->text() : std::string();
}

}  // namespace

ParkingTimeline::ParkingTimeline(std::ostream& out, engine::Engine& engine,
                                 scenes::DriftSceneData yard)
    : out_(out), engine_(engine), yard_(std::move(yard)) {}

void ParkingTimeline::Note(const std::string& line) {
  // Time counts from the level's showing: 75 s on the clock with a start at 60 prints 15.00.
  out_ << fmt::format("  [{:6.2f} s] {}\n", engine_.clock().time - start_, line);
}

void ParkingTimeline::Poll() {
  engine::GameObject* root = engine::GameObject::FindWithTag("Manager");
  // A tagged object without a ParkingManager does not count as a new level and leaves the old one
  // in place.
  if (root && root != root_.get()) {
    if (ParkingManager* manager = root->GetComponent<ParkingManager>()) Show(*root, *manager);
  }
  // Also covers the time before the first level, when root_ is still empty.
  if (!root_ || outcome_ != Outcome::Playing) return;
  const ParkingManager* manager = manager_.get();
  // The removed manager cannot be asked for its count, so the message adds the last collision to
  // the count seen before: 3 seen prints 4.
  if (!manager) {
    // A collision beyond the last one the level takes removes the manager.
    Note(fmt::format("failed: {} collisions", collisions_ + 1));
    outcome_ = Outcome::FailedByCollisions;
    return;
  }
  // Changes go first, so a last collision or volume is printed above the result it led to.
  ReportChanges(*manager);
  ReportEnd(*manager);
}

void ParkingTimeline::Show(engine::GameObject& root, ParkingManager& manager) {
  root_ = root;
  manager_ = manager;
  chain_ = engine::Ref<CheckpointManager>(root.GetComponent<CheckpointManager>());
  trailer_ = engine::Ref<Trailer>(engine::FindObjectOfType<Trailer>());
  ++levelsShown_;
  outcome_ = Outcome::Playing;
  start_ = engine_.clock().time;
  volumes_ = {};
  parked_ = hitched_ = false;
  checkpoint_ = collisions_ = 0;
  countDown_.clear();
  index_ = std::clamp(engine::PlayerPrefs::GetInt(std::string(PrefKeys::TruckLevelID)), 0,
                      static_cast<int>(yard_.levels.size()) - 1);
  if (yard_.levels.empty()) return;
  const scenes::DriftLevelData& level = yard_.levels[static_cast<std::size_t>(index_)];
  std::string shown = fmt::format("level {} \"{}\" shown", index_ + 1, level.name);
  if (level.trailer) shown += ", a trailer to hitch";
  if (level.cameraZone) shown += ", a camera zone";
  if (level.timeLimit) {
    shown += fmt::format(", clock {}:{:02}", level.timeLimit->minutes, level.timeLimit->seconds);
  }
  Note(shown);
}

void ParkingTimeline::ReportChanges(const ParkingManager& manager) {
  const Trailer* trailer = trailer_.get();
  if (trailer && trailer->isActive && !hitched_) {
    hitched_ = true;
    Note("trailer hitched");
  }
  if (const CheckpointManager* chain = chain_.get();
      chain && chain->currentCheckpoint != checkpoint_) {
    checkpoint_ = chain->currentCheckpoint;
    // Entry 0 is not counted: with four entries the lines read "1 of 3" to "3 of 3", and reaching
    // 4 is past the last.
    const int last = static_cast<int>(chain->checkpoints.size()) - 1;
    Note(checkpoint_ <= last ? fmt::format("checkpoint {} of {} shown", checkpoint_, last)
                             : std::string("past the last checkpoint"));
  }
  const std::array<bool, 6> flags{manager.t0, manager.t1,     manager.t2,
                                  manager.t3, manager.tFront, manager.tBack};
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (flags[i] == volumes_[i]) continue;
    volumes_[i] = flags[i];
    Note(fmt::format("{} volume {}", kVolumeNames[i], flags[i] ? "holds" : "clear"));
  }
  if (manager.Parked() != parked_) {
    parked_ = manager.Parked();
    Note(parked_ ? "parked: the count-down starts" : "out of the bay: the count-down stops");
    // Emptied so that a new count-down prints its first text even when it equals the last one
    // shown.
    countDown_.clear();
  }
  if (parked_) {
    const engine::Text* text = manager.CountDownText.get();
    if (text && text->text() != countDown_) {
      countDown_ = text->text();
      Note("count-down " + countDown_);
    }
  }
  // Two collisions between polls give one line with the new total.
  if (manager.CollisionCount != collisions_) {
    collisions_ = manager.CollisionCount;
    Note(fmt::format("collision {}", collisions_));
  }
}

void ParkingTimeline::ReportEnd(const ParkingManager& manager) {
  if (manager.failed()) {
    Note("failed: the clock ran out");
    outcome_ = Outcome::FailedByTime;
    return;
  }
  if (!manager.FinisheD) return;
  // Read from the preferences under this level's key, not from the panel's star objects.
  const int stars = engine::PlayerPrefs::GetInt(PrefKeys::Star(index_));
  Note(fmt::format("finished with {} collision{}: {} star{}, {}, {}, {}", manager.CollisionCount,
                   manager.CollisionCount == 1 ? "" : "s", stars, stars == 1 ? "" : "s",
                   TextOf(manager.FinishScoreText), TextOf(manager.bestTime),
                   TextOf(manager.currentTime)));
  outcome_ = Outcome::Finished;
}

}  // namespace busdrive
