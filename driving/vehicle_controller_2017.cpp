/*
 * Runs a feedback loop between driving input and truck motion. Move only stores the inputs; each
 * frame Update turns them into motor torque, brake torque and steering angle, then measures speed
 * and direction for the next frame. The GearBox routine runs beside it and picks currentGear from
 * that speed, and currentGear in turn selects the torque factor in GearPower and the revolution
 * band in CalculateRevs.
 */
#include "driving/vehicle_controller_2017.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "driving/vehicle_audio_2017.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace {

// Throttle values this close to 0 count as idle.
constexpr float kIdleThrottle = 0.07f;
// The cab's wheel model leans back this far and turns six times the road wheel.
constexpr float kSteeringWheelTilt = 34.0f;
constexpr float kSteeringWheelRatio = -6.0f;
constexpr float kLowDrag = 0.1f;
constexpr float kHighDrag = 0.3f;
constexpr float kGearboxPeriod = 0.01f;

}  // namespace

void VehicleController2017::Move(float motor, float steer, bool hand) {
  throttleInput = motor;
  steerInput = steer;
  handBrake = hand;
}

void VehicleController2017::LightIntensity(int type, float value) {
  for (const auto& light : type == 0 ? brakeLights : reverseLights) {
    if (light) light->SetIntensity(value);
  }
}

float VehicleController2017::CurveFactor(float x) { return 1.0f - (1.0f - x) * (1.0f - x); }

float VehicleController2017::ULerp(float from, float to, float value) {
  return (1.0f - value) * from + value * to;
}

void VehicleController2017::Start() {
  StartCoroutine(GearBox());
  if (!Wheel_Colliders.empty() && Wheel_Colliders[0]) {
    if (engine::Rigidbody* body = Wheel_Colliders[0]->attachedRigidbody()) {
      body->SetCenterOfMass(engine::Vector3{0.0f});
    }
  }
  rigid = GetComponent<engine::Rigidbody>();
  if (rigid) {
    rigid->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    rigid->SetCenterOfMass(engine::Vector3{0.0f});
  }
  audioTruck = GetComponent<VehicleAudio2017>();
}

void VehicleController2017::Update() {
  EngineStep();
  ReversingBeeper();
  MeasureSpeed();
  PlaceWheelModels();
  TurnSteeringWheel();
}

// With ten gears, gear 2 holds while speed / nextGearSpeed lies between 0.2 and 0.3, which is 60
// to 90 mph for 300: below that it drops to 1, above it rises to 3. A pass shifts by one gear at
// most, because f and upLimit are taken before any shift and a value under the lower bound cannot
// exceed the upper one.
engine::Routine VehicleController2017::GearBox() {
  for (;;) {
    co_await engine::WaitForSeconds(kGearboxPeriod);
    // Backward travel stays in gear 0 at any speed; f ignores direction and would otherwise shift
    // up.
    if (reversing) {
      currentGear = 0;
      continue;
    }
    const float f = std::abs(currentSpeed / nextGearSpeed);
    const float upLimit = static_cast<float>(currentGear + 1) / static_cast<float>(numberOfGears);
    if (currentGear >= 1 &&
        f < static_cast<float>(currentGear) / static_cast<float>(numberOfGears)) {
      SetEngineVolume(0.7f);
      co_await engine::NextFrame();
      SetEngineVolume(1.0f);
      --currentGear;
    }
    if (f > upLimit && currentGear < numberOfGears - 1) {
      SetEngineVolume(0.3f);
      // currentGear changes only after the wait, so torque and revolutions stay with the old gear
      // while the engine is quiet.
      co_await engine::WaitForSeconds(GearShiftDelay);
      SetEngineVolume(1.0f);
      ++currentGear;
    }
  }
}

void VehicleController2017::SetEngineVolume(float volume) {
  if (audioTruck && audioTruck->audioSource) audioTruck->audioSource->SetVolume(volume);
}

void VehicleController2017::EngineStep() {
  // Revolutions are updated even without control; the return below then leaves torques, steering
  // and lights as they were last set.
  CalculateRevs();
  if (!canControll) return;
  if (rigid) rigid->SetDrag(currentSpeed >= maxSpeed ? kHighDrag : kLowDrag);
  Drive();
  Steer();
  BrakesAndLights();
}

void VehicleController2017::CalculateRevs() {
  const auto gears = static_cast<float>(numberOfGears);
  const auto gear = static_cast<float>(currentGear);
  // In gear 2 of ten at 75 mph the share is 0.25, halfway through the band 0.2 to 0.3, so f is
  // 0.5.
  const float f = engine::Clamp01(engine::InverseLerp(gear / gears, (gear + 1.0f) / gears,
                                                      std::abs(currentSpeed / nextGearSpeed)));
  // The share of the gap closed grows with frame time, 10% in a 0.02 s frame; the cap at 1 stops a
  // frame longer than 0.2 s from overshooting f.
  GearFactor = glm::mix(GearFactor, f, std::min(engine::Time::deltaTime() * 5.0f, 1.0f));
  // Higher gears start from a higher floor: gear 2 runs from 0.36 to 1, so a settled GearFactor of
  // 0.5 gives 0.68.
  Revs = ULerp(CurveFactor(gear / gears), 1.0f, GearFactor);
}

