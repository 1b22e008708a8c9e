/*
 * Turns an asphalt name, a marking and two crossing flags into a road material, and puts it on a
 * road piece. RoadMaterial::Start finds the RoadSurfaces among its parents and asks MaterialFor,
 * which builds a material on the first request for a combination and returns the same one
 * afterwards. The asphalts must therefore be filled in before the pieces start.
 */
#include "scenery/road_material.hpp"

#include <array>

#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/scenery_shaders.hpp"

namespace Korvane::Scenery {
namespace {

namespace shaders = engine::scenery_shaders;

constexpr std::array<std::pair<std::string_view, RoadMarkings>, 4> kMarkingNames{{
    {"none", RoadMarkings::None},
    {"dashed", RoadMarkings::Dashed},
    {"solid", RoadMarkings::Solid},
    {"edges", RoadMarkings::Edges},
}};

// The centre line as the number handed to the shader: 0 for none, 1 dashed, 2 solid. Edges shares
// 0 with None; the two differ in kEdgeLines.
float CentreLineOf(RoadMarkings markings) {
  switch (markings) {
    case RoadMarkings::Dashed:
      return 1.0f;
    case RoadMarkings::Solid:
      return 2.0f;
    case RoadMarkings::None:
    case RoadMarkings::Edges:
      break;
  }
  return 0.0f;
}

}  // namespace

// The match is exact, so "Dashed" with a capital finds nothing.
std::optional<RoadMarkings> RoadMarkingsNamed(std::string_view name) {
  for (const auto& [text, markings] : kMarkingNames) {
    if (text == name) return markings;
  }
  return std::nullopt;
}

std::shared_ptr<engine::Material> RoadSurfaces::MaterialFor(const std::string& asphalt,
                                                            RoadMarkings markings,
                                                            bool crossingAtStart,
                                                            bool crossingAtEnd) {
  // Checked before `made_` is indexed, because indexing would leave an empty entry for an unknown
  // name.
  const auto colour = asphalts.find(asphalt);
  if (colour == asphalts.end()) return nullptr;
  // A reference into the map, so the assignment below also fills the cache.
  std::shared_ptr<engine::Material>& material =
      made_[{asphalt, markings, crossingAtStart, crossingAtEnd}];
  // A material made earlier comes back unchanged: later edits to `asphalts` or `lines` do not
  // reach it.
  if (material) return material;
  material = std::make_shared<engine::Material>("Road " + asphalt);
  material->SetShader(std::string(shaders::kRoad));
  material->SetColor(colour->second);
  material->SetColor(shaders::kLineColor, lines.color);
  material->SetFloat(shaders::kCentreLine, CentreLineOf(markings));
  material->SetFloat(shaders::kEdgeLines, markings == RoadMarkings::None ? 0.0f : 1.0f);
  material->SetFloat(shaders::kEdgeInset, lines.edgeInset);
  material->SetFloat(shaders::kLineWidth, lines.width);
  material->SetFloat(shaders::kDashLength, lines.dashLength);
  material->SetFloat(shaders::kGapLength, lines.gapLength);
  material->SetFloat(shaders::kCrossingAtStart, crossingAtStart ? 1.0f : 0.0f);
  material->SetFloat(shaders::kCrossingAtEnd, crossingAtEnd ? 1.0f : 0.0f);
  return material;
}

void RoadMaterial::Start() {
  auto* renderer = GetComponent<engine::MeshRenderer>();
  auto* surfaces = gameObject().GetComponentInParent<RoadSurfaces>();
  if (!renderer || !surfaces) {
    engine::Debug::LogError("RoadMaterial: '" + gameObject().name() +
                            "' needs a renderer and RoadSurfaces above it; it keeps its look");
    return;
  }
  if (auto material = surfaces->MaterialFor(asphalt, markings, crossingAtStart, crossingAtEnd)) {
    renderer->SetSharedMaterial(std::move(material));
  } else {
    engine::Debug::LogError("RoadMaterial: '" + gameObject().name() + "' asks for the asphalt '" +
                            asphalt + "', which the town does not have; it keeps its look");
  }
}

}  // namespace Korvane::Scenery
