/*
 * Swaps a renderer's shared material for a facade material and back. MakeMaterial copies a style
 * into a new material; OnEnable puts `facade` on the renderer and keeps the displaced material in
 * `plain_`, from which OnDisable restores it.
 */
#include "scenery/parallax_facade.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/scenery_shaders.hpp"

namespace Korvane::Scenery {

namespace shaders = engine::scenery_shaders;

std::shared_ptr<engine::Material> ParallaxFacade::MakeMaterial(const FacadeStyle& style) {
  auto material = std::make_shared<engine::Material>("Facade");
  material->SetShader(std::string(shaders::kParallaxFacade));
  material->SetColor(style.wallColor);
  material->SetColor(shaders::kWindowColor, style.windowColor);
  material->SetColor(shaders::kInteriorColor, style.interiorColor);
  material->SetFloat(shaders::kSpacingX, style.spacing.x);
  material->SetFloat(shaders::kSpacingY, style.spacing.y);
  material->SetFloat(shaders::kWindowWidth, style.windowSize.x);
  material->SetFloat(shaders::kWindowHeight, style.windowSize.y);
  material->SetFloat(shaders::kDepth, style.depth);
  return material;
}

void ParallaxFacade::OnEnable() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  // A renderer that already draws with the facade is left alone: storing that material in `plain_`
  // would make OnDisable restore the facade.
  if (!renderer || !facade || renderer->sharedMaterial() == facade) return;
  plain_ = renderer->sharedMaterial();
  renderer->SetSharedMaterial(facade);
}

void ParallaxFacade::OnDisable() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  if (!renderer || !plain_) return;
  // Emptying `plain_` in the same step makes a repeated disable return early.
  renderer->SetSharedMaterial(std::exchange(plain_, nullptr));
}

}  // namespace Korvane::Scenery