float VehicleController2017::GearPower() {
  if (currentGear >= 0 && static_cast<std::size_t>(currentGear) < gearsPower.size()) {
    return gearsPower[static_cast<std::size_t>(currentGear)];
  }
  if (!reportedGears_) {
    reportedGears_ = true;
    engine::Debug::LogError(
        fmt::format("VehicleController2017 on \"{}\": gearsPower has {} entries, none for gear {}; "
                    "the gear drives nothing",
                    name(), gearsPower.size(), currentGear));
  }
  return 0.0f;
}

void VehicleController2017::Drive() {
  // Reverse torque is capped at half the forward limit: with 1400 the range is -700 to 1400,
  // whatever the gear factor.
  const float torque =
      std::clamp(enginePower * throttleInput * GearPower(), -0.5f * enginePower, enginePower);
  for (std::size_t i = 2; i < 4 && i < Wheel_Colliders.size(); ++i) {
    if (Wheel_Colliders[i]) Wheel_Colliders[i]->SetMotorTorque(torque);
  }
}

void VehicleController2017::Steer() {
  // Below 10 mph the bound is wider than full lock; at 0 mph it is unbounded.
  const float bound = maxSteer / (currentSpeed / 10.0f);
  // With 43 degrees of lock the bound is 21.5 at 20 mph and 8.6 at 50 mph, so full input steers
  // less the faster the truck goes.
  const float angle = std::clamp(maxSteer * steerInput, -bound, bound);
  for (std::size_t i = 0; i < 2 && i < Wheel_Colliders.size(); ++i) {
    if (Wheel_Colliders[i]) Wheel_Colliders[i]->SetSteerAngle(angle);
  }
}

void VehicleController2017::SetBrakes(float front, float rear) {
  for (std::size_t i = 0; i < 4 && i < Wheel_Colliders.size(); ++i) {
    if (Wheel_Colliders[i]) Wheel_Colliders[i]->SetBrakeTorque(i < 2 ? front : rear);
  }
}

void VehicleController2017::BrakesAndLights() {
  if (handBrake) {
    for (std::size_t i = 2; i < 4 && i < Wheel_Colliders.size(); ++i) {
      if (Wheel_Colliders[i]) Wheel_Colliders[i]->SetBrakeTorque(brakePower);
    }
    LightIntensity(0, 1.0f);
  } else if (std::abs(throttleInput) <= kIdleThrottle) {
    SetBrakes(brakePower / 5.0f, brakePower / 5.0f);
    LightIntensity(0, 0.0f);
  } else if ((throttleInput < 0.0f && !reversing) || (throttleInput > 0.0f && reversing)) {
    // Throttle against the direction of travel brakes, harder in front: -0.5 while rolling forward
    // gives 700 front and 350 rear.
    SetBrakes(brakePower * std::abs(throttleInput), brakePower * std::abs(throttleInput * 0.5f));
    LightIntensity(0, 1.0f);
  } else {
    SetBrakes(0.0f, 0.0f);
    LightIntensity(0, 0.0f);
    LightIntensity(1, 0.0f);
    if (reversing && throttleInput < 0.0f) LightIntensity(1, 1.0f);
  }
}

void VehicleController2017::ReversingBeeper() {
  if (!audioTruck || !audioTruck->vehicleBackingUp) return;
  engine::AudioSource& beeper = *audioTruck->vehicleBackingUp;
  if (reversing && throttleInput < 0.0f) {
    // Started only when silent, so the sound does not restart every frame.
    if (!beeper.isPlaying()) beeper.Play();
  } else if (beeper.isPlaying()) {
    beeper.Stop();
  }
}

void VehicleController2017::MeasureSpeed() {
  if (!rigid) return;
  velocity = rigid->velocity();
  currentSpeed = glm::length(velocity) * kMph;
  localVel = transform().InverseTransformDirection(velocity);
  reversing = localVel.z < 0.0f;
}

void VehicleController2017::PlaceWheelModels() {
  const std::size_t count = std::min(Wheel_Colliders.size(), Wheel_Transforms.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (!Wheel_Colliders[i] || !Wheel_Transforms[i]) continue;
    engine::Vector3 position;
    engine::Quaternion rotation;
    Wheel_Colliders[i]->GetWorldPose(position, rotation);
    Wheel_Transforms[i]->transform().SetPositionAndRotation(position, rotation);
  }
}

void VehicleController2017::TurnSteeringWheel() {
  if (!steeringWheel || Wheel_Colliders.empty() || !Wheel_Colliders[0]) return;
  // Reads the angle after Steer has limited it, not steerInput, so the cab wheel matches the road
  // wheel: 10 degrees there turns it by -60.
  const float roadAngle = Wheel_Colliders[0]->steerAngle();
  steeringWheel->transform().SetRotation(
      transform().rotation() *
      engine::Euler(kSteeringWheelTilt, 0.0f, kSteeringWheelRatio * roadAngle));
}
