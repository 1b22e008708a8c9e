/*
 * Turns stored driver inputs into motor torque, brake torque and steer angles once per fixed step,
 * and keeps the engine, fuel and damage state beside them. The input setters only clamp and store.
 * FixedUpdate first advances a pending engine start, then calls Drive, or Hold while control is
 * off. The player vehicle is one process-wide reference, claimed on enabling when vacant and given
 * up on destruction.
 */
#include "platform/vehicle/car_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {
namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;
// Inputs this small count as released.
constexpr float kDeadZone = 0.05f;

Ref<CarController>& PlayerVehicle() {
  static Ref<CarController> vehicle;
  return vehicle;
}

/// The share of full drive left at `speed` out of `top` (both km/h, same sign).
float DriveShare(float speed, float top) {
  // Standing still or rolling against the drive gets full torque. Otherwise it fades by the
  // square: 45 of 90 km/h leaves 1 - 0.25 = 0.75. Past the top speed the floor of 0 keeps the
  // motor from pulling the other way.
  if (speed <= 0.0f) return 1.0f;
  const float share = speed / top;
  return std::max(0.0f, 1.0f - share * share);
}

}  // namespace

CarController* CarController::currentPlayerVehicle() { return PlayerVehicle().get(); }

void CarController::SetPlayerVehicle(CarController* vehicle) {
  if (PlayerVehicle().get() == vehicle) return;
  // Stored before the event is raised, so subscribers that ask for the current vehicle already get
  // the new one.
  PlayerVehicle() = vehicle;
  PlayerVehicleChanged().Invoke(vehicle);
}

Event<CarController*>& CarController::PlayerVehicleChanged() {
  static Event<CarController*> changed;
  return changed;
}

void CarController::SetTuning(const CarTuning& tuning) {
  tuning_ = tuning;
  // SetFuelTank clamps between 0 and the capacity, and std::clamp needs its upper bound to be no
  // lower than the lower one.
  tuning_.fuelTankCapacity = std::max(tuning_.fuelTankCapacity, 0.0f);
  fuelTank_ = std::min(fuelTank_, tuning_.fuelTankCapacity);
  damage_ = std::min(damage_, tuning_.maxDamage);
}

void CarController::SetThrottle(float throttle) { throttle_ = std::clamp(throttle, 0.0f, 1.0f); }
void CarController::SetBrake(float brake) { brake_ = std::clamp(brake, 0.0f, 1.0f); }
void CarController::SetSteering(float steering) { steering_ = std::clamp(steering, -1.0f, 1.0f); }
void CarController::SetHandbrake(float handbrake) {
  handbrake_ = std::clamp(handbrake, 0.0f, 1.0f);
}

void CarController::StartEngine(bool instantly) {
  // A normal start requested during the countdown doesn't restart it, while an instant one ends it
  // at once.
  if (engineRunning_) return;
  if (instantly) {
    startCountdown_ = 0.0f;
    engineRunning_ = true;
  } else if (startCountdown_ <= 0.0f) {
    // A zero start time still waits for the next fixed step.
    startCountdown_ = std::max(tuning_.engineStartTime, 1e-6f);
  }
}

void CarController::KillEngine() {
  engineRunning_ = false;
  // Also cancels a start that is still counting down.
  startCountdown_ = 0.0f;
  engineRpm_ = 0.0f;
}

void CarController::SetFuelTank(float litres) {
  fuelTank_ = std::clamp(litres, 0.0f, tuning_.fuelTankCapacity);
}

void CarController::SetFuelTankCapacity(float litres) {
  // Goes through SetTuning so that the floor of 0 and the cut of a fuller tank apply here too.
  CarTuning tuning = tuning_;
  tuning.fuelTankCapacity = litres;
  SetTuning(tuning);
}

float CarController::speed() const {
  const Rigidbody* body = body_.get();
  return body ? glm::length(body->velocity()) * kMetresPerSecondToKmh : 0.0f;
}

// The projection drops sideways sliding and turns negative when the car rolls backwards, a sign
// Drive needs for its reverse speed limit.
float CarController::ForwardSpeed() const {
  const Rigidbody* body = body_.get();
  return body ? glm::dot(body->velocity(), transform().forward()) * kMetresPerSecondToKmh : 0.0f;
}

void CarController::Awake() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) {
    Debug::LogError("CarController on '" + name() + "' has no Rigidbody; one was added");
    body_ = &gameObject().AddComponent<Rigidbody>();
  }
}

void CarController::OnEnable() {
  if (!currentPlayerVehicle()) SetPlayerVehicle(this);
}

void CarController::OnDestroy() {
  if (currentPlayerVehicle() == this) SetPlayerVehicle(nullptr);
}

void CarController::Update() {
  if (!repairNow_) return;
  repairNow_ = false;
  damage_ = 0.0f;
  repaired_ = true;
}

