/*
 * Adds light over a camera's picture: cones in the world for light shafts and quads placed on the
 * screen for lens flares. Draw asks LightEffects for its lists, sets the blending state that both
 * passes share, runs the shafts before the flares and then puts GL into a fixed state. Each pass
 * has its own program and mesh, made once in the constructor, and sets the depth test for itself.
 * The passes look LightEffects up again without a null check, so they rely on Draw having found
 * it.
 */
#include "platform/window/light_glows.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <string>

#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/light_effects.hpp"

namespace engine {
namespace {

// The cross products of the matrix's columns keep normals perpendicular under the uneven radius
// and length scaling without an inverse; their length is off, so the fragment shader normalizes.
// vAlong is taken before scaling, so the fade doesn't depend on the shaft's length: at 0.5 the
// squared fade leaves 0.25 of the brightness.
constexpr const char* kShaftVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out float vAlong;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  mat3 m = mat3(uModel);
  vNormal = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
  vWorld = world.xyz;
  vAlong = aPosition.z;
  gl_Position = uViewProjection * world;
}
)";

// Brightest by the light and where the cone faces the viewer; nothing at its
// base and its rim, so it reads as a soft beam.
constexpr const char* kShaftFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in float vAlong;
uniform vec3 uEye;
uniform vec3 uColor;
uniform float uIntensity;
out vec4 fragColor;
void main() {
  float facing = abs(dot(normalize(vNormal), normalize(uEye - vWorld)));
  float fade = 1.0 - clamp(vAlong, 0.0, 1.0);
  fragColor = vec4(uColor * (uIntensity * fade * fade * facing * facing), 1.0);
}
)";

// Places the quad straight in clip space, with no camera or model matrix. DrawFlares supplies the
// centre and uSize, which is half the quad's extent.
constexpr const char* kFlareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform vec2 uCenter;
uniform vec2 uSize;
out vec2 vCorner;
void main() {
  vCorner = aPosition.xy * 2.0;  // the quad is 1 x 1
  gl_Position = vec4(uCenter + vCorner * uSize, 0.0, 1.0);
}
)";

// vCorner is 0 in the middle of the quad and 1 at the middle of its edges. The glow reaches 0 at
// radius 1 and max holds it there, so the quad's corners show no square outline; at radius 0.5 it
// is 0.5 to the power 2.2, about 0.22.
constexpr const char* kFlareFragment = R"(#version 330 core
in vec2 vCorner;
uniform vec3 uColor;
uniform float uStrength;
uniform float uRing;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float glow = pow(max(1.0 - r, 0.0), 2.2);
  float ring = exp(-pow((r - 0.8) / 0.08, 2.0));
  fragColor = vec4(uColor * uStrength * mix(glow, ring, uRing), 1.0);
}
)";

/// One element of a flare: where it sits on the line from the screen's
/// centre to the light (1 at the light, negative across the centre), its
/// size, strength and whether it is a ring.
struct FlareElement {
  float along;
  float size;
  float strength;
  // The weight in the shader's mix: 0 gives the glow, 1 the ring.
  float ring;
};
// With the light at (0.6, 0.4) on the screen, the element at 0.45 sits at (0.27, 0.18) and the one
// at -0.7 at (-0.42, -0.28), across the centre.
constexpr FlareElement kElements[] = {
    {1.0f, 1.0f, 0.9f, 0.0f},    {1.0f, 0.3f, 1.2f, 0.0f},    {0.45f, 0.18f, 0.22f, 0.0f},
    {-0.25f, 0.3f, 0.14f, 0.0f}, {-0.7f, 0.55f, 0.18f, 1.0f},
};

// A failure is logged once, here, and leaves an empty program; the pass that needs it then returns
// early while the other still draws.
gl::Program Build(const char* vertex, const char* fragment, const char* name) {
  std::string error;
  gl::Program program = gl::BuildProgram(vertex, fragment, error);
  if (!program) {
    Debug::LogError(std::string("LightGlows: the ") + name + " shader does not build: " + error);
  }
  return program;
}

GLint At(const gl::Program& program, const char* name) {
  return glGetUniformLocation(program.get(), name);
}

}  // namespace

// Only a reference to the engine is kept, so the engine must outlive this object.
LightGlows::LightGlows(Engine& engine)
    : engine_(engine),
      shaftProgram_(Build(kShaftVertex, kShaftFragment, "light-shaft")),
      flareProgram_(Build(kFlareVertex, kFlareFragment, "flare")),
      cone_(SimpleMesh::Upload(BuildConeGeometry())),
      quad_(SimpleMesh::Upload(BuildMeshGeometry(MeshKind::Quad))) {}

