#pragma once

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"

namespace engine {

class CarController;

/// The framings of the player camera; the stored value of a mode is its number.
enum class CarCameraMode {
  ThirdPerson = 0,
  FirstPerson = 1,
  Wheel = 2,
  Fixed = 3,
  Cinematic = 4,
  TopDown = 5,
};
inline constexpr int kCarCameraModeCount = 6;

/// Where each framing puts the camera, in metres, seconds and degrees; the
/// offsets are in the car's own axes (x right, y up, z forward).
struct CarCameraSettings {
  /// Behind and above the car, trailing it at `followRate` (1/s).
  float thirdPersonDistance = 14.0f;
  float thirdPersonHeight = 5.0f;
  float followRate = 5.0f;
  float lookHeight = 1.5f;
  /// The driver's seat, looking ahead.
  Vector3 firstPersonOffset{-0.7f, 2.3f, 5.0f};
  /// Low beside the front left wheel, looking ahead.
  Vector3 wheelOffset{-1.7f, 0.6f, 2.5f};
  /// A post ahead of the car at the side; it is moved on once the car is
  /// farther away than `fixedRange`.
  float fixedAhead = 30.0f;
  float fixedSide = 8.0f;
  float fixedHeight = 3.0f;
  float fixedRange = 45.0f;
  /// Circling the car.
  float cinematicRadius = 16.0f;
  float cinematicHeight = 6.0f;
  float cinematicTurnRate = 20.0f;
  /// Straight above, the car's front at the top of the view.
  float topDownHeight = 35.0f;
};

/// The player camera of the vehicle-physics package: places its own object
/// after the frame's LateUpdates (in its LateUpdate) to frame the target car
/// (the current player vehicle unless one is set) in one of six modes. A
/// Camera component on the same object draws from that pose. The newest
/// enabled one is the current player camera.
class CarCamera final : public Component {
 public:
  /// The current player camera, or nullptr.
  [[nodiscard]] static CarCamera* current();
  /// Raised for every subscriber, process-wide, with the new mode whenever a
  /// player camera's mode changes.
  [[nodiscard]] static Event<CarCameraMode>& ModeChanged();

  [[nodiscard]] CarCameraMode mode() const { return mode_; }
  /// Switching to the mode it has already changes nothing and raises nothing.
  void SetMode(CarCameraMode mode);
  /// The next mode in number order, after the last one the first.
  void ChangeCamera();

  /// The car it frames: the one set, else the current player vehicle.
  [[nodiscard]] CarController* target() const;
  void SetTarget(CarController* car) { target_ = car; }
  [[nodiscard]] const CarCameraSettings& settings() const { return settings_; }
  void SetSettings(const CarCameraSettings& settings) { settings_ = settings; }

 private:
  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  /// Jumps to the framing of the current mode (after a mode change or a new target).
  void Frame(const Transform& car, float dt, bool snap);
  void PlaceFixedPost(const Transform& car);

  CarCameraMode mode_ = CarCameraMode::ThirdPerson;
  Ref<CarController> target_;
  Ref<CarController> framed_;  // the car framed last frame
  CarCameraSettings settings_;
  bool snap_ = true;
  Vector3 fixedPost_{0.0f};
  float orbitAngle_ = 0.0f;
};

}  // namespace engine
