#pragma once

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"
#include "platform/gestures/gesture.hpp"

namespace engine {
class Button;
class Camera;
class DragRecognizer;
class FingerTracker;
}  // namespace engine

namespace Korvane::UI {

class GestureTarget;

/// The minimap panel: the town from above through an orthographic top-down
/// camera. Opening it (enabling the panel) centres the camera over the
/// player's vehicle at the default zoom and switches its gesture input on;
/// a drag that began on `target` pans the camera by the drag's direction,
/// one step per gesture event; two buttons zoom in fixed steps between two
/// limits. Closing it switches the gesture input off. Panning and zoom are not
/// kept between openings; the buttons' interactable flags are.
///
/// Build the panel hidden; its camera, target, buttons, tracker and
/// recognizer are scene content (the tracker's object is shown and hidden
/// with the map).
class MinimapUI : public engine::Component {
 public:
  /// The top-down camera (orthographic, looking down, +z at the screen's top).
  engine::Ref<engine::Camera> minimapCamera;
  /// The map's drag area.
  engine::Ref<GestureTarget> target;
  engine::Ref<engine::Button> zoomInButton;
  engine::Ref<engine::Button> zoomOutButton;
  /// World units the camera moves per gesture event.
  float movingSpeed = 2.0f;
  /// View sizes (half the visible height, world units) the zoom-in and the
  /// zoom-out button may reach, and the change per press. The size itself is
  /// not clamped: a default that is not a whole number of steps from a limit
  /// lets the buttons pass it by less than a step.
  float minOrthographicSize = 100.0f;
  float maxOrthographicSize = 225.0f;
  float stepOrthographicSize = 25.0f;
  engine::Ref<engine::FingerTracker> fingerTracker;
  engine::Ref<engine::DragRecognizer> recognizer;
  /// The camera's view size when the panel was created; restored at each opening.
  float defaultOrthographicSize = 0.0f;

  /// Centres the camera over the player's vehicle, keeping its height; does
  /// nothing without a vehicle.
  void SetPlayerPosition();

  /// Takes the default size and binds the zoom buttons.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// One press: a step in or out, then each button interactable while its
  /// limit is not reached.
  void Zoom(bool zoomIn);
  void OnGesture(const engine::Gesture& gesture);

  engine::Connection zoomInClicked_;
  engine::Connection zoomOutClicked_;
  engine::Connection gestures_;
};

}  // namespace Korvane::UI