void LightGlows::Draw(const Camera& camera, const Matrix4x4& viewProjection) {
  const LightEffects* effects = engine_.FindSystem<LightEffects>();
  // Returns before GL state is touched.
  if (!effects || (effects->flares().empty() && effects->shafts().empty())) return;
  glEnable(GL_BLEND);
  // Plain addition: the order of overlapping effects doesn't matter, and black leaves the picture
  // as it was.
  glBlendFunc(GL_ONE, GL_ONE);
  // Shafts are tested against the depth buffer but don't write it, or one beam would cut into
  // another behind it.
  glDepthMask(GL_FALSE);
  // Shows both the near and the far side of a cone, and its inside when the camera stands in the
  // beam.
  glDisable(GL_CULL_FACE);
  DrawShafts(camera, viewProjection);
  DrawFlares(camera, viewProjection);
  // These are fixed values, not what was set before the call; face culling also stays off. Later
  // drawing sets what it needs.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(0);
  glBindVertexArray(0);
}

void LightGlows::DrawShafts(const Camera& camera, const Matrix4x4& viewProjection) {
  const auto& shafts = engine_.FindSystem<LightEffects>()->shafts();
  if (shafts.empty() || !shaftProgram_) return;
  glEnable(GL_DEPTH_TEST);
  glUseProgram(shaftProgram_.get());
  glUniformMatrix4fv(At(shaftProgram_, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  const Vector3 eye = camera.transform().position();
  glUniform3f(At(shaftProgram_, "uEye"), eye.x, eye.y, eye.z);
  for (const Ref<LightShafts>& held : shafts) {
    const LightShafts* shaft = held.get();
    const Light* light = shaft ? shaft->GetComponent<Light>() : nullptr;
    // The light's intensity only decides whether the shaft shows; its brightness and colour come
    // from the shaft alone.
    if (!light || light->intensity() <= 0.0f || shaft->intensity <= 0.0f) continue;
    // The mask has one bit per layer: layer 3 is tested against 1 << 3, which is 8.
    if ((camera.cullingMask() & (1 << shaft->gameObject().layer())) == 0) continue;
    const Transform& from = shaft->transform();
    // Points are scaled first, then turned, then moved, so the radius and length apply along the
    // cone's own axes. The transform's own scale isn't used.
    const Matrix4x4 model = glm::scale(
        glm::translate(Matrix4x4{1.0f}, from.position()) * glm::mat4_cast(from.rotation()),
        Vector3{shaft->radius, shaft->radius, shaft->length});
    glUniformMatrix4fv(At(shaftProgram_, "uModel"), 1, GL_FALSE, glm::value_ptr(model));
    glUniform3f(At(shaftProgram_, "uColor"), shaft->color.r, shaft->color.g, shaft->color.b);
    glUniform1f(At(shaftProgram_, "uIntensity"), shaft->intensity);
    cone_.Draw();
  }
}

void LightGlows::DrawFlares(const Camera& camera, const Matrix4x4& viewProjection) {
  const auto& flares = engine_.FindSystem<LightEffects>()->flares();
  if (flares.empty() || !flareProgram_ || camera.orthographic() || camera.targetTexture()) return;
  glDisable(GL_DEPTH_TEST);  // hidden flares fade through their visibility
  glUseProgram(flareProgram_.get());
  // The height is held to at least 1 to avoid dividing by zero.
  const float aspect = static_cast<float>(camera.pixelWidth()) /
                       static_cast<float>(std::max(camera.pixelHeight(), 1));
  for (const Ref<LensFlare>& held : flares) {
    const LensFlare* flare = held.get();
    const Light* light = flare ? flare->GetComponent<Light>() : nullptr;
    const float strength = flare ? flare->brightness * flare->visibility : 0.0f;
    if (!light || strength <= 0.0f) continue;
    // A directional light stands infinitely far, where its light comes from.
    const glm::vec4 clip = light->type() == LightType::Directional
                               ? viewProjection * glm::vec4(-light->transform().forward(), 0.0f)
                               : viewProjection * glm::vec4(light->transform().position(), 1.0f);
    // Zero or less means the light is beside or behind the camera; dividing by a negative w would
    // mirror it onto the screen.
    if (clip.w <= 0.0f) continue;
    const Vector2 screen{clip.x / clip.w, clip.y / clip.w};
    // The screen ends at 1; the margin up to 1.2 keeps a flare whose centre has just left the
    // picture.
    if (std::abs(screen.x) > 1.2f || std::abs(screen.y) > 1.2f) continue;
    glUniform3f(At(flareProgram_, "uColor"), flare->color.r, flare->color.g, flare->color.b);
    for (const FlareElement& element : kElements) {
      // The size is a share of the screen's height; clip space is 2 high.
      const float half = 2.0f * flare->size * element.size;
      glUniform2f(At(flareProgram_, "uCenter"), screen.x * element.along, screen.y * element.along);
      // Dividing by the aspect keeps the flare round. With size 0.1, element size 1 and a 200 x
      // 100 picture, half is 0.2 and the width 0.1, which are 10 pixels each way.
      glUniform2f(At(flareProgram_, "uSize"), half / aspect, half);
      glUniform1f(At(flareProgram_, "uStrength"), strength * element.strength);
      glUniform1f(At(flareProgram_, "uRing"), element.ring);
      quad_.Draw();
    }
  }
}

}  // namespace engine
