#include "app/autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "game/bus_stop.hpp"
#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "game/waypoint.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/vehicle/car_controller.hpp"
#include "scenes/lane_route.hpp"
#include "scenes/route_layout.hpp"

namespace busdrive {
namespace {

using Korvane::Game::BusStop;
using Korvane::Game::GameController;
using GameMode = GameController::GameMode;
using GameState = GameController::GameState;

constexpr float kKmhPerMetrePerSecond = 3.6f;
// Past the bay the route runs on straight, so the pursuit still has a point
// to aim at while the bus stops.
constexpr float kRunOut = 30.0f;
// Waypoints this close together are one point of the route.
constexpr float kSamePoint = 0.5f;
// Corners are looked for this far ahead.
constexpr float kCornerHorizon = 80.0f;
// Farther than this from the legs it follows, the bus was put elsewhere.
constexpr float kLostDistance = 15.0f;
// Beyond the bay by more than this, the bus backs up.
constexpr float kOvershoot = 0.6f;
// Backing up is done at this speed, straight back.
constexpr float kCreepSpeed = 0.8f;
// Below this speed (m/s) the bus stands.
constexpr float kStandingSpeed = 0.2f;
// Throttle and brake per m/s off the wanted speed; within the band it coasts.
constexpr float kThrottlePerSpeedError = 0.5f;
constexpr float kBrakePerSpeedError = 0.4f;
constexpr float kCoastingBand = 0.3f;
// Used when the car's wheels cannot be read.
constexpr float kFallbackRearAxle = -2.5f;
constexpr float kFallbackWheelbase = 6.0f;

float ForwardSpeed(const engine::CarController& car) {
  const engine::Rigidbody* body = car.rigidbody();
  return body ? glm::dot(body->velocity(), car.transform().forward()) : 0.0f;
}

/// Local z of the rear axle and the wheelbase, from the car's wheels.
std::pair<float, float> Axles(const engine::CarController& car) {
  const engine::WheelCollider* front = car.wheels().frontLeft.get();
  const engine::WheelCollider* rear = car.wheels().rearLeft.get();
  if (!front || !rear) return {kFallbackRearAxle, kFallbackWheelbase};
  const float frontZ = front->transform().localPosition().z + front->center().z;
  const float rearZ = rear->transform().localPosition().z + rear->center().z;
  return {rearZ, std::max(frontZ - rearZ, 1.0f)};
}

/// The steering lock of the car at `speed` (m/s), as its controller narrows it.
float SteerLock(const engine::CarController& car, float speed) {
  const engine::CarTuning& tuning = car.tuning();
  const float share =
      std::min(std::abs(speed) * kKmhPerMetrePerSecond / std::max(tuning.topSpeed, 1.0f), 1.0f);
  return tuning.maxSteerAngle + (tuning.highSpeedSteerAngle - tuning.maxSteerAngle) * share;
}

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }

/// Where something stands on the ground and the way it faces.
scenes::GroundPose PoseOf(const engine::Transform& transform) {
  const engine::Vector3 at = transform.position();
  const engine::Vector3 forward = transform.forward();
  return {{at.x, at.z}, glm::degrees(std::atan2(forward.x, forward.z))};
}

/// A start stop of endless mode that shows its icon: the stop the player may park in.
bool Offered(const BusStop& stop) {
  return stop.gameObject().activeInHierarchy() && stop.startIcon && stop.startIcon->activeSelf();
}

}  // namespace

void Autopilot::FixedUpdate() {
  engine::CarController* car = engine::CarController::currentPlayerVehicle();
  const GameController* controller = GameController::Instance();
  bool planned = false;
  if (car && controller && car->canControl()) {
    const GameState state = controller->State();
    if (state == GameState::Started && controller->selectedLevel) {
      if (planned_ != controller->selectedLevel) PlanLevel(controller->selectedLevel);
      planned = true;
    } else if (state == GameState::Starting && controller->Mode() != GameMode::Levels && town_) {
      planned = (target_ && Offered(*target_)) || PlanToOfferedStop(*car, *controller);
    }
  }
  if (planned) {
    Drive(*car);
  } else {
    Wait(car);
  }
}

