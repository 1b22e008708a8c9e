#pragma once

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace engine {

/// The driving figures of a car. The defaults are a 12 t city bus on rear-wheel
/// drive: from rest it reaches 50 km/h on flat ground in about 15 s, and full
/// braking stops it from there within about 18 m.
struct CarTuning {
  /// N·m per driven wheel at full throttle from rest; the drive fades to
  /// nothing at the top speed (by the square of the speed's share of it).
  float maxMotorTorque = 3720.0f;
  /// km/h forwards and in reverse.
  float topSpeed = 90.0f;
  float reverseTopSpeed = 20.0f;
  /// N·m per wheel at full brake, and per rear wheel at full handbrake.
  float maxBrakeTorque = 8000.0f;
  float handbrakeTorque = 15000.0f;
  /// N·m per wheel with neither throttle nor brake: engine braking and rolling loss.
  float coastBrakeTorque = 600.0f;
  /// Degrees of the front wheels at full lock, at rest and at the top speed.
  float maxSteerAngle = 38.0f;
  float highSpeedSteerAngle = 10.0f;
  /// Seconds a normal start takes before the engine runs.
  float engineStartTime = 1.0f;
  float idleRpm = 700.0f;
  float maxRpm = 2400.0f;
  /// Litres.
  float fuelTankCapacity = 62.0f;
  /// Litres per second at full throttle and full revolutions; use scales with
  /// throttle × rpm / maxRpm, so a full tank lasts about 20 minutes flat out.
  float fuelPerSecondAtFullLoad = 0.05f;
  /// A collision faster than this (m/s, relative) damages the car by
  /// `damagePerSpeed` points per m/s above it, up to `maxDamage`.
  float damageThresholdSpeed = 2.0f;
  float damagePerSpeed = 5.0f;
  float maxDamage = 100.0f;
};

/// The four wheels a car drives on: front ones steer, rear ones drive.
struct CarWheels {
  Ref<WheelCollider> frontLeft;
  Ref<WheelCollider> frontRight;
  Ref<WheelCollider> rearLeft;
  Ref<WheelCollider> rearRight;
};

/// The car controller of the vehicle-physics package: turns throttle, brake,
/// steering and handbrake inputs into torques and steer angles on four
/// WheelColliders of the Rigidbody on its object, runs the engine and its
/// fuel, and takes damage in collisions.
///
/// The car drives only while it may be controlled, its engine runs and there
/// is fuel; when it may not be controlled it holds still on full brakes.
/// Fuel is used only while driving; an empty tank stops the engine. Inputs
/// act at the next fixed step. The first controller enabled while there is
/// no current player vehicle becomes it.
class CarController final : public Component {
 public:
  /// The player's vehicle, or nullptr.
  [[nodiscard]] static CarController* currentPlayerVehicle();
  /// Makes `vehicle` (or nobody) the player's vehicle; raises the change event
  /// when it changes.
  static void SetPlayerVehicle(CarController* vehicle);
  /// Raised with the new player vehicle (or nullptr) after every change.
  [[nodiscard]] static Event<CarController*>& PlayerVehicleChanged();

  [[nodiscard]] const CarTuning& tuning() const { return tuning_; }
  /// Capacities follow at once; a fuller tank than the new capacity is cut.
  void SetTuning(const CarTuning& tuning);
  void SetWheels(const CarWheels& wheels) { wheels_ = wheels; }
  [[nodiscard]] const CarWheels& wheels() const { return wheels_; }
  /// The body it drives (on its own object); added at Awake when missing.
  [[nodiscard]] Rigidbody* rigidbody() const { return body_.get(); }

  /// Whether the player (or an autopilot) drives it.
  [[nodiscard]] bool canControl() const { return canControl_; }
  void SetCanControl(bool canControl) { canControl_ = canControl; }

  /// 0..1, −1..1 for steering (positive turns right); values beyond are clamped.
  void SetThrottle(float throttle);
  void SetBrake(float brake);
  void SetSteering(float steering);
  void SetHandbrake(float handbrake);
  /// In reverse the throttle drives backwards.
  void SetReverse(bool reverse) { reverse_ = reverse; }
  [[nodiscard]] float throttle() const { return throttle_; }
  [[nodiscard]] float brake() const { return brake_; }
  [[nodiscard]] float steering() const { return steering_; }
  [[nodiscard]] float handbrake() const { return handbrake_; }
  [[nodiscard]] bool reverse() const { return reverse_; }

  /// A normal start turns the engine over for `engineStartTime` seconds first.
  void StartEngine() { StartEngine(false); }
  void StartEngine(bool instantly);
  void KillEngine();
  [[nodiscard]] bool engineRunning() const { return engineRunning_; }
  [[nodiscard]] bool engineStarting() const { return startCountdown_ > 0.0f; }
  [[nodiscard]] float engineRpm() const { return engineRpm_; }

  /// Litres; kept within 0..capacity. A full tank at creation.
  [[nodiscard]] float fuelTank() const { return fuelTank_; }
  void SetFuelTank(float litres);
  [[nodiscard]] float fuelTankCapacity() const { return tuning_.fuelTankCapacity; }
  /// Changes the capacity only (same as through the tuning).
  void SetFuelTankCapacity(float litres);

  /// Damage points, 0..maxDamage.
  [[nodiscard]] float damage() const { return damage_; }
  /// No damage since the last repair (true when new).
  [[nodiscard]] bool repaired() const { return repaired_; }
  /// Setting it repairs the car at its next frame, then it reads false again.
  [[nodiscard]] bool repairNow() const { return repairNow_; }
  void SetRepairNow(bool repairNow) { repairNow_ = repairNow; }

  /// km/h, whichever way it moves.
  [[nodiscard]] float speed() const;

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

  /// Signed km/h along the car's forward axis.
  [[nodiscard]] float ForwardSpeed() const;
  void Drive(float dt);
  void Hold();

  CarTuning tuning_;
  CarWheels wheels_;
  Ref<Rigidbody> body_;
  bool canControl_ = true;
  float throttle_ = 0.0f;
  float brake_ = 0.0f;
  float steering_ = 0.0f;
  float handbrake_ = 0.0f;
  bool reverse_ = false;
  bool engineRunning_ = false;
  float startCountdown_ = 0.0f;
  float engineRpm_ = 0.0f;
  float fuelTank_ = CarTuning{}.fuelTankCapacity;
  float damage_ = 0.0f;
  bool repaired_ = true;
  bool repairNow_ = false;
};

}  // namespace engine
