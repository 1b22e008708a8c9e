#include "platform/window/scene_renderer.hpp"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/app/quality_settings.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/skybox.hpp"
#include "platform/window/draw_distance.hpp"
#include "platform/window/gpu_textures.hpp"
#include "platform/window/mesh_geometry.hpp"

namespace engine {
namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  // Cofactors turn normals as the inverse transpose does, and stay finite
  // for a scale of zero; the determinant's sign keeps mirrored ones outward.
  mat3 m = mat3(aModel);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactors * aNormal * sign(dot(m[0], cross(m[1], m[2])));
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec3 normal = normalize(vNormal);
  float diffuse = max(dot(normal, -uLightDirection), 0.0);
  vec4 base = texture(uTexture, vUv) * vColor;
  fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
}
)";

// Light from the sky that reaches faces turned away from the sun.
constexpr float kAmbient = 0.45f;
constexpr GLuint kInstanceModelAttribute = 3;
constexpr GLuint kInstanceColorAttribute = 7;

struct InstanceVertex {
  float model[16];
  float color[4];
};

}  // namespace

SceneRenderer::SceneRenderer(Engine& engine, GpuTextures& textures)
    : engine_(engine), textures_(textures), instances_(gl::MakeBuffer()) {
  std::string error;
  program_ = gl::BuildProgram(kVertexShader, kFragmentShader, error);
  if (!program_) {
    Debug::LogError("SceneRenderer: the mesh shader does not build: " + error);
    return;
  }
  uniforms_ = {glGetUniformLocation(program_.get(), "uViewProjection"),
               glGetUniformLocation(program_.get(), "uLightDirection"),
               glGetUniformLocation(program_.get(), "uLightColor"),
               glGetUniformLocation(program_.get(), "uAmbient"),
               glGetUniformLocation(program_.get(), "uTexture")};

  for (std::size_t kind = 0; kind < meshes_.size(); ++kind) {
    const MeshGeometry geometry = BuildMeshGeometry(static_cast<MeshKind>(kind));
    MeshBuffers& mesh = meshes_[kind];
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
    const auto vertexAttribute = [](GLuint index, GLint size, std::size_t offset) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offset));
    };
    vertexAttribute(0, 3, offsetof(MeshVertex, position));
    vertexAttribute(1, 3, offsetof(MeshVertex, normal));
    vertexAttribute(2, 2, offsetof(MeshVertex, uv));

    // Every mesh reads its instances from the one stream buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    const auto instanceAttribute = [](GLuint index, std::size_t offset) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceVertex),
                            reinterpret_cast<const void*>(offset));
      glVertexAttribDivisor(index, 1);
    };
    for (GLuint column = 0; column < 4; ++column) {
      instanceAttribute(kInstanceModelAttribute + column,
                        offsetof(InstanceVertex, model) + column * 4 * sizeof(float));
    }
    instanceAttribute(kInstanceColorAttribute, offsetof(InstanceVertex, color));
  }
  glBindVertexArray(0);

  rendered_ = engine.System<RenderSystem>().cameraRendered.Subscribe(
      [this](Camera& camera, const std::vector<MeshRenderer*>& renderers) {
        Draw(camera, renderers);
      });
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Camera& camera, const std::vector<MeshRenderer*>& seen) {
  if (!program_) return;
  const QualityState& quality = engine_.System<QualityState>();
  std::vector<MeshRenderer*> renderers = seen;
  if (!camera.orthographic()) {
    KeepWithinDrawDistance(renderers, camera.transform().position(), quality.level().drawDistance);
  }
  const std::vector<MeshRenderer*> mirrors = MirrorPass::TakeMirrors(renderers);
  if (const auto& target = camera.targetTexture()) {
    glBindFramebuffer(GL_FRAMEBUFFER, textures_.Target(target).framebuffer.get());
  } else if (!postProcess_.Begin(camera, quality, camera.pixelWidth(), camera.pixelHeight())) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, camera.pixelWidth(), camera.pixelHeight());
  Clear(camera);

  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const bool invert = engine_.System<RenderSystem>().invertCulling();
  mirrors_.Draw(mirrors, viewProjection, textures_, invert);
  glUseProgram(program_.get());
  glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform1i(uniforms_.texture, 0);
  SetLight();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  bool blending = false;
  for (const engine::DrawBatch& batch :
       BuildDrawBatches(renderers, camera.transform().position())) {
    if (batch.transparent && !blending) {
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    DrawBatch(batch, invert);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  if (postProcess_.active()) postProcess_.Finish(camera, engine_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::Clear(Camera& camera) {
  Color color = camera.backgroundColor();
  GLbitfield mask = GL_DEPTH_BUFFER_BIT;
  switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox: {
      const Skybox* sky = camera.GetComponent<Skybox>();
      color = sky && sky->isActiveAndEnabled() && sky->material() ? sky->material()->color()
                                                                  : kDefaultSky;
      mask |= GL_COLOR_BUFFER_BIT;
      break;
    }
    case CameraClearFlags::SolidColor:
      mask |= GL_COLOR_BUFFER_BIT;
      break;
    case CameraClearFlags::Depth:
      break;
    case CameraClearFlags::Nothing:
      return;
  }
  glClearColor(color.r, color.g, color.b, color.a);
  glDepthMask(GL_TRUE);
  glClear(mask);
}

void SceneRenderer::SetLight() {
  const Light* sun = nullptr;
  for (const Light* light : engine_.FindObjectsOfType<Light>()) {
    if (light->type() != LightType::Directional) continue;
    if (!sun || light->intensity() > sun->intensity()) sun = light;
  }
  if (!sun) {
    glUniform3f(uniforms_.ambient, 1.0f, 1.0f, 1.0f);
    glUniform3f(uniforms_.lightColor, 0.0f, 0.0f, 0.0f);
    glUniform3f(uniforms_.lightDirection, 0.0f, -1.0f, 0.0f);
    return;
  }
  const Vector3 direction = glm::normalize(sun->transform().forward());
  const Color& color = sun->color();
  const float strength = sun->intensity() * (1.0f - kAmbient);
  glUniform3f(uniforms_.ambient, kAmbient, kAmbient, kAmbient);
  glUniform3f(uniforms_.lightColor, color.r * strength, color.g * strength, color.b * strength);
  glUniform3f(uniforms_.lightDirection, direction.x, direction.y, direction.z);
}

void SceneRenderer::DrawBatch(const engine::DrawBatch& batch, bool invertCulling) {
  // The camera's view flips z, so outward triangles reach the screen clockwise;
  // a mirroring model matrix and a mirror's render flip them once more each.
  glFrontFace((batch.mirrored != invertCulling) ? GL_CCW : GL_CW);
  glBindTexture(GL_TEXTURE_2D, textures_.Resolve(batch.texture));

  std::vector<InstanceVertex> data(batch.instances.size());
  for (std::size_t i = 0; i < batch.instances.size(); ++i) {
    const MeshInstance& instance = batch.instances[i];
    std::copy_n(glm::value_ptr(instance.localToWorld), 16, data[i].model);
    const Color& color = instance.color;
    data[i].color[0] = color.r;
    data[i].color[1] = color.g;
    data[i].color[2] = color.b;
    data[i].color[3] = color.a;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(InstanceVertex)),
               data.data(), GL_STREAM_DRAW);
  const MeshBuffers& mesh = meshes_[static_cast<std::size_t>(batch.mesh)];
  glBindVertexArray(mesh.vertexArray.get());
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(data.size()));
}

}  // namespace engine
