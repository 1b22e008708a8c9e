#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/core/routine.hpp"
#include "platform/physics/rigidbody.hpp"

/// The chase camera's framings.
enum class CameraMode { NonTrailer = 0, WithTrailer = 1 };

/// The chase camera of the truck scenes: trails the truck tagged "Player" at
/// `height` above and `distance` behind its target point, turning after it
/// with a damping that grows with the truck's speed (a truck at rest does not
/// turn it). Its start also applies a stored "Resolution" of 506, 720 or
/// 1080, and reloads the scene on every start that does not find "Loaded" at
/// 3 (storing 3; the start after it stores 7).
class SmoothFollow : public engine::Component {
 public:
  /// Speed (m/s) from which the full turning rate applies.
  static constexpr float kFullDampingSpeed = 40.0f / 3.0f;

  CameraMode cameraMode = CameraMode::NonTrailer;
  /// The followed truck; found at start.
  engine::Ref<engine::GameObject> target;
  float distance = 10.0f;
  float height = 5.0f;
  float heightDamping = 2.0f;
  /// Overwritten every frame by the speed rule.
  float rotationDamping = 3.0f;
  /// Target point relative to the truck, turned with its heading.
  engine::Vector3 offset{0.0f};
  engine::Ref<engine::Rigidbody> CarRigidBody;
  float nonTrailerHeight = 3.2f;
  float withTrailerHeight = 7.25f;
  float nonTrailerDistance = 10.76f;
  float withTrailerDistance = 25.71f;

  /// Takes the framing of `mode`; other values change only `cameraMode`.
  void UpdateCameraMode(CameraMode mode);

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Routine StartRoutine();
  void ApplyStoredResolution();
  void ReloadToggle();
};

/// Angle interpolation the shorter way round, `t` clamped to 0..1 (degrees).
[[nodiscard]] float LerpAngle(float from, float to, float t);
