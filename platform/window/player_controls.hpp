#pragma once

#include "platform/core/component.hpp"

namespace engine {

/// The keys of a game played in a window, for the player's vehicle and
/// camera: the "Vertical" axis (W/S, the arrows, a controller) is the
/// throttle forwards and the brake, and once the bus stands still the
/// throttle in reverse (and the other way round); "Horizontal" (A/D, the
/// arrows, a stick) steers; Space is the handbrake; C switches the player
/// camera to its next mode; Escape goes to the scene's BackHandler (its
/// pause menu) where it has one, and otherwise asks the application to quit.
///
/// Drives the current player vehicle, whichever it is, from its Update (the
/// car takes the inputs at its next fixed step).
class PlayerControls final : public Component {
 public:
  /// Below this speed (km/h) a pedal against the direction of travel changes
  /// direction instead of braking.
  static constexpr float kStandingSpeed = 1.0f;

  void Update() override;
};

}  // namespace engine
