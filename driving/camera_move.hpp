#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"
#include "platform/input/input.hpp"

/// The orbit camera: circles `target` at `distance`, turned by a one-finger
/// drag or by the pointer axes while two fingers are down, zoomed by a pinch
/// and by the mouse wheel. Pitch stays within `yMinLimit`..`yMaxLimit`; yaw
/// turns freely. Outside the garage it switches to the object tagged "Player"
/// 0.3 s after it starts.
class CameraMove : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float distance = 1.5f;
  /// Position interpolation factor per frame; 1 or more places the camera at once.
  std::int32_t cameraSpeed = 5;
  float xSpeed = 175.0f;
  float ySpeed = 75.0f;
  float pinchSpeed = 0.0f;
  /// Finger spacing of the previous and the current pinch frame, pixels.
  float lastDist = 0.0f;
  float curDist = 0.0f;
  std::int32_t yMinLimit = 10;
  std::int32_t yMaxLimit = 80;
  /// Yaw limits; not applied.
  std::int32_t xLimMin = -90;
  std::int32_t xLimMax = 140;
  float minDistance = 0.5f;
  float maxDistance = 1.5f;
  /// Yaw and pitch in degrees.
  float x = 0.0f;
  float y = 0.0f;
  engine::Touch touch;
  bool canDrag = false;
  bool isGarage = false;
  /// Yaw applied once when the start routine ends.
  float newXValue = -15.0f;
  float yOffset = 0.0f;

  /// One wrap by 360 (below -360 up, above 360 down), then clamped to [min, max].
  [[nodiscard]] static float ClampAngle(float angle, float min, float max);

  void Start() override;
  void Update() override;

 private:
  engine::Routine StartRoutine();
  void Pinch();
};

/// Belongs with an orbit camera; switches itself off when it has none.
class DragCamera : public engine::Component {
 public:
  engine::Ref<CameraMove> cm;

  /// Scene controls may call it; it changes nothing.
  void EnableDrag(bool enable);

  void Start() override;

 private:
  engine::Routine StartRoutine();
};

/// Removes the menu camera from garage scenes.
class MenuCamera : public engine::Component {
 public:
  void Start() override;
};
