#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/record_ghost.hpp"
#include "app/record_level_watch.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"

namespace busdrive {

/// Whether the settings panel's stored "Ghost" switch shows the ghost.
[[nodiscard]] bool GhostSwitchedOn();

/// Keeps the poses of the player's vehicle while a level runs, and offers
/// the drive as the level's ghost when it is finished (kept when better).
class GhostRecorder : public engine::Component {
 public:
  explicit GhostRecorder(std::filesystem::path saveFolder) : folder_(std::move(saveFolder)) {}
  void FixedUpdate() override { Follow(true); }
  /// The result screen stops game time: the end is seen here.
  void Update() override { Follow(false); }

 private:
  /// Takes a pose on a fixed step.
  void Follow(bool fixedStep);

  std::filesystem::path folder_;
  LevelWatch watch_;
  std::optional<GhostDrive> drive_;
  std::uint32_t step_ = 0;
};

/// When a level starts (a bus level or a parking level) and the switch is
/// on, drives its kept ghost beside the player: a see-through copy of the player's vehicle's look,
/// with no body or collider, so it collides with nothing and touches no trigger. It goes when the
/// level ends.
class GhostRunner : public engine::Component {
 public:
  explicit GhostRunner(std::filesystem::path saveFolder) : folder_(std::move(saveFolder)) {}
  void FixedUpdate() override { Follow(true); }
  /// The result screen stops game time: the end is seen here.
  void Update() override { Follow(false); }
  /// The ghost's vehicle while one drives, else nullptr.
  [[nodiscard]] engine::GameObject* ghost() const { return ghost_.get(); }

 private:
  /// Moves the ghost on a fixed step.
  void Follow(bool fixedStep);
  void Start(const engine::GameObject& vehicle);
  void Remove();

  std::filesystem::path folder_;
  LevelWatch watch_;
  std::optional<GhostDrive> drive_;
  engine::Ref<engine::GameObject> ghost_;
  std::uint32_t step_ = 0;
};

/// A see-through copy of what `vehicle` and its children look like (their
/// mesh renderers only), at the vehicle's pose, in the active scene.
engine::GameObject& BuildGhostVehicle(const engine::GameObject& vehicle);
/// The ghost's pose `step` fixed steps after its level's start, between the kept poses.
[[nodiscard]] GhostPose GhostPoseAt(const GhostDrive& drive, std::uint32_t step);

}  // namespace busdrive
