#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"

namespace engine {

/// One corner of a built-in mesh, in the mesh's own space.
struct MeshVertex {
  Vector3 position{0.0f};
  /// Unit length, pointing out of the surface.
  Vector3 normal{0.0f};
  /// Texture coordinates, 0..1, (0, 0) at the picture's lower left.
  Vector2 uv{0.0f};
};

/// Triangles of a built-in mesh: three indices each, wound so that
/// cross(b - a, c - a) points along the outward normal.
struct MeshGeometry {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

/// How finely a round mesh is faceted: Coarse is for things so small on the
/// screen that their facets would be narrower than a pixel apart, as a
/// software renderer pays for every triangle. Flat-sided kinds are the same
/// at both.
enum class MeshDetail { Fine, Coarse };

/// Whether `kind` has fewer triangles at MeshDetail::Coarse.
[[nodiscard]] bool HasCoarseDetail(MeshKind kind);

/// The triangles of `kind`, of the sizes the runtime gives its meshes (see
/// MeshKind), so that they fill LocalBounds(kind) exactly.
[[nodiscard]] MeshGeometry BuildMeshGeometry(MeshKind kind, MeshDetail detail = MeshDetail::Fine);

}  // namespace engine
