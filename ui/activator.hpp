#pragma once

#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"
#include "platform/vehicle/car_camera.hpp"

namespace engine {
class CarController;
class GameObject;
}  // namespace engine

namespace Korvane::UI {

/// One group of objects and the active value they take.
struct ActivatorObjects {
  bool enable = false;
  std::vector<engine::Ref<engine::GameObject>> parts;
};

/// The groups applied when the player camera is in `mode`.
struct ActivatorList {
  engine::CarCameraMode mode = engine::CarCameraMode::ThirdPerson;
  std::vector<ActivatorObjects> objects;
};

/// Shows or hides objects of a vehicle by the player camera's mode: on
/// enable, on start and on every mode change, but only while its own vehicle
/// is the player's current vehicle. Nothing is undone for other modes: each
/// mode lists what appears and what disappears in it; the later group wins.
class Activator : public engine::Component {
 public:
  std::vector<ActivatorList> activators;
  /// The car controller on this object, found at start.
  engine::Ref<engine::CarController> rController;

  /// Applies every group listed for `mode`, in list order; no mode, or a
  /// vehicle that is not the current one, changes nothing.
  void ActivateObjects(std::optional<engine::CarCameraMode> mode);
  void OnCameraChanged(engine::CarCameraMode mode) { ActivateObjects(mode); }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  static std::optional<engine::CarCameraMode> CurrentMode();

  engine::Connection cameraChanged_;
};

}  // namespace Korvane::UI
