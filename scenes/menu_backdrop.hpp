#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"

namespace busdrive::scenes {

/// Swings its object to and fro on an arc round `target`, looking at it:
/// `swing` degrees either side of `bearing` (degrees clockwise from north,
/// where the object stands seen from the target), one sway every `period`
/// seconds of game time, `distance` away and `height` above the target.
class CameraSway : public engine::Component {
 public:
  engine::Vector3 target{0.0f};
  float bearing = 180.0f;
  float swing = 10.0f;
  float period = 40.0f;
  float distance = 20.0f;
  float height = 2.0f;

  void Start() override { Place(); }
  void Update() override { Place(); }
  /// Moves the object to where the sway has it now.
  void Place();
};

/// The main menu's backdrop, under a root "Menu Backdrop": grass, a street
/// with its painted road, kerbs and pavements, a row of town buildings with
/// window facades and roofs behind trees, and the city bus ("Menu Bus")
/// standing at the kerb in the sun; the main camera ("Main Camera", with its
/// `CameraSway`) and the sun. Drawn only: nothing in it is solid.
void BuildMenuBackdrop(engine::Scene& scene);

}  // namespace busdrive::scenes
