/*
 * Drives a truck along ground points by giving its controller throttle, steering and handbrake
 * every frame. Drive cuts the route into stretches of one direction, and Update then runs the
 * current phase: DriveStretch follows a stretch, and Park takes over near the end of the last one
 * if a pose is given. Progress turns the truck's position into a distance along the stretch, from
 * which the aiming point, the bend speed and the braking speed are derived. The leg and distance
 * counters belong to the current stretch and restart with each new one.
 */
#include "app/truck_autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "driving/vehicle_controller_2017.hpp"
#include "platform/core/transform.hpp"

namespace busdrive {
namespace {

using engine::Vector2;

// Legs ahead of the current one that the progress search looks at.
constexpr std::size_t kLegsSearched = 3;
// The last stretch to a pose turns into parking this far before its end.
constexpr float kParkingRunIn = 1.5f;
// A stretch is done this close to its end once the truck (almost) stands.
constexpr float kStretchEnd = 0.4f;
// Below this speed in m/s the truck may change to the next stretch.
constexpr float kStanding = 0.3f;
// Stricter than kStanding: on the final pose the truck must be almost motionless before it counts
// as arrived.
constexpr float kHeld = 0.05f;
// Metres ahead along the route at which bends slow the truck.
constexpr float kBendLookahead = 12.0f;
// Throttle per m/s wanted, against the body's drag.
constexpr float kThrottleFeedForward = 0.04f;

// Height is dropped, so the y of a ground vector is the world's z throughout.
Vector2 Ground(const engine::Vector3& point) { return {point.x, point.z}; }

/// Heading of a direction on the ground, degrees clockwise from +z.
float HeadingOf(Vector2 direction) { return glm::degrees(std::atan2(direction.x, direction.y)); }

// Inverse of HeadingOf: 0 degrees gives (0, 1), along +z, and 90 degrees gives (1, 0), along +x.
Vector2 Direction(float heading) {
  const float radians = glm::radians(heading);
  return {std::sin(radians), std::cos(radians)};
}

float TruckHeading(const VehicleController2017& controller) {
  return HeadingOf(Ground(controller.transform().forward()));
}

// Signed: negative while the truck rolls backwards, which the throttle control depends on when
// reversing.
float ForwardSpeed(const VehicleController2017& controller) {
  return glm::dot(controller.velocity, controller.transform().forward());
}

}  // namespace

void TruckAutopilot::Drive(const std::vector<TruckRoutePoint>& route,
                           std::optional<TruckPose> pose) {
  stretches_.clear();
  stretch_ = leg_ = 0;
  progress_ = 0.0f;
  pose_ = pose;
  phase_ = Phase::Idle;
  // The old route is already cleared here, so an empty route cancels driving and leaves the truck
  // on the handbrake.
  if (!truck || route.empty()) return;
  Vector2 from = Ground(truck->transform().position());
  for (const TruckRoutePoint& point : route) {
    // A stretch opens with the point where the last one ended, so it has at least two points and
    // the path has no gaps. Forward points A and B followed by a reverse point C give truck-A-B
    // forwards and B-C backwards.
    if (stretches_.empty() || stretches_.back().reverse != point.reverse) {
      stretches_.push_back({{from}, point.reverse});
    }
    stretches_.back().points.push_back(point.position);
    from = point.position;
  }
  phase_ = Phase::Driving;
}

float TruckAutopilot::DistanceToPose() const {
  // Infinity makes any test for being near enough fail while there is no pose or truck.
  if (!pose_ || !truck) return std::numeric_limits<float>::infinity();
  return glm::length(Ground(truck->transform().position()) - pose_->position);
}

float TruckAutopilot::HeadingErrorToPose() const {
  if (!pose_ || !truck) return std::numeric_limits<float>::infinity();
  return std::abs(engine::DeltaAngle(TruckHeading(*truck), pose_->heading));
}

void TruckAutopilot::Update() {
  VehicleController2017* controller = truck.get();
  if (!controller) {
    phase_ = Phase::Idle;
    return;
  }
  switch (phase_) {
    case Phase::Driving:
      DriveStretch(*controller);
      break;
    case Phase::Parking:
      Park(*controller);
      break;
    case Phase::Idle:
    case Phase::Arrived:
      // Repeated every frame, so the handbrake stays on while the truck waits.
      controller->Move(0.0f, 0.0f, true);
      break;
  }
}

void TruckAutopilot::DriveStretch(VehicleController2017& controller) {
  const Stretch& stretch = stretches_[stretch_];
  const bool last = stretch_ + 1 == stretches_.size();
  const Vector2 position = Ground(controller.transform().position());
  const float along = Progress(position);
  const float remaining = StretchLength() - along;
  const float speed = ForwardSpeed(controller);
  // Tested before the end of the stretch, so with a pose the last stretch always passes to Park,
  // and the Arrived branch below serves routes without one.
  if (last && pose_ && remaining < kParkingRunIn) {
    phase_ = Phase::Parking;
    Park(controller);
    return;
  }
  // Both conditions are needed: the next stretch runs in the other direction, so the truck must
  // first come to rest.
  if (remaining < kStretchEnd && std::abs(speed) < kStanding) {
    if (last) {
      phase_ = Phase::Arrived;
      controller.Move(0.0f, 0.0f, true);
      return;
    }
    ++stretch_;
    leg_ = 0;
    progress_ = 0.0f;
    controller.Move(0.0f, 0.0f, true);
    return;
  }
  const float lookahead =
      std::clamp(settings_.minLookahead + settings_.lookaheadPerSpeed * std::abs(speed),
                 settings_.minLookahead, settings_.maxLookahead);
  const float steer = SteerTowards(controller, PointAt(along + lookahead), stretch.reverse);
  const float top = stretch.reverse ? settings_.reverseSpeed : settings_.cruiseSpeed;
  // With a pose the stop is planned at the pose; otherwise at the stretch's end.
  const float toStop = std::max(remaining - (last && pose_ ? 0.0f : kStretchEnd * 0.5f), 0.0f);
  // The square root is the highest speed from which the planned deceleration still stops in time.
  // At 1.2 m/s², 10 m allows about 4.9 m/s, and the cruise speed of 7 is limited from about 20 m
  // on. Without a pose the stop is planned 0.2 m early, inside the 0.4 m that ends a stretch.
  const float wanted =
      std::min({top, BendSpeed(along), std::sqrt(2.0f * settings_.deceleration * toStop)});
  controller.Move(ThrottleFor(controller, stretch.reverse ? -wanted : wanted), steer, false);
}

void TruckAutopilot::Park(VehicleController2017& controller) {
  const Vector2 axis = Direction(pose_->heading);
  const Vector2 position = Ground(controller.transform().position());
  // Signed distance along the pose's axis, positive while the pose is still ahead in its heading.
  // Sideways offset does not count here.
  const float ahead = glm::dot(pose_->position - position, axis);
  const float speed = ForwardSpeed(controller);
  if (std::abs(ahead) <= settings_.stopDistance) {
    controller.Move(0.0f, 0.0f, true);
    // The phase stays Parking until the truck is held, so if it rolls out of the stop distance the
    // adjustment goes on.
    if (std::abs(speed) < kHeld) phase_ = Phase::Arrived;
    return;
  }
  const float side = ahead > 0.0f ? 1.0f : -1.0f;
  // Aim along the pose's axis beyond it, so the truck settles onto the axis.
  const Vector2 target = pose_->position + axis * (side * settings_.minLookahead);
  // Example: the truck faces the pose's heading but stands 0.5 m past it. Then `ahead` is -0.5 and
  // `side` is -1, so it backs up; the braking formula would allow 1.1 m/s, and the creep limit
  // makes it 0.5.
  const bool backwards = glm::dot(axis, Direction(TruckHeading(controller))) * side < 0.0f;
  const float wanted = side * std::min(settings_.cruiseSpeed,
                                       std::sqrt(2.0f * settings_.deceleration * std::abs(ahead)));
  const float limited =
      backwards ? std::clamp(wanted, -settings_.creepSpeed, settings_.creepSpeed) : wanted;
  controller.Move(ThrottleFor(controller, limited), SteerTowards(controller, target, backwards),
                  false);
}

float TruckAutopilot::Progress(Vector2 position) {
  const std::vector<Vector2>& points = stretches_[stretch_].points;
  float start = 0.0f;
  for (std::size_t i = 0; i < leg_; ++i) start += glm::length(points[i + 1] - points[i]);
  float best = std::numeric_limits<float>::max();
  float bestAlong = progress_;
  std::size_t bestLeg = leg_;
  // Looks only at the current leg and the two after it, so a route that comes back near itself
  // cannot pull the progress far ahead. `start` is the length of the legs before leg `i`.
  for (std::size_t i = leg_; i + 1 < points.size() && i < leg_ + kLegsSearched; ++i) {
    const Vector2 from = points[i];
    const Vector2 leg = points[i + 1] - from;
    const float length = glm::length(leg);
    // Share of the leg at the nearest point, kept between its ends. A leg of no length, from a
    // repeated point, would divide by zero.
    const float t = length > 0.0f
                        ? std::clamp(glm::dot(position - from, leg) / (length * length), 0.0f, 1.0f)
                        : 0.0f;
    const float distance = glm::length(from + leg * t - position);
    if (distance < best) {
      best = distance;
      bestAlong = start + t * length;
      bestLeg = i;
    }
    start += length;
  }
  leg_ = bestLeg;
  progress_ = std::max(progress_, bestAlong);
  return progress_;
}

float TruckAutopilot::StretchLength() const {
  const std::vector<Vector2>& points = stretches_[stretch_].points;
  float length = 0.0f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    length += glm::length(points[i + 1] - points[i]);
  return length;
}

Vector2 TruckAutopilot::PointAt(float along) const {
  const std::vector<Vector2>& points = stretches_[stretch_].points;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const float length = glm::length(points[i + 1] - points[i]);
    const bool lastLeg = i + 2 == points.size();
    // Whole legs are subtracted until the rest fits. With legs of 5 and 10 m, 8 lands 3 m into the
    // second, and 20 lands 5 m beyond the end.
    if ((along <= length || lastLeg) && length > 0.0f) {
      // Past the end it goes on along the last leg, so the aim stays ahead.
      return points[i] + (points[i + 1] - points[i]) * (along / length);
    }
    along -= length;
  }
  return points.back();
}

