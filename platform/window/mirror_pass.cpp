#include "platform/window/mirror_pass.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/window/gpu_textures.hpp"
#include "platform/window/mesh_geometry.hpp"

namespace engine {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec4 vClip;
void main() {
  vClip = uViewProjection * (uModel * vec4(aPosition, 1.0));
  gl_Position = vClip;
}
)";

// The projective lookup: the fragment's own screen position, 0..1.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vClip;
uniform sampler2D uReflection;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  vec2 screen = vClip.xy / vClip.w * 0.5 + 0.5;
  fragColor = vec4(texture(uReflection, screen).rgb * uTint.rgb, 1.0);
}
)";

bool IsMirror(const MeshRenderer* renderer) {
  const auto& material = renderer->sharedMaterial();
  return material && material->HasProperty(MirrorPass::kReflectionTexture);
}

}  // namespace

MirrorPass::MirrorPass() {
  std::string error;
  program_ = gl::BuildProgram(kVertexShader, kFragmentShader, error);
  if (!program_) {
    Debug::LogError("MirrorPass: the mirror shader does not build: " + error);
    return;
  }
  viewProjection_ = glGetUniformLocation(program_.get(), "uViewProjection");
  model_ = glGetUniformLocation(program_.get(), "uModel");
  tint_ = glGetUniformLocation(program_.get(), "uTint");
  reflection_ = glGetUniformLocation(program_.get(), "uReflection");
}

std::vector<MeshRenderer*> MirrorPass::TakeMirrors(std::vector<MeshRenderer*>& renderers) {
  std::vector<MeshRenderer*> mirrors;
  std::copy_if(renderers.begin(), renderers.end(), std::back_inserter(mirrors), IsMirror);
  if (!mirrors.empty()) std::erase_if(renderers, IsMirror);
  return mirrors;
}

const MirrorPass::Mesh& MirrorPass::MeshOf(MeshRenderer& renderer) {
  Mesh& mesh = meshes_[static_cast<std::size_t>(renderer.mesh())];
  if (mesh.vertexArray) return mesh;
  // Made on first use: most scenes have a mirror of one shape, if any.
  const MeshGeometry geometry = BuildMeshGeometry(renderer.mesh());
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
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  return mesh;
}

void MirrorPass::Draw(const std::vector<MeshRenderer*>& mirrors, const Matrix4x4& viewProjection,
                      GpuTextures& textures, bool invertCulling) {
  if (mirrors.empty() || !program_) return;
  glUseProgram(program_.get());
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(reflection_, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  for (MeshRenderer* renderer : mirrors) {
    const Matrix4x4 model = renderer->transform().localToWorldMatrix();
    const bool mirrored = glm::determinant(glm::mat3{model}) < 0.0f;
    // As the scene's meshes: the view flips z, so outward faces reach the screen clockwise.
    glFrontFace((mirrored != invertCulling) ? GL_CCW : GL_CW);
    const Material& material = *renderer->sharedMaterial();
    const Color tint = material.color();
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    glUniform4f(tint_, tint.r, tint.g, tint.b, tint.a);
    glBindTexture(GL_TEXTURE_2D, textures.Resolve(material.GetTexture(kReflectionTexture)));
    const Mesh& mesh = MeshOf(*renderer);
    glBindVertexArray(mesh.vertexArray.get());
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine
