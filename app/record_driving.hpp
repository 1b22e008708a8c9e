#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/drive_record.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class Button;
class Engine;
}  // namespace engine

namespace busdrive {

/// The random generator's own starting seed: a drive recorded without a
/// seed of its own starts from it, as an unrecorded run in a fresh program does.
inline constexpr std::uint64_t kDefaultDriveSeed = 20261223;

/// Finds the player's vehicles for the recorder and the driver: the car
/// controller's player vehicle at every step, the truck controller on the
/// object tagged "Player", looked up at every step for the first checkpoint
/// interval of the drive and of each scene after one with a truck (a level
/// reloads its scene), else once an interval while there is none.
class DrivenVehicles {
 public:
  /// Call once a fixed step, with the step's number.
  void Refresh(std::uint32_t step);
  [[nodiscard]] VehicleController2017* truck() const { return truck_.get(); }
  /// The driving values both controllers hold now.
  [[nodiscard]] DriveSample Sample() const;
  /// Gives both controllers `sample`'s values.
  void Apply(const DriveSample& sample) const;
  /// The player's vehicle's pose and velocity (the car's, else the truck's), or none.
  [[nodiscard]] std::optional<DriveCheckpoint> Checkpoint(std::uint32_t step) const;

 private:
  engine::Ref<VehicleController2017> truck_;
  bool hadTruck_ = false;
  std::uint32_t searchUntil_ = kCheckpointSteps;
};

/// Records, at every fixed step, the driving values the vehicles hold once
/// whoever drives has set them, and a checkpoint every kCheckpointSteps
/// steps. Put it after the driver in the frame's order (on the driver's
/// object, or an object made after it), so the replay's driver stands in
/// the same place.
class DriveRecorder : public engine::Component {
 public:
  explicit DriveRecorder(DriveRecord& record) : record_(record) {}
  void FixedUpdate() override;

 private:
  DriveRecord& record_;
  DrivenVehicles vehicles_;
};

/// Gives the vehicles a record's driving values, one sample per fixed step,
/// and compares the vehicle with the record's checkpoints. Put it where the
/// recorded driver and recorder stood.
class RecordedDriver : public engine::Component {
 public:
  explicit RecordedDriver(const DriveRecord& record) : record_(record) {}
  void FixedUpdate() override;

  /// The first checkpoint that the replay did not meet, or none.
  [[nodiscard]] const std::optional<DriveCheckpoint>& parted() const { return parted_; }
  /// What the replay had at that checkpoint (none: no vehicle).
  [[nodiscard]] const std::optional<DriveCheckpoint>& partedAs() const { return partedAs_; }
  /// The last checkpoint met before it (none: none was).
  [[nodiscard]] std::optional<std::uint32_t> lastMet() const { return lastMet_; }

 private:
  const DriveRecord& record_;
  DrivenVehicles vehicles_;
  std::uint32_t step_ = 0;
  std::size_t nextCheckpoint_ = 0;
  std::optional<DriveCheckpoint> parted_;
  std::optional<DriveCheckpoint> partedAs_;
  std::optional<std::uint32_t> lastMet_;
};

/// How the level in play stands now: the game state, the stars the result
/// screen shows, the clock, the coin balance and the vehicle's damage; in
/// the truck yard the parking level's (see CurrentParkingResult).
[[nodiscard]] DriveResult CurrentResult();
/// One line for a result, as the replay prints it.
[[nodiscard]] std::string DescribeResult(const DriveResult& result);

/// "Canvas/Panel/Play" for a button: the names from its root object down.
[[nodiscard]] std::string PathOf(const engine::Button& button);
/// The button at such a path in the active or the kept scene, or nullptr.
[[nodiscard]] engine::Button* FindButton(engine::Engine& engine, const std::string& path);

}  // namespace busdrive