void CarController::FixedUpdate() {
  const float dt = Time::deltaTime();
  // Counted down before Drive, so an engine that catches in this step already pulls in it.
  if (startCountdown_ > 0.0f) {
    startCountdown_ -= dt;
    if (startCountdown_ <= 0.0f) {
      startCountdown_ = 0.0f;
      engineRunning_ = true;
    }
  }
  if (canControl_) {
    Drive(dt);
  } else {
    Hold();
  }
}

void CarController::Drive(float dt) {
  const float forward = ForwardSpeed();
  const float topSpeed = std::max(tuning_.topSpeed, 1.0f);
  // No gears: revolutions rise linearly with speed in either direction. With the default tuning,
  // 45 of 90 km/h gives 700 + 1700 × 0.5 = 1550 rpm.
  engineRpm_ = engineRunning_ ? tuning_.idleRpm + (tuning_.maxRpm - tuning_.idleRpm) *
                                                      std::min(std::abs(forward) / topSpeed, 1.0f)
                              : 0.0f;

  const bool driving = engineRunning_ && fuelTank_ > 0.0f;
  float motor = 0.0f;
  if (driving) {
    // Reverse negates both the torque and the speed, so DriveShare sees a positive speed when the
    // car is backing.
    motor = reverse_ ? -tuning_.maxMotorTorque * throttle_ *
                           DriveShare(-forward, std::max(tuning_.reverseTopSpeed, 1.0f))
                     : tuning_.maxMotorTorque * throttle_ * DriveShare(forward, topSpeed);
    // Idling with the throttle released uses nothing. Full throttle at 1550 rpm uses 0.05 × 1550 /
    // 2400, about 0.032 litres per second.
    fuelTank_ = std::max(0.0f, fuelTank_ - tuning_.fuelPerSecondAtFullLoad * throttle_ *
                                               engineRpm_ / tuning_.maxRpm * dt);
    if (fuelTank_ <= 0.0f) KillEngine();  // ran dry
  }

  float footBrake = 0.0f;
  // The pedal replaces the coasting brake rather than adding to it, and an input below the dead
  // zone, such as 0.03, falls through to coasting.
  if (brake_ >= kDeadZone) {
    footBrake = tuning_.maxBrakeTorque * brake_;
  } else if (!driving || throttle_ < kDeadZone) {
    footBrake = tuning_.coastBrakeTorque;
  }
  // The handbrake comes on top of the foot brake, on the rear wheels only: with both full, 8000 +
  // 15000 = 23000 N·m.
  const float rearBrake = footBrake + tuning_.handbrakeTorque * handbrake_;
  // Steering narrows with speed so the bus stays on its wheels.
  const float speedShare = std::min(std::abs(forward) / topSpeed, 1.0f);
  // Interpolates from rest to the top speed: at half of it, 38 + (10 - 38) × 0.5 = 24 degrees.
  const float lock =
      tuning_.maxSteerAngle + (tuning_.highSpeedSteerAngle - tuning_.maxSteerAngle) * speedShare;

  for (WheelCollider* wheel : {wheels_.frontLeft.get(), wheels_.frontRight.get()}) {
    if (!wheel) continue;
    wheel->SetMotorTorque(0.0f);
    wheel->SetBrakeTorque(footBrake);
    wheel->SetSteerAngle(lock * steering_);
  }
  for (WheelCollider* wheel : {wheels_.rearLeft.get(), wheels_.rearRight.get()}) {
    if (!wheel) continue;
    wheel->SetMotorTorque(motor);
    wheel->SetBrakeTorque(rearBrake);
  }
}

// Overrides the stored inputs without clearing them, so they act again once control returns. Steer
// angles aren't written here, and no fuel is used.
void CarController::Hold() {
  engineRpm_ = engineRunning_ ? tuning_.idleRpm : 0.0f;
  for (WheelCollider* wheel : {wheels_.frontLeft.get(), wheels_.frontRight.get(),
                               wheels_.rearLeft.get(), wheels_.rearRight.get()}) {
    if (!wheel) continue;
    wheel->SetMotorTorque(0.0f);
    wheel->SetBrakeTorque(tuning_.maxBrakeTorque);
  }
}

void CarController::OnCollisionEnter(const Collision& collision) {
  const float impact = glm::length(collision.relativeVelocity);
  // Soft contacts leave both the damage and the repaired state alone. Above the threshold only the
  // excess counts: 6 m/s gives (6 - 2) × 5 = 20 points.
  if (impact <= tuning_.damageThresholdSpeed) return;
  damage_ = std::min(tuning_.maxDamage,
                     damage_ + (impact - tuning_.damageThresholdSpeed) * tuning_.damagePerSpeed);
  repaired_ = false;
}

}  // namespace engine
