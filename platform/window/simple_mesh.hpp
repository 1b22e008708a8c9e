#pragma once

#include "platform/window/gl_resources.hpp"
#include "platform/window/mesh_geometry.hpp"

namespace engine {

/// A mesh on the GPU drawn one object at a time (position, normal and uv at
/// attributes 0, 1 and 2), for the scenery effects' own shaders.
struct SimpleMesh {
  gl::VertexArray vertexArray;
  gl::Buffer vertices;
  gl::Buffer indices;
  GLsizei indexCount = 0;

  [[nodiscard]] static SimpleMesh Upload(const MeshGeometry& geometry);
  /// Draws it with the program and uniforms in use.
  void Draw() const;
};

/// A cone along +z: its apex at the origin, its open base of radius 1 at z = 1.
[[nodiscard]] MeshGeometry BuildConeGeometry();

/// Sets a model matrix's facing for the cull test, as the scene's batches do:
/// the camera's view flips z, and a mirroring matrix or a mirror's render
/// flip it once more each.
void SetFrontFace(const Matrix4x4& model, bool invertCulling);

}  // namespace engine
