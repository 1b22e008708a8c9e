#include "platform/window/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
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
#include "platform/window/sky_gradient.hpp"
#include "platform/window/surface_light_glsl.hpp"

namespace engine {
namespace {

// Built in variants: SHADOWS for a view that gets the sun's shadows,
// TEXTURED for a batch with a picture (the rest read only their colour), so
// that a fragment does only the work its batch needs.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
out vec3 vWorld;
out float vDiffuse;
#if SHADOWS
out vec3 vSun;
#endif
#if TEXTURED
out vec2 vUv;
#endif
// Colours are the instance's own: flat, so nothing interpolates them.
flat out vec4 vColor;
flat out vec3 vEmission;
void main() {
  vec3 normal = WorldNormal(aModel, aNormal);
  vec3 outward = normal * inversesqrt(max(dot(normal, normal), 1e-12));
  vDiffuse = max(dot(outward, -uLightDirection), 0.0);
#if TEXTURED
  vUv = aUv;
#endif
  vColor = aColor;
  vEmission = aEmission.rgb;
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
#if SHADOWS
  vSun = SunMapPlace(world.xyz, outward);
#endif
  gl_Position = uViewProjection * world;
}
)";

// Sunlight reaches a point the shadow map's depth says the sun sees.
constexpr const char* kFragmentShader = R"(
in vec3 vWorld;
in float vDiffuse;
#if SHADOWS
in vec3 vSun;
#endif
#if TEXTURED
in vec2 vUv;
#endif
flat in vec4 vColor;
flat in vec3 vEmission;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  float diffuse = vDiffuse;
  float sunlit = 1.0;
#if SHADOWS
  if (uShadowStrength > 0.0 && diffuse > 0.0) {
    sunlit = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vSun));
  }
#endif
#if TEXTURED
  vec4 base = texture(uTexture, vUv) * vColor;
#else
  vec4 base = vColor;
#endif
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse * sunlit) + vEmission;
  float fog = clamp((distance(vWorld, uEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog * fog), base.a);
}
)";

// Light from the sky that reaches faces turned away from the sun.
constexpr float kAmbient = 0.45f;
// How much of the sun a shadow takes away.
constexpr float kShadowStrength = 0.85f;
// The square the sun's shadows cover, metres from its middle to its sides;
// its middle lies this share of it ahead of the eye.
constexpr float kShadowHalfExtent = 45.0f;
constexpr float kShadowLead = 0.6f;
// The square's middle moves in steps of this many metres.
constexpr float kShadowStep = kShadowHalfExtent / 4.0f;
// Distance fog of a camera clearing to the sky: from its start it grows
// until the town's far edge melts into the horizon.
constexpr float kFogStart = 70.0f;
constexpr float kFogEnd = 330.0f;
constexpr GLuint kInstanceModelAttribute = 3;
constexpr GLuint kInstanceColorAttribute = 7;
constexpr GLuint kInstanceEmissionAttribute = 8;
constexpr GLint kShadowTextureUnit = 1;

void CopyColor(const Color& color, float (&to)[4]) {
  to[0] = color.r;
  to[1] = color.g;
  to[2] = color.b;
  to[3] = color.a;
}

/// Where a perspective view into the sky has faded wholly into its horizon.
float FogEnd(const Camera& camera) { return std::min(kFogEnd, camera.farClipPlane()); }

}  // namespace

void SceneRenderer::PointInstances(std::size_t first) {
  const std::size_t base = first * sizeof(InstanceVertex);
  const auto attribute = [base](GLuint index, std::size_t offset) {
    glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceVertex),
                          reinterpret_cast<const void*>(base + offset));
  };
  for (GLuint column = 0; column < 4; ++column) {
    attribute(kInstanceModelAttribute + column,
              offsetof(InstanceVertex, model) + column * 4 * sizeof(float));
  }
  attribute(kInstanceColorAttribute, offsetof(InstanceVertex, color));
  attribute(kInstanceEmissionAttribute, offsetof(InstanceVertex, emission));
}