void Autopilot::Wait(engine::CarController* car) {
  planned_.Reset();
  target_.Reset();
  phase_ = Phase::Waiting;
  if (car) Hold(*car);
}

void Autopilot::PlanLevel(const engine::Ref<Korvane::Game::Level>& planned) {
  planned_ = planned;
  target_.Reset();
  const Korvane::Game::Level& level = *planned;
  route_.clear();
  if (level.path) {
    for (const auto& waypoint : level.path->waypoints) {
      if (!waypoint) continue;
      const engine::Vector3 point = Flat(waypoint->transform().position());
      if (route_.empty() || glm::length(point - route_.back()) > kSamePoint) {
        route_.push_back(point);
      }
    }
  }
  FinishRoute(level.end ? &level.end->transform() : nullptr);
  phase_ = Phase::Driving;
}

bool Autopilot::PlanToOfferedStop(const engine::CarController& car,
                                  const GameController& controller) {
  const scenes::GroundPose bus = PoseOf(car.transform());
  std::optional<scenes::LaneRoute> best;
  BusStop* chosen = nullptr;
  for (const Korvane::Game::BusStopContainer& container : controller.stopContainers) {
    for (BusStop* stop : container.ManagedStops()) {
      if (!Offered(*stop)) continue;
      auto way = scenes::PlanLaneRoute(*town_, bus, PoseOf(stop->transform()));
      if (way && (!best || way->length < best->length)) {
        best = std::move(way);
        chosen = stop;
      }
    }
  }
  if (!chosen) return false;
  target_ = chosen;
  planned_.Reset();
  route_.clear();
  for (const engine::Vector2 point : best->points) route_.push_back(scenes::OnGround(point));
  FinishRoute(&chosen->transform());
  phase_ = Phase::ToStop;
  return true;
}

void Autopilot::FinishRoute(const engine::Transform* bay) {
  if (bay) {
    const engine::Vector3 centre = Flat(bay->position());
    // The route's last point stands in the bay: the bay's own centre replaces it.
    if (route_.size() > 1 && glm::length(route_.back() - centre) < kRunOut * 0.25f) {
      route_.pop_back();
    }
    route_.push_back(centre);
    route_.push_back(centre + Flat(bay->forward()) * kRunOut);
  }
  along_.assign(route_.size(), 0.0f);
  for (std::size_t i = 1; i < route_.size(); ++i) {
    along_[i] = along_[i - 1] + glm::length(route_[i] - route_[i - 1]);
  }
  bayAlong_ = route_.size() >= 2 ? along_[route_.size() - 2] : 0.0f;
  rearLeg_ = 0;
  centreLeg_ = 0;
}

float Autopilot::Progress(const engine::Vector3& position, std::size_t& leg) const {
  if (route_.size() < 2) return 0.0f;
  const engine::Vector3 at = Flat(position);
  const auto nearest = [&](std::size_t first, std::size_t last, std::size_t& found,
                           float& distance) {
    float along = along_[first];
    distance = std::numeric_limits<float>::infinity();
    for (std::size_t i = first; i < last; ++i) {
      const engine::Vector3 delta = route_[i + 1] - route_[i];
      const float length = along_[i + 1] - along_[i];
      const float t =
          length > 0.0f
              ? std::clamp(glm::dot(at - route_[i], delta) / (length * length), 0.0f, 1.0f)
              : 0.0f;
      const float off = glm::length(at - (route_[i] + delta * t));
      if (off < distance) {
        distance = off;
        along = along_[i] + length * t;
        found = i;
      }
    }
    return along;
  };
  float distance = 0.0f;
  const float along = nearest(leg, std::min(leg + 3, route_.size() - 1), leg, distance);
  if (distance <= kLostDistance) return along;
  return nearest(0, route_.size() - 1, leg, distance);
}

