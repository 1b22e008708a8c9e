#include "scenery/rotating_prop.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace Korvane::Scenery {

void RotatingProp::Start() { rest_ = transform().localRotation(); }

void RotatingProp::Update() {
  const float step = degreesPerSecond * engine::Time::deltaTime();
  if (step == 0.0f || glm::length(axis) == 0.0f) return;
  // Summed as an angle, so long runs do not drift as chained rotations would.
  angle_ = std::fmod(angle_ + step, 360.0f);
  if (angle_ < 0.0f) angle_ += 360.0f;
  transform().SetLocalRotation(glm::angleAxis(glm::radians(angle_), glm::normalize(axis)) * rest_);
}

}  // namespace Korvane::Scenery
