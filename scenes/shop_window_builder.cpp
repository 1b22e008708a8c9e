#include "scenes/shop_window_builder.hpp"

#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "rendering/mirror_reflection.hpp"
#include "scenes/scene_parts.hpp"

namespace busdrive::scenes {
namespace {

// The window's glass: the reflection a little darkened and cooled.
constexpr engine::Color kGlassTint{0.82f, 0.87f, 0.92f, 1.0f};
constexpr float kWindowHeight = 3.0f;
constexpr float kWindowLength = 12.0f;
constexpr float kSill = 0.6f;
// North of the town's centre line: on the building ahead of the Market stops.
constexpr float kWindowCentre = 16.0f;
// In front of the wall, so the two never fight in a picture.
constexpr float kOffWall = 0.03f;
// The reflection is looked up at screen positions, so it is stretched over
// the screen; 512 stays sharp enough for glass at a fraction of the screen's cost.
constexpr int kReflectionSize = 512;
// A plane mesh is 10 x 10.
constexpr float kPlaneSide = 10.0f;

}  // namespace

MirrorReflection* BuildShopWindow(engine::Scene& scene, const TownData& town) {
  if (town.avenues.size() < 2) return nullptr;
  const float wall = town.avenues[1] + town.roadWidth * 0.5f + town.buildingSetback - kOffWall;

  auto glass = MakeMaterial("Shop Window Glass", kGlassTint);
  glass->SetTexture(MirrorReflection::kReflectionTexture, {});
  // The plane's up (its mirror normal) turned to face down the avenue's -x side.
  engine::GameObject& window =
      AddPiece(scene, "Shop Window", nullptr, engine::MeshKind::Plane,
               {wall, kSill + kWindowHeight * 0.5f, kWindowCentre},
               {kWindowHeight / kPlaneSide, 1.0f, kWindowLength / kPlaneSide}, std::move(glass));
  window.transform().SetRotation(engine::Euler(0.0f, 0.0f, 90.0f));
  window.SetLayer(MirrorReflection::kHiddenLayer);
  auto& mirror = window.AddComponent<MirrorReflection>();
  mirror.m_TextureSize = kReflectionSize;
  mirror.m_ReflectLayers = ~(1 << kMapLayer);
  return &mirror;
}

}  // namespace busdrive::scenes