engine::Vector3 Autopilot::PointAt(float along) const {
  if (route_.empty()) return engine::Vector3{0.0f};
  const auto next = std::upper_bound(along_.begin(), along_.end(), along);
  if (next == along_.begin()) return route_.front();
  if (next == along_.end()) return route_.back();
  const std::size_t i = static_cast<std::size_t>(next - along_.begin()) - 1;
  const float length = along_[i + 1] - along_[i];
  const float t = length > 0.0f ? (along - along_[i]) / length : 0.0f;
  return route_[i] + (route_[i + 1] - route_[i]) * t;
}

float Autopilot::TargetSpeed(float along, float toBay) const {
  float speed = settings_.cruiseSpeed;
  // Each corner ahead: slow enough to take it, braking in time.
  for (std::size_t i = 1; i + 1 < route_.size(); ++i) {
    const float ahead = along_[i] - along;
    if (ahead < -settings_.minLookahead) continue;
    if (ahead > kCornerHorizon) break;
    const engine::Vector3 in = route_[i] - route_[i - 1];
    const engine::Vector3 out = route_[i + 1] - route_[i];
    if (glm::length(in) < kSamePoint || glm::length(out) < kSamePoint) continue;
    const float turn = engine::Angle(in, out);
    const float corner = settings_.cruiseSpeed - (settings_.cruiseSpeed - settings_.cornerSpeed) *
                                                     std::min(turn / 90.0f, 1.0f);
    // The pursuit turns in before the corner, so it must be slow by then.
    const float room = std::max(ahead - settings_.minLookahead, 0.0f);
    speed =
        std::min(speed, std::sqrt(corner * corner + 2.0f * settings_.cornerDeceleration * room));
  }
  // The last metres are a crawl, so the bus rolls into the bay slowly.
  const float left = std::max(toBay, 0.0f);
  const float stop = std::min(std::sqrt(2.0f * settings_.stopDeceleration * left),
                              settings_.crawlSpeed + settings_.crawlPerMetre * left);
  return std::min(speed, stop);
}

void Autopilot::Drive(engine::CarController& car) {
  const engine::Transform& body = car.transform();
  const auto [rearZ, wheelbase] = Axles(car);
  const engine::Vector3 rear = body.position() + body.forward() * rearZ;
  const float speed = ForwardSpeed(car);
  const float rearAlong = Progress(rear, rearLeg_);
  toBay_ = bayAlong_ - Progress(body.position(), centreLeg_);

  if (phase_ == Phase::Parked ||
      (std::abs(toBay_) <= settings_.parkTolerance && std::abs(speed) < kStandingSpeed)) {
    phase_ = Phase::Parked;
    Hold(car);
    return;
  }

  // Pure pursuit from the rear axle: the arc through the point ahead.
  const float lookahead = std::clamp(settings_.minLookahead + settings_.lookaheadPerSpeed * speed,
                                     settings_.minLookahead, settings_.maxLookahead);
  const engine::Vector3 aim = body.InverseTransformDirection(PointAt(rearAlong + lookahead) - rear);
  const float reach = std::max(std::hypot(aim.x, aim.z), 1.0f);
  const float heading = std::atan2(aim.x, aim.z);
  const float wheelAngle = glm::degrees(std::atan(2.0f * wheelbase * std::sin(heading) / reach));
  const bool backing = toBay_ < -kOvershoot || (car.reverse() && toBay_ < 0.0f);
  car.SetSteering(backing ? 0.0f : wheelAngle / std::max(SteerLock(car, speed), 1.0f));
  car.SetReverse(backing);
  car.SetHandbrake(0.0f);

  const float wanted = backing ? kCreepSpeed : TargetSpeed(rearAlong, toBay_);
  const float error = wanted - (backing ? -speed : speed);
  if (error > 0.0f) {
    car.SetThrottle(std::min(kThrottlePerSpeedError * error, 1.0f));
    car.SetBrake(0.0f);
  } else {
    // A little too fast is left to the engine's drag.
    car.SetThrottle(0.0f);
    car.SetBrake(error < -kCoastingBand ? std::min(-kBrakePerSpeedError * error, 1.0f) : 0.0f);
  }
}

void Autopilot::Hold(engine::CarController& car) {
  car.SetThrottle(0.0f);
  car.SetBrake(1.0f);
  car.SetSteering(0.0f);
  car.SetReverse(false);
}

}  // namespace busdrive
