#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace Korvane::Scenery {

/// Turns its object about a local axis at a set speed of game time (a
/// windmill's sails, a fan, a rotating sign): it stands still while the time
/// scale is 0. The turn is added to the rotation the object had when the
/// component started.
class RotatingProp : public engine::Component {
 public:
  /// The axis in the object's parent space; need not be unit length.
  engine::Vector3 axis{0.0f, 1.0f, 0.0f};
  /// Degrees per second; negative turns the other way.
  float degreesPerSecond = 30.0f;

  /// Degrees turned since the start, kept within [0, 360).
  [[nodiscard]] float angle() const { return angle_; }

  void Start() override;
  void Update() override;

 private:
  engine::Quaternion rest_{1.0f, 0.0f, 0.0f, 0.0f};
  float angle_ = 0.0f;
};

}  // namespace Korvane::Scenery
