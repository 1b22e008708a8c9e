#pragma once

#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"

namespace engine {

class MeshRenderer;

/// One renderer's share of an instanced draw.
struct MeshInstance {
  Matrix4x4 localToWorld{1.0f};
  Color color = Color::white();
  /// Light the surface gives off itself (the material's "_EmissionColor"),
  /// added after lighting and shadow: a lit lamp reads bright in the shade too.
  Color emission = Color::black();
};

/// Renderers drawn by one instanced call: the same mesh, main texture and
/// facing (a mirroring scale turns a mesh's triangles inside out).
struct DrawBatch {
  MeshKind mesh = MeshKind::Box;
  TextureBinding texture;
  /// The local-to-world matrices have a negative determinant.
  bool mirrored = false;
  /// Drawn blended, after every opaque batch.
  bool transparent = false;
  /// Drawn into the sun's shadow map: opaque and not flat (a world box less
  /// than a fiftieth as high as it is wide, as the ground, roads and paint
  /// are, shades nothing that its own top would not).
  bool castsShadow = false;
  /// Drawn with the mesh's coarse facets: every instance is a round mesh
  /// whose facets, at its distance, would lie less than about a pixel apart.
  bool coarse = false;
  std::vector<MeshInstance> instances;
};

/// Whether `renderer` goes into the sun's shadow map: opaque and not flat, as
/// DrawBatch::castsShadow says.
[[nodiscard]] bool CastsShadow(const MeshRenderer& renderer);

/// Whether a round mesh of `kind` placed by `localToWorld` is small enough
/// at `distance` from the eye for its coarse facets: its round section's
/// radius under kCoarseShare of the distance (at a 60 degree view 720 pixels
/// high, a radius of 11 pixels, where eight facets stray under a pixel from
/// the circle).
inline constexpr float kCoarseShare = 1.0f / 60.0f;
[[nodiscard]] bool DrawsCoarse(MeshKind kind, const Matrix4x4& localToWorld, float distance);

/// Groups what a camera saw into draws: opaque batches first (one per mesh,
/// texture, facing, shadow casting and facets, each holding its instances nearest to
/// `eye` first, in the order of their nearest instances; flat things, which
/// cast no shadow, after all the others, from the highest top down), then the
/// see-through renderers (colour alpha below 1) from the farthest to the
/// nearest from `eye`, neighbours of the same kind sharing a batch. A
/// renderer without a material draws white, as the default material does.
[[nodiscard]] std::vector<DrawBatch> BuildDrawBatches(const std::vector<MeshRenderer*>& renderers,
                                                      const Vector3& eye);

}  // namespace engine
