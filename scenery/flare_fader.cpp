/*
 * Moves a lens flare's visibility a little each frame towards shown or hidden. Update finds where
 * the light stands through SourceSeenFrom, asks the shared SolidOccluders whether the line to it
 * is blocked, and turns the answer into a step up or down.
 */
#include "scenery/flare_fader.hpp"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/light_effects.hpp"
#include "scenery/line_of_sight.hpp"

namespace Korvane::Scenery {

engine::Vector3 FlareFader::SourceSeenFrom(const engine::Vector3& eye) const {
  const auto* light = GetComponent<engine::Light>();
  if (light && light->type() == engine::LightType::Directional) {
    // A directional light shines along its forward axis, so its source lies the opposite way from
    // the eye.
    return eye - glm::normalize(transform().forward()) * sunDistance;
  }
  return transform().position();
}

void FlareFader::Update() {
  const float dt = engine::Time::deltaTime();
  auto* flare = GetComponent<engine::LensFlare>();
  if (dt == 0.0f || !flare) return;
  const auto* light = GetComponent<engine::Light>();
  const engine::Camera* eye = engine::Camera::main();
  hidden_ = true;
  if (light && light->intensity() > 0.0f && eye) {
    const engine::Vector3 from = eye->transform().position();
    const engine::Vector3 source = SourceSeenFrom(from);
    const engine::Vector3 toSource = source - from;
    const float distance = glm::length(toSource);
    const bool ahead = glm::dot(toSource, eye->transform().forward()) > 0.0f;
    if (ahead && distance > clearance) {
      // With a distance of 10 and a clearance of 0.6, the line covers 0.94 of the way.
      const engine::Vector3 end = from + toSource * ((distance - clearance) / distance);
      hidden_ = engine().System<SolidOccluders>().Blocked(from, end);
    }
  }
  // A frame of 0.05 s with a fade of 0.2 s moves visibility by 0.25; a fade time of zero switches
  // within one frame.
  const float step = fadeSeconds > 0.0f ? dt / fadeSeconds : 1.0f;
  flare->visibility = std::clamp(flare->visibility + (hidden_ ? -step : step), 0.0f, 1.0f);
}

}  // namespace Korvane::Scenery
