/*
 * Presents the selected level as an offer and lets the player pan its map. Enabling the panel runs
 * Setup, then switches the gesture input on and subscribes to gestures; disabling it undoes the
 * last two in reverse order. Setup reads the offer from the game controller, so a level has to be
 * selected before the panel is enabled.
 */
#include "map/pick_level_ui.hpp"

#include <string>

#include "game/game_controller.hpp"
#include "game/level.hpp"
#include "game/waypoint.hpp"
#include "map/gesture_target.hpp"
#include "map/map_pan.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/gestures/drag_recognizer.hpp"
#include "platform/gestures/finger_tracker.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/text/number_format.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace Korvane::UI {
namespace {

using Korvane::Game::GameController;

void Write(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->SetText(std::move(value));
}

/// Every waypoint under the route's object counts, shown or hidden.
long long WaypointCount(const Korvane::Game::Level& level) {
  // A level without a route counts as zero waypoints, so its distance comes out as zero.
  if (!level.path) return 0;
  return static_cast<long long>(
      level.path->gameObject()
          .GetComponentsInChildren<Korvane::Game::Waypoint>(/*includeInactive=*/true)
          .size());
}

}  // namespace

void PickLevelUI::OnEnable() {
  Setup();
  // Runs even when Setup returned early, so the map can still be panned without a selected level.
  SwitchGestureInput(fingerTracker.get(), recognizer.get(), true);
  gestures_ = engine::GestureEvents::OnGesture.Subscribe(
      [this](const engine::Gesture& gesture) { OnGesture(gesture); });
}

void PickLevelUI::OnDisable() {
  gestures_.Disconnect();
  SwitchGestureInput(fingerTracker.get(), recognizer.get(), false);
}

void PickLevelUI::Setup() {
  GameController* controller = GameController::Instance();
  const Korvane::Game::Level* level = controller ? controller->selectedLevel.get() : nullptr;
  // Checked before the vehicle is touched, so a missing level does not leave the player frozen.
  if (!level) {
    engine::Debug::LogError("The level picker has no selected level to offer");
    return;
  }
  if (engine::CarController* vehicle = engine::CarController::currentPlayerVehicle()) {
    if (engine::Rigidbody* body = vehicle->rigidbody()) body->SetIsKinematic(true);
    vehicle->KillEngine();
    vehicle->SetCanControl(false);
  }
  Write(costText, "$ " + engine::NumberFormat::Int(level->coins));
  // With the default 25 metres per waypoint, a route of 12 waypoints reads 300 m.
  Write(distanceText, engine::NumberFormat::Int(distanceModifier * WaypointCount(*level)) + " m");
  Write(timerText, engine::NumberFormat::Fixed(level->minutes, 0) + ":" +
                       engine::NumberFormat::Fixed(level->seconds, 0));
  controller->ShowInfiniteLevel(true);
}

void PickLevelUI::Close() {
  if (GameController* controller = GameController::Instance()) controller->ShowInfiniteLevel(false);
}

void PickLevelUI::OnGesture(const engine::Gesture& gesture) {
  // Without a camera the gesture is dropped.
  if (engine::Camera* camera = wholeCamera.get()) {
    PanByGesture(camera->transform(), target.get(), gesture, movingSpeed);
  }
}

}  // namespace Korvane::UI
