/*
 * Fills the viewport with a vertical colour gradient by casting a view ray through each pixel. The
 * constructor builds the shader and looks up its uniforms once; Draw derives the two end colours
 * from the given sky colour, uploads them with the camera and draws one oversized triangle. It
 * changes the program, vertex array and depth test in use, and the caller sets its own again
 * afterwards.
 */
#include "platform/window/sky_gradient.hpp"

#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

// One triangle over the whole screen, its corners made from the vertex index.
constexpr const char* kVertexShader = R"(#version 330 core
out vec2 vClip;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vClip = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The sky's colour deepens with the sine of the ray's elevation, slowly near
// the horizon (where the town's fog meets it) and faster overhead.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
  vec3 ray = normalize(far.xyz / far.w - uEye);
  float height = clamp(ray.y, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, height * sqrt(height)), 1.0);
}
)";

Color Mix(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

}  // namespace

SkyColors SkyColorsOf(const Color& sky) {
  // Moves 60% of the way to a fixed blue: a white sky gives a zenith of about (0.47, 0.58, 0.81).
  // Mix sets alpha to 1 whatever the inputs hold.
  return {sky, Mix(sky, Color{0.12f, 0.3f, 0.68f, 1.0f}, 0.6f)};
}

SkyGradient::SkyGradient() : empty_(gl::MakeVertexArray()) {
  std::string error;
  program_ = gl::BuildProgram(kVertexShader, kFragmentShader, error);
  if (!program_) {
    Debug::LogError("SkyGradient: the sky's shader does not build: " + error);
    // The program stays empty after a failed build, which makes Draw return early, so the error is
    // logged once and not on each frame.
    return;
  }
  inverseViewProjection_ = glGetUniformLocation(program_.get(), "uInverseViewProjection");
  eye_ = glGetUniformLocation(program_.get(), "uEye");
  horizon_ = glGetUniformLocation(program_.get(), "uHorizon");
  zenith_ = glGetUniformLocation(program_.get(), "uZenith");
}

void SkyGradient::Draw(const Matrix4x4& inverseViewProjection, const Vector3& eye,
                       const Color& sky) {
  if (!program_) return;
  const SkyColors colors = SkyColorsOf(sky);
  glUseProgram(program_.get());
  glUniformMatrix4fv(inverseViewProjection_, 1, GL_FALSE, glm::value_ptr(inverseViewProjection));
  glUniform3f(eye_, eye.x, eye.y, eye.z);
  glUniform3f(horizon_, colors.horizon.r, colors.horizon.g, colors.horizon.b);
  glUniform3f(zenith_, colors.zenith.r, colors.zenith.g, colors.zenith.b);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // A core profile context refuses to draw without a vertex array bound, even though this shader
  // reads no attributes.
  glBindVertexArray(empty_.get());
  // Vertex indices 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3), which enclose the
  // whole clip square.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // The depth mask also governs depth clears, so leaving it off would stop a later glClear from
  // resetting the depth buffer. The depth test itself stays disabled.
  glDepthMask(GL_TRUE);
}

}  // namespace engine
