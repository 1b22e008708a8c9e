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
  std::vector<MeshInstance> instances;
};

/// Groups what a camera saw into draws: opaque batches first (one per mesh,
/// texture and facing, in the order each first appears), then the
/// see-through renderers (colour alpha below 1) from the farthest to the
/// nearest from `eye`, neighbours of the same kind sharing a batch. A
/// renderer without a material draws white, as the default material does.
[[nodiscard]] std::vector<DrawBatch> BuildDrawBatches(const std::vector<MeshRenderer*>& renderers,
                                                      const Vector3& eye);

}  // namespace engine
