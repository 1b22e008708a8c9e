#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace Korvane::Scenery {

/// Fades the LensFlare of its object's Light in and out as the light comes
/// into the main camera's sight or is hidden: a light behind the camera, off
/// (intensity 0), or with something solid between it and the camera (see
/// SolidOccluders) fades to nothing over `fadeSeconds` of game time, and back
/// when seen again. Still while the time scale is 0.
class FlareFader : public engine::Component {
 public:
  float fadeSeconds = 0.2f;
  /// How far away a directional light (the sun) stands, metres.
  float sunDistance = 900.0f;
  /// The sight line stops this short of the light, so the lamp's own head
  /// does not hide it.
  float clearance = 0.6f;

  /// Whether the last check found the light hidden.
  [[nodiscard]] bool hidden() const { return hidden_; }
  /// Where the flare's light stands as seen from `eye`.
  [[nodiscard]] engine::Vector3 SourceSeenFrom(const engine::Vector3& eye) const;

  void Update() override;

 private:
  bool hidden_ = false;
};

}  // namespace Korvane::Scenery