SceneRenderer::SceneRenderer(Engine& engine, GpuTextures& textures)
    : engine_(engine),
      textures_(textures),
      instances_(gl::MakeBuffer()),
      casterBuffer_(gl::MakeBuffer()),
      scenery_(engine),
      glows_(engine) {
  for (const bool shadowed : {false, true}) {
    for (const bool textured : {false, true}) {
      MeshProgram& variant = programs_[VariantIndex(shadowed, textured)];
      const std::string head = std::string("#version 330 core\n#define SHADOWS ") +
                               (shadowed ? "1" : "0") + "\n#define TEXTURED " +
                               (textured ? "1" : "0") + "\n";
      std::string error;
      variant.program =
          gl::BuildProgram(head + kSurfaceLightGlsl + kVertexShader, head + kFragmentShader, error);
      if (!variant.program) {
        Debug::LogError("SceneRenderer: the mesh shader does not build: " + error);
        return;
      }
      const auto location = [&variant](const char* name) {
        return glGetUniformLocation(variant.program.get(), name);
      };
      variant.uniforms = {location("uViewProjection"),    location("uLightDirection"),
                          location("uLightColor"),        location("uAmbient"),
                          location("uTexture"),           location("uShadowMap"),
                          location("uSunViewProjection"), location("uShadowStrength"),
                          location("uShadowOffset"),      location("uEye"),
                          location("uFogColor"),          location("uFogRange")};
    }
  }
  built_ = true;

  for (std::size_t kind = 0; kind < meshes_.size(); ++kind) {
    for (const MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse}) {
      // Flat-sided kinds are never drawn coarse: their coarse slot stays empty.
      if (detail == MeshDetail::Coarse && !HasCoarseDetail(static_cast<MeshKind>(kind))) continue;
      SimpleMesh& mesh = meshes_[kind][detail == MeshDetail::Coarse ? 1 : 0];
      mesh = SimpleMesh::Upload(BuildMeshGeometry(static_cast<MeshKind>(kind), detail));
      glBindVertexArray(mesh.vertexArray.get());

      // Every mesh reads its instances from the one stream buffer, each draw from its own part.
      glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
      for (GLuint index = kInstanceModelAttribute; index <= kInstanceEmissionAttribute; ++index) {
        glEnableVertexAttribArray(index);
        glVertexAttribDivisor(index, 1);
      }
      PointInstances(0);
    }
  }
  glBindVertexArray(0);

  rendered_ = engine.System<RenderSystem>().cameraRendered.Subscribe(
      [this](Camera& camera, const std::vector<MeshRenderer*>& renderers) {
        Draw(camera, renderers);
      });
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(Camera& camera, const std::vector<MeshRenderer*>& seen) {
  if (!built_) return;
  const QualityState& quality = engine_.System<QualityState>();
  textures_.SetBlendMipLevels(quality.level().blendMipLevels);
  std::vector<MeshRenderer*> renderers = seen;
  if (!camera.orthographic()) {
    float reach = quality.level().drawDistance;
    // Past the fog's end a thing is the horizon's colour, as the sky behind it
    // nearly is: a software renderer would shade it for next to nothing.
    if (camera.clearFlags() == CameraClearFlags::Skybox) reach = std::min(reach, FogEnd(camera));
    KeepWithinDrawDistance(renderers, camera.transform().position(), reach);
  }
  const std::vector<MeshRenderer*> mirrors = MirrorPass::TakeMirrors(renderers);
  const std::vector<engine::DrawBatch> batches =
      BuildDrawBatches(renderers, camera.transform().position());
  UploadInstances(batches);
  const Light* sun = Sun();
  // Only the view on the screen gets shadows; mirrors and maps draw without.
  const bool shadowed = sun && !camera.targetTexture() && DrawShadows(camera, *sun);
  // Scenery surfaces cast shadows with the rest but draw with their own shaders.
  const std::vector<MeshRenderer*> standard = scenery_.Take(renderers);
  std::vector<engine::DrawBatch> standardBatches;
  if (standard.size() != renderers.size()) {
    standardBatches = BuildDrawBatches(standard, camera.transform().position());
    UploadInstances(standardBatches);
  }
  const std::vector<engine::DrawBatch>& drawn =
      standard.size() != renderers.size() ? standardBatches : batches;

  if (const auto& target = camera.targetTexture()) {
    glBindFramebuffer(GL_FRAMEBUFFER, textures_.Target(target).framebuffer.get());
  } else if (!postProcess_.Begin(camera, quality, camera.pixelWidth(), camera.pixelHeight(),
                                 !renderers.empty() || !mirrors.empty())) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, camera.pixelWidth(), camera.pixelHeight());
  const Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const bool sky = Clear(camera);

  const bool invert = engine_.System<RenderSystem>().invertCulling();
  mirrors_.Draw(mirrors, viewProjection, textures_, invert);
  glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.depthTexture());
  const Vector3 eye = camera.transform().position();
  for (const bool textured : {false, true}) {
    const MeshProgram& variant = programs_[VariantIndex(shadowed, textured)];
    const Uniforms& uniforms = variant.uniforms;
    glUseProgram(variant.program.get());
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(uniforms.texture, 0);
    glUniform1i(uniforms.shadowMap, kShadowTextureUnit);
    glUniform1f(uniforms.shadowStrength, shadowed ? kShadowStrength : 0.0f);
    glUniform3f(uniforms.eye, eye.x, eye.y, eye.z);
    if (shadowed) SetShadowUniforms(uniforms);
    SetFog(uniforms, camera, sky);
    SetLight(uniforms, sun);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  GLuint current = 0;
  const auto use = [&](GLuint program) {
    if (program != current) glUseProgram(program);
    current = program;
  };
  // The surfaces take the light, shadows and fog as the textured variant has
  // them, and go in the opaque order: standing ones (facades) before the
  // meshes, flat ones (roads, water) before the flat meshes, under what
  // stands on them and over the ground beneath.
  const auto drawScenery = [&](ScenerySurfaces::Layer layer) {
    scenery_.Draw(camera, viewProjection, invert, shadowed,
                  programs_[VariantIndex(shadowed, true)].program.get(), layer);
    current = 0;
  };
  drawScenery(ScenerySurfaces::Layer::Standing);
  bool flatSceneryDrawn = false;
  const auto drawFlatScenery = [&] {
    if (flatSceneryDrawn) return;
    flatSceneryDrawn = true;
    drawScenery(ScenerySurfaces::Layer::Flat);
  };
  bool blending = false;
  std::size_t first = 0;
  // The sky goes behind the opaque things, where they left the far depth.
  const auto paintSky = [&] {
    if (!sky || camera.orthographic()) return;
    skyGradient_.Draw(glm::inverse(viewProjection), eye, skyColor_);
    current = 0;
    glEnable(GL_CULL_FACE);
  };
  for (const engine::DrawBatch& batch : drawn) {
    if (!batch.castsShadow) drawFlatScenery();
    if (batch.transparent && !blending) {
      paintSky();
      blending = true;
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    // The camera's view flips z, so outward triangles reach the screen clockwise;
    // a mirroring model matrix and a mirror's render flip them once more each.
    glFrontFace((batch.mirrored != invert) ? GL_CCW : GL_CW);
    const GLuint texture = textures_.Resolve(batch.texture);
    // The plain white picture leaves the colour as it is: those batches skip the lookup.
    const bool textured = texture != textures_.white();
    use(programs_[VariantIndex(shadowed, textured)].program.get());
    if (textured) glBindTexture(GL_TEXTURE_2D, texture);
    DrawInstances(batch.mesh, batch.coarse, instances_, first, batch.instances.size());
    first += batch.instances.size();
  }
  drawFlatScenery();
  if (!blending) paintSky();
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glows_.Draw(camera, viewProjection);
  if (postProcess_.active()) postProcess_.Finish(camera, engine_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SceneRenderer::DrawShadows(const Camera& camera, const Light& sun) {
  shadowMap_.SetSize(ShadowResolution(engine_.FindSystem<QualityState>()));
  if (!shadowMap_.enabled()) return false;
  // The square of shadows lies ahead of the eye, where the view meets the
  // ground, in steps of a share of its size, so that the still casters' map
  // holds while the eye moves within one.
  const Vector3 eye = camera.transform().position();
  Vector3 ahead = camera.transform().forward();
  ahead.y = 0.0f;
  const float flat = glm::length(ahead);
  Vector3 focus{eye.x, 0.0f, eye.z};
  if (flat > 1e-3f) focus += ahead / flat * (kShadowHalfExtent * kShadowLead);
  focus = glm::round(focus / kShadowStep) * kShadowStep;
  sunViewProjection_ =
      SunViewProjection(sun.transform().forward(), focus, kShadowHalfExtent, shadowMap_.size());

  // Casters out of the view cast into it too: all of the scene's, not the camera's.
  std::vector<MeshRenderer*> renderers =
      engine_.System<RenderSystem>().ActiveRenderers(camera.cullingMask());
  // Mirrors show their reflection and cast nothing.
  static_cast<void>(MirrorPass::TakeMirrors(renderers));
  casters_.Gather(renderers, sunViewProjection_);
  if (!shadowMap_.Keeps(casters_.stillKey())) {
    shadowMap_.BeginStill(sunViewProjection_, casters_.stillKey());
    DrawCasters(casters_.still());
  }
  shadowMap_.BeginMoving(sunViewProjection_, casters_.movingArea());
  DrawCasters(casters_.moving());
  shadowMap_.EndCasters();
  return true;
}

void SceneRenderer::DrawCasters(const std::vector<ShadowCaster>& casters) {
  if (casters.empty()) return;
  // One draw a mesh kind, at its fine facets (the still ones are drawn
  // seldom): the instances go in grouped by kind.
  std::array<std::size_t, kMeshKindCount> counts{};
  for (const ShadowCaster& caster : casters) ++counts[static_cast<std::size_t>(caster.mesh)];
  std::array<std::size_t, kMeshKindCount> firsts{};
  for (std::size_t kind = 1; kind < kMeshKindCount; ++kind) {
    firsts[kind] = firsts[kind - 1] + counts[kind - 1];
  }
  casterData_.resize(casters.size());
  std::array<std::size_t, kMeshKindCount> next = firsts;
  for (const ShadowCaster& caster : casters) {
    const std::size_t at = next[static_cast<std::size_t>(caster.mesh)]++;
    std::copy_n(glm::value_ptr(caster.localToWorld), 16, casterData_[at].model);
  }
  glBindBuffer(GL_ARRAY_BUFFER, casterBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(casterData_.size() * sizeof(InstanceVertex)),
               casterData_.data(), GL_STREAM_DRAW);
  for (std::size_t kind = 0; kind < kMeshKindCount; ++kind) {
    if (counts[kind] == 0) continue;
    DrawInstances(static_cast<MeshKind>(kind), false, casterBuffer_, firsts[kind], counts[kind]);
  }
}

void SceneRenderer::SetShadowUniforms(const Uniforms& uniforms) const {
  glUniformMatrix4fv(uniforms.sunViewProjection, 1, GL_FALSE, glm::value_ptr(sunViewProjection_));
  // About one and a half texels of the map, in metres.
  glUniform1f(uniforms.shadowOffset,
              3.0f * kShadowHalfExtent / static_cast<float>(shadowMap_.size()));
}

bool SceneRenderer::Clear(Camera& camera) {
  Color color = camera.backgroundColor();
  GLbitfield mask = GL_DEPTH_BUFFER_BIT;
  bool sky = false;
  switch (camera.clearFlags()) {
    case CameraClearFlags::Skybox: {
      const Skybox* box = camera.GetComponent<Skybox>();
      skyColor_ = box && box->isActiveAndEnabled() && box->material() ? box->material()->color()
                                                                      : kDefaultSky;
      // The sky's gradient paints only above the horizon; below, this shows.
      color = SkyColorsOf(skyColor_).horizon;
      sky = true;
      mask |= GL_COLOR_BUFFER_BIT;
      break;
    }
    case CameraClearFlags::SolidColor:
      mask |= GL_COLOR_BUFFER_BIT;
      break;
    case CameraClearFlags::Depth:
      break;
    case CameraClearFlags::Nothing:
      return false;
  }
  glClearColor(color.r, color.g, color.b, color.a);
  glDepthMask(GL_TRUE);
  glClear(mask);
  return sky;
}

void SceneRenderer::SetFog(const Uniforms& uniforms, const Camera& camera, bool sky) const {
  // Only a perspective view into the sky fades into it; maps stay clear.
  if (!sky || camera.orthographic()) {
    glUniform2f(uniforms.fogRange, 1e30f, 2e30f);
    return;
  }
  const Color horizon = SkyColorsOf(skyColor_).horizon;
  const float end = FogEnd(camera);
  glUniform3f(uniforms.fogColor, horizon.r, horizon.g, horizon.b);
  glUniform2f(uniforms.fogRange, std::min(kFogStart, end * 0.5f), end);
}

const Light* SceneRenderer::Sun() const {
  const Light* sun = nullptr;
  for (const Light* light : engine_.FindObjectsOfType<Light>()) {
    if (light->type() != LightType::Directional) continue;
    if (!sun || light->intensity() > sun->intensity()) sun = light;
  }
  return sun;
}

void SceneRenderer::SetLight(const Uniforms& uniforms, const Light* sun) {
  if (!sun) {
    glUniform3f(uniforms.ambient, 1.0f, 1.0f, 1.0f);
    glUniform3f(uniforms.lightColor, 0.0f, 0.0f, 0.0f);
    glUniform3f(uniforms.lightDirection, 0.0f, -1.0f, 0.0f);
    return;
  }
  const Vector3 direction = glm::normalize(sun->transform().forward());
  const Color& color = sun->color();
  const float strength = sun->intensity() * (1.0f - kAmbient);
  glUniform3f(uniforms.ambient, kAmbient, kAmbient, kAmbient);
  glUniform3f(uniforms.lightColor, color.r * strength, color.g * strength, color.b * strength);
  glUniform3f(uniforms.lightDirection, direction.x, direction.y, direction.z);
}

void SceneRenderer::UploadInstances(const std::vector<engine::DrawBatch>& batches) {
  instanceData_.clear();
  for (const engine::DrawBatch& batch : batches) {
    for (const MeshInstance& instance : batch.instances) {
      InstanceVertex& vertex = instanceData_.emplace_back();
      std::copy_n(glm::value_ptr(instance.localToWorld), 16, vertex.model);
      CopyColor(instance.color, vertex.color);
      CopyColor(instance.emission, vertex.emission);
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(instanceData_.size() * sizeof(InstanceVertex)),
               instanceData_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::DrawInstances(MeshKind kind, bool coarse, const gl::Buffer& buffer,
                                  std::size_t first, std::size_t count) {
  const SimpleMesh& mesh = meshes_[static_cast<std::size_t>(kind)][coarse ? 1 : 0];
  glBindVertexArray(mesh.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
  PointInstances(first);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
}

}  // namespace engine
