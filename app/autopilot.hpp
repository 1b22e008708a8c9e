#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

namespace engine {
class CarController;
}
namespace Korvane::Game {
class Level;
}

namespace busdrive {

/// How the autopilot drives, in metres, seconds and m/s.
struct AutopilotSettings {
  /// Speed on straight stretches, and through a right-angled corner.
  float cruiseSpeed = 12.0f;
  float cornerSpeed = 5.0f;
  /// Deceleration planned for corners and for the stop in the bay.
  float cornerDeceleration = 2.5f;
  float stopDeceleration = 1.2f;
  /// Speed planned at the bay's centre, and how much it grows per metre before it.
  float crawlSpeed = 0.5f;
  float crawlPerMetre = 0.8f;
  /// Pure pursuit: how far ahead along the route it aims, growing with speed.
  float minLookahead = 6.0f;
  float maxLookahead = 14.0f;
  float lookaheadPerSpeed = 0.9f;
  /// Off the bay's centre (along the bay) at which it counts as parked.
  float parkTolerance = 0.3f;
};

/// Drives the player's bus through the level in play, with the car
/// controller's inputs only (throttle, brake, steering, reverse): it waits
/// while no level runs, then follows the selected level's route waypoints in
/// order by pure pursuit, slows for corners, stops with the bus centred on
/// the end stop's bay and holds it there on the brakes while the passenger
/// alights. It reads the game's state and never changes it.
///
/// Put it on an object of its own in the driving scene; it acts in
/// FixedUpdate, so its inputs reach the car at the next physics step.
class Autopilot : public engine::Component {
 public:
  enum class Phase {
    Waiting,  ///< no level is running (boarding, result screens, no bus)
    Driving,  ///< on the way along the route
    Parked,   ///< standing in the end stop's bay
  };

  Autopilot() = default;
  explicit Autopilot(const AutopilotSettings& settings) : settings_(settings) {}

  [[nodiscard]] Phase phase() const { return phase_; }

  void FixedUpdate() override;

 private:
  /// The route to drive: waypoint positions, then the bay's centre, then a
  /// run-out past the bay that the pursuit can aim at while stopping.
  void Plan(const engine::Ref<Korvane::Game::Level>& level);
  void Drive(engine::CarController& car);
  /// Distance along the route of the point nearest to `position`, searching
  /// a few legs on from `leg` (updated), never going back; the whole route
  /// when the bus is far from those legs (it was put somewhere else).
  float Progress(const engine::Vector3& position, std::size_t& leg) const;
  [[nodiscard]] engine::Vector3 PointAt(float along) const;
  [[nodiscard]] float TargetSpeed(float along, float toBay) const;
  void Hold(engine::CarController& car);

  AutopilotSettings settings_;
  Phase phase_ = Phase::Waiting;
  engine::Ref<Korvane::Game::Level> planned_;
  std::vector<engine::Vector3> route_;
  std::vector<float> along_;  // distance from the route's start to each point
  float bayAlong_ = 0.0f;
  std::size_t rearLeg_ = 0;
  std::size_t centreLeg_ = 0;
  float toBay_ = 0.0f;
};

}  // namespace busdrive
