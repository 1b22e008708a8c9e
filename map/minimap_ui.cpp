/*
 * Drives a minimap that the player can pan and zoom. Awake records the camera's size and connects
 * the buttons; each enabling then recentres the view on the player's vehicle, restores that size
 * and starts listening for gestures, and disabling undoes the listening. Pans go through
 * PanByGesture.
 */
#include "map/minimap_ui.hpp"

#include "map/gesture_target.hpp"
#include "map/map_pan.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/gestures/drag_recognizer.hpp"
#include "platform/gestures/finger_tracker.hpp"
#include "platform/render/camera.hpp"
#include "platform/text/number_format.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace Korvane::UI {

void MinimapUI::Awake() {
  if (engine::Camera* camera = minimapCamera.get()) {
    // Taken once, before any zoom, because OnEnable returns to this size at every opening.
    defaultOrthographicSize = camera->orthographicSize();
  } else {
    engine::Debug::LogError("The minimap '" + gameObject().name() + "' has no camera");
  }
  if (zoomInButton) zoomInClicked_ = zoomInButton->onClick.Subscribe([this] { Zoom(true); });
  if (zoomOutButton) zoomOutClicked_ = zoomOutButton->onClick.Subscribe([this] { Zoom(false); });
}

void MinimapUI::OnEnable() {
  SetPlayerPosition();
  if (engine::Camera* camera = minimapCamera.get()) {
    camera->SetOrthographicSize(defaultOrthographicSize);
  }
  SwitchGestureInput(fingerTracker.get(), recognizer.get(), true);
  gestures_ = engine::GestureEvents::OnGesture.Subscribe(
      [this](const engine::Gesture& gesture) { OnGesture(gesture); });
}

void MinimapUI::OnDisable() {
  // The gesture event is shared, so a subscription left open would keep panning a closed map.
  gestures_.Disconnect();
  SwitchGestureInput(fingerTracker.get(), recognizer.get(), false);
}

void MinimapUI::SetPlayerPosition() {
  engine::Camera* camera = minimapCamera.get();
  const engine::CarController* vehicle = engine::CarController::currentPlayerVehicle();
  if (!camera || !vehicle) return;
  const engine::Vector3 over = vehicle->transform().position();
  engine::Transform& view = camera->transform();
  // Only x and z follow the vehicle; the camera keeps its height above the map.
  view.SetPosition({over.x, view.position().y, over.z});
}

void MinimapUI::Zoom(bool zoomIn) {
  engine::Camera* camera = minimapCamera.get();
  if (!camera) return;
  // A smaller orthographic size shows less of the world, so zooming in subtracts the step.
  const float size =
      camera->orthographicSize() + (zoomIn ? -stepOrthographicSize : stepOrthographicSize);
  camera->SetOrthographicSize(size);
  // Each button goes off once its limit is reached: with a minimum of 40 and a step of 10, zooming
  // in from 50 gives 40 and disables zooming in.
  if (zoomInButton) zoomInButton->SetInteractable(size > minOrthographicSize);
  if (zoomOutButton) zoomOutButton->SetInteractable(size < maxOrthographicSize);
}

void MinimapUI::OnGesture(const engine::Gesture& gesture) {
  engine::Camera* camera = minimapCamera.get();
  if (!camera || !PanByGesture(camera->transform(), target.get(), gesture, movingSpeed)) return;
  if (gesture.state == engine::GestureRecognitionState::Ended) {
    engine::Debug::Log(engine::NumberFormat::Int(static_cast<long long>(gesture.fingers.size())));
  }
}

}  // namespace Korvane::UI
