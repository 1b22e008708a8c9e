/*
 * Sorts mirror surfaces out of a list of renderers and draws them with a shader that looks the
 * reflection up by screen position. TakeMirrors selects by material property, and Draw relies on
 * that selection when it dereferences each material. The program and its uniform locations are set
 * up once in the constructor, while meshes are cached per kind and uploaded as Draw first meets
 * them. A failed shader build leaves the program empty, which makes Draw return at once.
 */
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

// The clip position goes through undivided, because dividing by w at the corners and interpolating
// the result would distort the lookup under perspective. The fragment divides instead: clip x 1
// with w 2 gives 0.5, then 0.5 * 0.5 + 0.5 = 0.75 across the texture.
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

// A renderer without a material is no mirror, so it stays in the caller's list.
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

const SimpleMesh& MirrorPass::MeshOf(MeshRenderer& renderer) {
  // The mesh kind is the index, so its value must stay below kMeshKindCount.
  SimpleMesh& mesh = meshes_[static_cast<std::size_t>(renderer.mesh())];
  // Made on first use: most scenes have a mirror of one shape, if any.
  if (!mesh.vertexArray) mesh = SimpleMesh::Upload(BuildMeshGeometry(renderer.mesh()));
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
    // A negative determinant, as from scale (-1, 1, 1), reverses the winding; together with
    // invertCulling the two reversals cancel and GL_CW holds again.
    const bool mirrored = glm::determinant(glm::mat3{model}) < 0.0f;
    // As the scene's meshes: the view flips z, so outward faces reach the screen clockwise.
    glFrontFace((mirrored != invertCulling) ? GL_CCW : GL_CW);
    const Material& material = *renderer->sharedMaterial();
    const Color tint = material.color();
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
    glUniform4f(tint_, tint.r, tint.g, tint.b, tint.a);
    glBindTexture(GL_TEXTURE_2D, textures.Resolve(material.GetTexture(kReflectionTexture)));
    MeshOf(*renderer).Draw();
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace engine
