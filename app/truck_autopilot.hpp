#pragma once

#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

class VehicleController2017;

namespace busdrive {

/// How the truck autopilot drives, in metres, seconds, m/s and degrees.
struct TruckAutopilotSettings {
  float cruiseSpeed = 7.0f;
  float reverseSpeed = 2.5f;
  /// Speed through a bend of 90 degrees or more within the look-ahead.
  float cornerSpeed = 3.0f;
  /// Deceleration planned for the end of each stretch.
  float deceleration = 1.2f;
  /// Pure pursuit aims this far ahead along the route, growing with speed.
  float minLookahead = 4.0f;
  float maxLookahead = 10.0f;
  float lookaheadPerSpeed = 0.8f;
  /// Throttle per m/s of speed error.
  float throttleGain = 0.6f;
  /// Speed of the last adjustments on the pose.
  float creepSpeed = 0.5f;
  /// Along the pose's axis, closer than this the truck stops; it is parked
  /// within `parkDistance` of the pose and `parkHeading` of its heading.
  float stopDistance = 0.08f;
  float parkDistance = 0.3f;
  float parkHeading = 3.0f;
  /// Front to rear axle, for the steering geometry.
  float wheelbase = 4.8f;
};

/// A point of a truck route on the ground (x, z); `reverse` drives the
/// stretch that ends at it backwards.
struct TruckRoutePoint {
  engine::Vector2 position{0.0f};
  bool reverse = false;
};

/// Where the truck ends: a point on the ground and the heading it faces there
/// (degrees clockwise from +z, seen from above).
struct TruckPose {
  engine::Vector2 position{0.0f};
  float heading = 0.0f;
};

/// Drives a truck of the game's own controller through `Move` only (motor,
/// steering, handbrake), never touching the game's state: it follows the
/// route's points by pure pursuit, forwards or backwards stretch by stretch
/// with a stop at every change of direction, and, given a final pose, ends
/// on it — the last stretch should run straight into the pose along its
/// heading — and holds it on the handbrake. Put it after the truck's input
/// in creation order, so that its values are the ones the controller takes.
class TruckAutopilot : public engine::Component {
 public:
  enum class Phase {
    Idle,     ///< no route, or no truck: stands on the handbrake
    Driving,  ///< along the route
    Parking,  ///< the last adjustments on the final pose
    Arrived,  ///< at the route's end (or on the pose), held on the handbrake
  };

  TruckAutopilot() = default;
  explicit TruckAutopilot(const TruckAutopilotSettings& settings) : settings_(settings) {}

  engine::Ref<VehicleController2017> truck;

  /// Starts a route from where the truck stands.
  void Drive(const std::vector<TruckRoutePoint>& route,
             std::optional<TruckPose> pose = std::nullopt);
  [[nodiscard]] Phase phase() const { return phase_; }
  /// How far the truck is from the final pose: metres and degrees.
  [[nodiscard]] float DistanceToPose() const;
  [[nodiscard]] float HeadingErrorToPose() const;

  void Update() override;

 private:
  struct Stretch {
    std::vector<engine::Vector2> points;  // from its start to its end
    bool reverse = false;
  };

  void DriveStretch(VehicleController2017& controller);
  void Park(VehicleController2017& controller);
  /// Distance along the stretch of the point nearest to `position`, never going back.
  float Progress(engine::Vector2 position);
  [[nodiscard]] engine::Vector2 PointAt(float along) const;
  [[nodiscard]] float StretchLength() const;
  /// Steering value that aims the truck at `target`, driving forwards or back.
  [[nodiscard]] float SteerTowards(const VehicleController2017& controller, engine::Vector2 target,
                                   bool reverse) const;
  /// Throttle for a signed speed wanted along the truck's heading.
  [[nodiscard]] float ThrottleFor(const VehicleController2017& controller, float wanted) const;
  /// Speed allowed by the bend ahead at `along`.
  [[nodiscard]] float BendSpeed(float along) const;

  TruckAutopilotSettings settings_;
  std::vector<Stretch> stretches_;
  std::size_t stretch_ = 0;
  std::size_t leg_ = 0;
  float progress_ = 0.0f;
  std::optional<TruckPose> pose_;
  Phase phase_ = Phase::Idle;
};

}  // namespace busdrive
