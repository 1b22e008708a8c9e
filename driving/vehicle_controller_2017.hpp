#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/routine.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"

class VehicleAudio2017;

/// The game's own truck controller: turns the three driving values of `Move`
/// (throttle, steering, handbrake) into torques and steering angles on four
/// wheel colliders, keeps a ten-gear automatic gearbox with a derived engine
/// revolution value, drives the brake and reverse lights and the reversing
/// beeper, and reports its speed in miles per hour.
///
/// The work happens once per frame (Update), in this order: engine step
/// (revolutions, drag, drive, steering, brakes and lights, from the speed of
/// the previous frame), beeper, speed, wheel models, cab steering wheel. The
/// gearbox is a routine that wakes every 0.01 s of game time for the life of
/// the component. Wheel order: 0 front left, 1 front right (steered), 2 and 3
/// rear (driven).
class VehicleController2017 : public engine::Component {
 public:
  /// Metres per second to miles per hour.
  static constexpr float kMph = 2.2369363f;

  bool canControll = true;
  std::vector<engine::Ref<engine::WheelCollider>> Wheel_Colliders;
  /// The visible wheels, same order and length as `Wheel_Colliders`.
  std::vector<engine::Ref<engine::GameObject>> Wheel_Transforms;
  /// The cab's steering wheel model; may be absent.
  engine::Ref<engine::GameObject> steeringWheel;
  /// Miles per hour, whichever way it moves.
  float currentSpeed = 0.0f;
  /// N·m of motor torque per driven wheel at full throttle, before the gear factor.
  float enginePower = 1400.0f;
  /// N·m of brake torque per wheel at full braking.
  float brakePower = 1400.0f;
  /// Torque factor per gear, indexed by `currentGear`; at least `numberOfGears` entries.
  std::vector<float> gearsPower;
  /// Degrees of steering at full lock.
  float maxSteer = 43.0f;
  /// Miles per hour from which the high drag applies.
  float maxSpeed = 74.0f;
  float throttleInput = 0.0f;
  float steerInput = 0.0f;
  bool handBrake = false;
  engine::Vector3 velocity{0.0f};
  engine::Vector3 localVel{0.0f};
  /// Moving backwards (the forward component of `localVel` below 0).
  bool reversing = false;
  engine::Ref<engine::Rigidbody> rigid;
  int numberOfGears = 10;
  int currentGear = 0;
  /// Smoothed position of the speed within the current gear's band, 0..1.
  float GearFactor = 0.0f;
  /// Engine revolutions, 0..1.
  float Revs = 0.0f;
  /// Seconds before an up-shift takes effect.
  float GearShiftDelay = 0.3f;
  engine::Ref<VehicleAudio2017> audioTruck;
  std::vector<engine::Ref<engine::Light>> brakeLights;
  std::vector<engine::Ref<engine::Light>> reverseLights;
  /// Configured; not read by the controller.
  bool isMobile = false;
  /// Miles per hour at the top of the highest gear band.
  float nextGearSpeed = 300.0f;

  /// Stores the driving values; they take effect in the next frame's work.
  void Move(float motor, float steer, bool hand);
  /// Intensity of every brake light (type 0) or reverse light (any other type).
  void LightIntensity(int type, float value);
  /// 1 − (1 − x)².
  [[nodiscard]] static float CurveFactor(float x);
  /// (1 − value) × from + value × to, not clamped.
  [[nodiscard]] static float ULerp(float from, float to, float value);

  void Start() override;
  void Update() override;

 private:
  engine::Routine GearBox();
  void EngineStep();
  void CalculateRevs();
  void Drive();
  void Steer();
  void BrakesAndLights();
  void ReversingBeeper();
  void MeasureSpeed();
  void PlaceWheelModels();
  void TurnSteeringWheel();
  void SetEngineVolume(float volume);
  /// The gear's torque factor; 0 (reported once) when `gearsPower` is too short.
  [[nodiscard]] float GearPower();
  void SetBrakes(float front, float rear);

  bool reportedGears_ = false;
};
