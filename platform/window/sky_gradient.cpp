#include "platform/window/sky_gradient.hpp"

#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

// A grid of cells over the screen at the far plane: each corner finds its
// colour from how high its view ray points, and the cells blend between.
// A cell wholly at or below the horizon would paint the horizon's colour,
// which the camera cleared to: it collapses to a point and draws nothing, so
// a view down onto the town spends no depth tests there.
constexpr int kRows = 24;
constexpr int kColumns = 4;
constexpr const char* kVertexShader = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec2 uCells;
out vec3 vColor;
// The six corners of a cell's two triangles, in cell units.
const vec2 kCorners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 0), vec2(1, 1), vec2(0, 1));
vec2 Place(vec2 at) { return at / uCells * 2.0 - 1.0; }
float Height(vec2 place) {
  vec4 far = uInverseViewProjection * vec4(place, 1.0, 1.0);
  return normalize(far.xyz / far.w - uEye).y;
}
void main() {
  int cell = gl_VertexID / 6;
  vec2 origin = vec2(float(cell % int(uCells.x)), float(cell / int(uCells.x)));
  vec2 at = kCorners[gl_VertexID % 6];
  vec2 corner = Place(origin + at);
  // The cell's four corners, this vertex's among them.
  float heights[4];
  for (int k = 0; k < 4; ++k) heights[k] = Height(Place(origin + vec2(k & 1, k >> 1)));
  float highest = max(max(heights[0], heights[1]), max(heights[2], heights[3]));
  // Deepens slowly near the horizon (where the town's fog meets it), faster overhead.
  float height = clamp(heights[int(at.x) + 2 * int(at.y)], 0.0, 1.0);
  vColor = mix(uHorizon, uZenith, height * sqrt(height));
  gl_Position = highest > 0.0 ? vec4(corner, 1.0, 1.0) : vec4(0.0, 0.0, 1.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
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
    return;
  }
  inverseViewProjection_ = glGetUniformLocation(program_.get(), "uInverseViewProjection");
  eye_ = glGetUniformLocation(program_.get(), "uEye");
  horizon_ = glGetUniformLocation(program_.get(), "uHorizon");
  zenith_ = glGetUniformLocation(program_.get(), "uZenith");
  cells_ = glGetUniformLocation(program_.get(), "uCells");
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
  glUniform2f(cells_, static_cast<float>(kColumns), static_cast<float>(kRows));
  // Only where nothing was drawn: the depth there is still the cleared far one.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(empty_.get());
  glDrawArrays(GL_TRIANGLES, 0, 6 * kColumns * kRows);
  glDepthMask(GL_TRUE);
}

}  // namespace engine
