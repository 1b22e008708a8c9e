/*
 * Sets up the renderer's own material as water, moves its texture offset each frame and returns it
 * to the standard shader on disable. `offset_` survives a disable, so the ripples resume where
 * they stopped.
 */
#include "scenery/scrolling_water.hpp"

#include <glm/glm.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/scenery_shaders.hpp"

namespace Korvane::Scenery {

namespace shaders = engine::scenery_shaders;

void ScrollingWater::OnEnable() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer) return;
  const auto& material = renderer->material();
  material->SetShader(std::string(shaders::kWater));
  material->SetColor(deepColor);
  material->SetColor(shaders::kShallowColor, shallowColor);
  material->SetFloat(shaders::kWaveLength, waveLength);
  material->SetMainTextureOffset(offset_);
}

void ScrollingWater::Update() {
  const float dt = engine::Time::deltaTime();
  if (dt == 0.0f) return;
  // Wrapped, so the offset keeps its precision however long the scene runs.
  offset_ = glm::fract(offset_ + scrollSpeed * dt);
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    renderer->material()->SetMainTextureOffset(offset_);
  }
}

void ScrollingWater::OnDisable() {
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) {
    // The main colour is left as set, which gives the flat deep-coloured surface.
    renderer->material()->SetShader(std::string(engine::Material::kStandardShader));
  }
}

}  // namespace Korvane::Scenery
