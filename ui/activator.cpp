/*
 * Switches parts of a vehicle to suit the camera mode, with ActivateObjects as the one place that
 * does it. Between OnEnable and OnDisable, a subscription to the camera's mode event feeds that
 * same method.
 */
#include "ui/activator.hpp"

#include "platform/core/game_object.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace Korvane::UI {

std::optional<engine::CarCameraMode> Activator::CurrentMode() {
  if (engine::CarCamera* camera = engine::CarCamera::current()) return camera->mode();
  return std::nullopt;
}

void Activator::OnEnable() {
  ActivateObjects(CurrentMode());
  cameraChanged_ = engine::CarCamera::ModeChanged().Subscribe(
      [this](engine::CarCameraMode mode) { OnCameraChanged(mode); });
}

void Activator::OnDisable() { cameraChanged_.Disconnect(); }

void Activator::Start() {
  rController = gameObject().GetComponent<engine::CarController>();
  // The controller is looked up just above, so the call in OnEnable may have compared an empty
  // reference with the player's vehicle and changed nothing. This repeats it with the controller
  // known.
  ActivateObjects(CurrentMode());
}

void Activator::ActivateObjects(std::optional<engine::CarCameraMode> mode) {
  if (!mode) return;
  // Both absent counts as the same vehicle.
  if (engine::CarController::currentPlayerVehicle() != rController.get()) return;
  for (const ActivatorList& entry : activators) {
    if (entry.mode != *mode) continue;
    for (const ActivatorObjects& group : entry.objects) {
      for (const auto& part : group.parts) {
        if (part) part->SetActive(group.enable);
      }
    }
  }
}

}  // namespace Korvane::UI
