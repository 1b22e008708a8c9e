/*
 * Copies indexed triangle geometry into GPU buffers and draws it one object at a time. Upload
 * records the buffers and the vertex layout in a vertex array, so Draw only binds that and issues
 * one call. Facing is global GL state that Draw leaves alone, so a caller that culls sets it with
 * SetFrontFace beforehand.
 */
#include "platform/window/simple_mesh.hpp"

#include <cmath>
#include <cstddef>

namespace engine {

SimpleMesh SimpleMesh::Upload(const MeshGeometry& geometry) {
  SimpleMesh mesh;
  mesh.vertexArray = gl::MakeVertexArray();
  mesh.vertices = gl::MakeBuffer();
  mesh.indices = gl::MakeBuffer();
  mesh.indexCount = static_cast<GLsizei>(geometry.indices.size());
  glBindVertexArray(mesh.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.get());
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
               geometry.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
               geometry.indices.data(), GL_STATIC_DRAW);
  const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 3, offsetof(MeshVertex, position));
  attribute(1, 3, offsetof(MeshVertex, normal));
  attribute(2, 2, offsetof(MeshVertex, uv));
  // The vertex array remembers its index buffer, so it is unbound while that buffer is still
  // bound; clearing the index buffer first would leave Draw without indices.
  glBindVertexArray(0);
  return mesh;
}

void SimpleMesh::Draw() const {
  glBindVertexArray(vertexArray.get());
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
}

MeshGeometry BuildConeGeometry() {
  constexpr int kSegments = 20;
  constexpr float kTurn = 6.28318530718f;
  MeshGeometry cone;
  for (int i = 0; i < kSegments; ++i) {
    const float a0 = kTurn * static_cast<float>(i) / kSegments;
    const float a1 = kTurn * static_cast<float>(i + 1) / kSegments;
    const float mid = (a0 + a1) * 0.5f;
    // A side at 45 degrees: the outward normal leans back towards the apex.
    const auto normal = [](float a) {
      return glm::normalize(Vector3{std::cos(a), std::sin(a), -1.0f});
    };
    // Segments share no corners, because the apex takes a different normal in each. At 3 vertices
    // a segment, `first` runs from 0 to 57, well within 16 bits.
    const auto first = static_cast<std::uint16_t>(cone.vertices.size());
    cone.vertices.push_back({{0.0f, 0.0f, 0.0f}, normal(mid), {0.5f, 0.0f}});
    cone.vertices.push_back({{std::cos(a0), std::sin(a0), 1.0f}, normal(a0), {0.0f, 1.0f}});
    cone.vertices.push_back({{std::cos(a1), std::sin(a1), 1.0f}, normal(a1), {1.0f, 1.0f}});
    // The order apex, a1, a0 makes the triangle's right-hand normal point outward, in agreement
    // with the vertex normals.
    cone.indices.insert(cone.indices.end(), {first, static_cast<std::uint16_t>(first + 2),
                                             static_cast<std::uint16_t>(first + 1)});
  }
  return cone;
}

void SetFrontFace(const Matrix4x4& model, bool invertCulling) {
  // A scale of (-1, 1, 1) has determinant -1, so it gives GL_CCW normally and GL_CW with inverted
  // culling, where the two flips cancel. A determinant of zero counts as not mirrored.
  const bool mirrored = glm::determinant(glm::mat3{model}) < 0.0f;
  glFrontFace((mirrored != invertCulling) ? GL_CCW : GL_CW);
}

}  // namespace engine
