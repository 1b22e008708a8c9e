#pragma once

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"
#include "platform/gestures/gesture.hpp"

namespace engine {
class Camera;
class DragRecognizer;
class FingerTracker;
class Text;
}  // namespace engine

namespace Korvane::UI {

class GestureTarget;

/// The level picker of endless mode: the offer of GameController's
/// `selectedLevel` (reward, route length, time limit) with a map view of its
/// route. Each opening (enabling the panel; showing an open panel again does
/// nothing) freezes the player's vehicle, writes the texts and shows the
/// route. The play control (scene content) calls
/// GameController::PlayInifiniteLevel; `Close` declines the offer.
///
/// While open it pans `wholeCamera` by the gestures of drags that began on
/// `target`, as the minimap does, with its own tracker and recognizer (either
/// may be left empty, for example when another map's input serves it).
class PickLevelUI : public engine::Component {
 public:
  /// The camera of the panel's map view; panning moves it.
  engine::Ref<engine::Camera> wholeCamera;
  /// The view's drag area.
  engine::Ref<GestureTarget> target;
  /// "$ <coins>", "<metres> m", "<minutes>:<seconds>".
  engine::Ref<engine::Text> costText;
  engine::Ref<engine::Text> distanceText;
  engine::Ref<engine::Text> timerText;
  /// World units the camera moves per gesture event.
  float movingSpeed = 2.0f;
  /// Metres of route per waypoint.
  int distanceModifier = 25;
  engine::Ref<engine::FingerTracker> fingerTracker;
  engine::Ref<engine::DragRecognizer> recognizer;

  /// Freezes the vehicle (kinematic, engine off, no control), writes the
  /// texts of the selected level and shows its route. Logs and does nothing
  /// without a game controller or a selected level.
  void Setup();
  /// Declines the offer: GameController::ShowInfiniteLevel(false) hides the
  /// route, gives the vehicle back and hides the stop for five seconds. The
  /// panel itself and the pause overlay are hidden by the scene's controls.
  void Close();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGesture(const engine::Gesture& gesture);

  engine::Connection gestures_;
};

}  // namespace Korvane::UI