// Compares the route's direction here with that 12 m on, each measured over half a metre. A bend
// of 45 degrees gives halfway between cruise and corner speed, 5 m/s with the defaults.
float TruckAutopilot::BendSpeed(float along) const {
  const Vector2 here = PointAt(along + 0.5f) - PointAt(along);
  const Vector2 later = PointAt(along + kBendLookahead + 0.5f) - PointAt(along + kBendLookahead);
  if (glm::length(here) < 1e-4f || glm::length(later) < 1e-4f) return settings_.cruiseSpeed;
  const float bend = std::abs(engine::DeltaAngle(HeadingOf(here), HeadingOf(later)));
  return glm::mix(settings_.cruiseSpeed, settings_.cornerSpeed, std::min(bend / 90.0f, 1.0f));
}

float TruckAutopilot::SteerTowards(const VehicleController2017& controller, Vector2 target,
                                   bool reverse) const {
  const Vector2 offset = target - Ground(controller.transform().position());
  const float distance = glm::length(offset);
  if (distance < 1e-3f) return 0.0f;
  const Vector2 forward = Direction(TruckHeading(controller));
  const Vector2 right{forward.y, -forward.x};
  const float sideways = glm::dot(offset, right);
  const float along = glm::dot(offset, forward);
  // Pure pursuit: the arc through the target; backwards the rear leads and
  // the same steering sign swings it the same way.
  const float alpha = std::atan2(sideways, reverse ? -along : along);
  // A target 4 m away and 30 degrees to the right gives atan(2 * 4.8 * 0.5 / 4), about 50 degrees.
  // Dividing by maxSteer turns this into a share of full lock, cut off at 1.
  const float angle =
      glm::degrees(std::atan(2.0f * settings_.wheelbase * std::sin(alpha) / distance));
  return std::clamp(angle / controller.maxSteer, -1.0f, 1.0f);
}

float TruckAutopilot::ThrottleFor(const VehicleController2017& controller, float wanted) const {
  // With 5 m/s wanted and 4 driven, this gives 0.6 * 1 + 0.04 * 5 = 0.8. The second term keeps
  // some throttle once the error is zero.
  const float error = wanted - ForwardSpeed(controller);
  return std::clamp(settings_.throttleGain * error + kThrottleFeedForward * wanted, -1.0f, 1.0f);
}

}  // namespace busdrive
