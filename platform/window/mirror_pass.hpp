#pragma once

#include <array>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/mesh.hpp"
#include "platform/window/gl_resources.hpp"
#include "platform/window/simple_mesh.hpp"

namespace engine {

class GpuTextures;
class MeshRenderer;

/// Draws mirror surfaces: renderers whose first material has the texture
/// property "_ReflectionTex". A planar mirror's reflection camera renders
/// with the viewing camera's projection (only its near plane moved onto the
/// mirror), so the reflection of a point of the surface lies at the same
/// place on the screen as the point itself: the surface samples the texture
/// at its own screen position, tinted by the material's colour. Until a
/// reflection has been rendered the texture reads white and the surface
/// shows its colour. Needs the GL context current.
class MirrorPass {
 public:
  static constexpr const char* kReflectionTexture = "_ReflectionTex";

  /// A shader the driver refuses is logged; mirrors then draw nothing.
  MirrorPass();

  /// Moves the mirror surfaces out of `renderers` (keeping the order of the
  /// rest) and returns them.
  [[nodiscard]] static std::vector<MeshRenderer*> TakeMirrors(
      std::vector<MeshRenderer*>& renderers);

  /// Draws `mirrors` into the bound framebuffer with depth testing, their
  /// front faces flipped while `invertCulling` (a mirror seen in a mirror).
  void Draw(const std::vector<MeshRenderer*>& mirrors, const Matrix4x4& viewProjection,
            GpuTextures& textures, bool invertCulling);

 private:
  const SimpleMesh& MeshOf(MeshRenderer& renderer);

  gl::Program program_;
  GLint viewProjection_ = -1;
  GLint model_ = -1;
  GLint tint_ = -1;
  GLint reflection_ = -1;
  std::array<SimpleMesh, kMeshKindCount> meshes_;
};

}  // namespace engine
