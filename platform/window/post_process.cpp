#include "platform/window/post_process.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/app/quality_settings.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/camera_effects.hpp"
#include "platform/render/light.hpp"

namespace engine {
namespace {

// One triangle over the whole viewport, its corners from the vertex number.
constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four bilinear taps a texel apart average the 4 x 4 texels a smaller buffer's
// pixel covers; what is left above the threshold glows.
constexpr const char* kBrightPassFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 color = 0.25 * (texture(uScene, vUv + uTexel * vec2(-1.0, -1.0)).rgb +
                       texture(uScene, vUv + uTexel * vec2(1.0, -1.0)).rgb +
                       texture(uScene, vUv + uTexel * vec2(-1.0, 1.0)).rgb +
                       texture(uScene, vUv + uTexel * vec2(1.0, 1.0)).rgb);
  float brightness = max(color.r, max(color.g, color.b));
  float glow = max(brightness - uThreshold, 0.0) / max(1.0 - uThreshold, 0.001);
  fragColor = vec4(color * glow, 1.0);
}
)";

// A 9-tap Gaussian along uStep, in five bilinear taps.
constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec3 sum = texture(uSource, vUv).rgb * 0.2270270270;
  sum += (texture(uSource, vUv + uStep * 1.3846153846).rgb +
          texture(uSource, vUv - uStep * 1.3846153846).rgb) * 0.3162162162;
  sum += (texture(uSource, vUv + uStep * 3.2307692308).rgb +
          texture(uSource, vUv - uStep * 3.2307692308).rgb) * 0.0702702703;
  fragColor = vec4(sum, 1.0);
}
)";

// Only the sky lights the shafts: a pixel at the cleared depth, fading with
// its distance from the sun (the screen's height is 1).
constexpr const char* kShaftsMaskFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform vec2 uSun;
uniform float uAspect;
uniform float uRadius;
out vec4 fragColor;
void main() {
  float sky = texture(uDepth, vUv).r >= 0.99999 ? 1.0 : 0.0;
  float fade = clamp(1.0 - length((vUv - uSun) * vec2(uAspect, 1.0)) / uRadius, 0.0, 1.0);
  fragColor = vec4(texture(uScene, vUv).rgb * sky * fade * fade, 1.0);
}
)";

// Samples along the line towards the sun, nearer ones weighing more.
constexpr const char* kRadialBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSun;
uniform float uLength;
out vec4 fragColor;
const int kSamples = 12;
void main() {
  vec2 step = (uSun - vUv) * (uLength / float(kSamples));
  vec2 uv = vUv;
  vec3 sum = vec3(0.0);
  float weight = 1.0;
  float total = 0.0;
  for (int i = 0; i < kSamples; ++i) {
    sum += texture(uSource, uv).rgb * weight;
    total += weight;
    weight *= 0.92;
    uv += step;
  }
  fragColor = vec4(sum / total, 1.0);
}
)";

constexpr const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform sampler2D uShafts;
uniform float uBloomIntensity;
uniform vec3 uShaftsColor;
out vec4 fragColor;
void main() {
  vec3 color = texture(uScene, vUv).rgb + texture(uBloom, vUv).rgb * uBloomIntensity;
  vec3 shafts = clamp(texture(uShafts, vUv).rgb * uShaftsColor, 0.0, 1.0);
  // Screen blending: the shafts brighten without washing out to white.
  fragColor = vec4(1.0 - (1.0 - clamp(color, 0.0, 1.0)) * (1.0 - shafts), 1.0);
}
)";

// The radial blur's two passes: a long reach, then a short one that smooths it.
constexpr float kShaftsFirstLength = 0.9f;
constexpr float kShaftsSecondLength = 0.35f;
// The blurs' tap spacing in buffer texels: wider spreads the glow further.
constexpr float kBloomSpread = 1.5f;
constexpr int kBloomBlurs = 2;
// The mask comes out dim once averaged; this brings the beams to `intensity`.
constexpr float kShaftsGain = 2.5f;

gl::Program Build(const char* fragment, const char* name) {
  std::string error;
  gl::Program program = gl::BuildProgram(kFullScreenVertex, fragment, error);
  if (!program) Debug::LogError(std::string("PostProcess: the ") + name + " shader: " + error);
  return program;
}

GLint Uniform(const gl::Program& program, const char* name) {
  return glGetUniformLocation(program.get(), name);
}

void Bind(int unit, GLuint texture) {
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  glBindTexture(GL_TEXTURE_2D, texture);
}

gl::Texture MakeTexture(GLint format, GLenum layout, GLenum type, int width, int height,
                        GLint filter) {
  gl::Texture texture = gl::MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.get());
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, layout, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

void CheckComplete(const char* what) {
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogError(std::string("PostProcess: the driver refused the ") + what + " framebuffer");
  }
}

const Light* BrightestSun(Engine& engine) {
  const Light* sun = nullptr;
  for (const Light* light : engine.FindObjectsOfType<Light>()) {
    if (light->type() != LightType::Directional || light->intensity() <= 0.0f) continue;
    if (!sun || light->intensity() > sun->intensity()) sun = light;
  }
  return sun;
}

template <class Effect>
const Effect* Enabled(const Camera& camera) {
  const auto* effect = camera.GetComponent<Effect>();
  return effect && effect->isActiveAndEnabled() ? effect : nullptr;
}

}  // namespace

PostProcess::PostProcess()
    : emptyVertices_(gl::MakeVertexArray()),
      black_(MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 1, 1, GL_NEAREST)),
      brightPass_(Build(kBrightPassFragment, "bloom's bright-pass")),
      blur_(Build(kBlurFragment, "bloom's blur")),
      shaftsMask_(Build(kShaftsMaskFragment, "sun shafts' mask")),
      radialBlur_(Build(kRadialBlurFragment, "sun shafts' blur")),
      composite_(Build(kCompositeFragment, "effects' composite")) {
  const std::array<std::uint8_t, 4> black{0, 0, 0, 255};
  glBindTexture(GL_TEXTURE_2D, black_.get());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
  built_ = brightPass_ && blur_ && shaftsMask_ && radialBlur_ && composite_;
}

PostProcess::~PostProcess() = default;

bool PostProcess::Begin(const Camera& camera, const QualityState& quality, int width, int height) {
  active_ = false;
  usedOffscreen_ = false;
  if (!built_ || camera.targetTexture() || width <= 0 || height <= 0) return false;
  bloom_ = Enabled<Bloom>(camera);
  shafts_ = Enabled<SunShafts>(camera);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const int samples = quality.antiAliasing() > 1 ? std::min(quality.antiAliasing(), maxSamples) : 0;
  if (!bloom_ && !shafts_ && samples < 2) return false;

  Prepare(width, height, samples < 2 ? 0 : samples,
          std::clamp(quality.level().effectResolution, 0.05f, 1.0f));
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? multisampled_.get() : scene_.get());
  active_ = true;
  usedOffscreen_ = true;
  return true;
}

void PostProcess::Prepare(int width, int height, int samples, float effectScale) {
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    samples_ = -1;  // the multisampled buffer follows the size too
    effectScale_ = 0.0f;
    sceneColor_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height, GL_LINEAR);
    sceneDepth_ = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, width,
                              height, GL_NEAREST);
    scene_ = gl::MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_.get(),
                           0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sceneDepth_.get(),
                           0);
    CheckComplete("scene");
  }
  if (samples != samples_) {
    samples_ = samples;
    multisampled_ = {};
    multisampledColor_ = {};
    multisampledDepth_ = {};
    if (samples > 0) {
      multisampled_ = gl::MakeFramebuffer();
      multisampledColor_ = gl::MakeRenderbuffer();
      multisampledDepth_ = gl::MakeRenderbuffer();
      glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.get());
      glBindRenderbuffer(GL_RENDERBUFFER, multisampledColor_.get());
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                multisampledColor_.get());
      glBindRenderbuffer(GL_RENDERBUFFER, multisampledDepth_.get());
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                       height);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                multisampledDepth_.get());
      CheckComplete("multisampled");
    }
  }
  if (effectScale != effectScale_) {
    effectScale_ = effectScale;
    const int small = std::max(1, static_cast<int>(std::lround(width * effectScale)));
    const int smallHeight = std::max(1, static_cast<int>(std::lround(height * effectScale)));
    for (Target* target : {&bloomA_, &bloomB_, &shaftsA_, &shaftsB_}) {
      target->width = small;
      target->height = smallHeight;
      target->color =
          MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, small, smallHeight, GL_LINEAR);
      target->framebuffer = gl::MakeFramebuffer();
      glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer.get());
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                             target->color.get(), 0);
      CheckComplete("effect");
    }
  }
}

void PostProcess::Finish(const Camera& camera, Engine& engine) {
  if (!active_) return;
  active_ = false;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  const bool effects = bloom_ || shafts_;
  if (samples_ > 0) {
    // Without effects the resolve goes straight to the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, effects ? scene_.get() : 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_,
                      GL_COLOR_BUFFER_BIT | (shafts_ ? GL_DEPTH_BUFFER_BIT : 0), GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!effects) return;
  }

  glBindVertexArray(emptyVertices_.get());
  if (bloom_) RunBloom(*bloom_);
  const SunShafts* shafts = nullptr;
  const Light* sun = shafts_ ? BrightestSun(engine) : nullptr;
  if (sun) {
    // The sun is a point at infinity: a direction, so the eye's position drops out.
    const Vector4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() *
                         Vector4{-glm::normalize(sun->transform().forward()), 0.0f};
    if (clip.w > 0.0f) {
      RunShafts(*shafts_, Vector2{clip.x, clip.y} / clip.w * 0.5f + 0.5f);
      shafts = shafts_;
    }
  }
  Composite(bloom_, shafts, sun ? sun->color() : Color::white());
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
}

void PostProcess::DrawInto(const Target& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.get());
  glViewport(0, 0, target.width, target.height);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostProcess::RunBloom(const Bloom& bloom) {
  glUseProgram(brightPass_.get());
  glUniform1i(Uniform(brightPass_, "uScene"), 0);
  glUniform2f(Uniform(brightPass_, "uTexel"), 1.0f / static_cast<float>(width_),
              1.0f / static_cast<float>(height_));
  glUniform1f(Uniform(brightPass_, "uThreshold"), std::clamp(bloom.threshold, 0.0f, 1.0f));
  Bind(0, sceneColor_.get());
  DrawInto(bloomA_);

  glUseProgram(blur_.get());
  glUniform1i(Uniform(blur_, "uSource"), 0);
  const GLint step = Uniform(blur_, "uStep");
  const float texelX = kBloomSpread / static_cast<float>(bloomA_.width);
  const float texelY = kBloomSpread / static_cast<float>(bloomA_.height);
  for (int pass = 0; pass < kBloomBlurs; ++pass) {
    glUniform2f(step, texelX, 0.0f);
    Bind(0, bloomA_.color.get());
    DrawInto(bloomB_);
    glUniform2f(step, 0.0f, texelY);
    Bind(0, bloomB_.color.get());
    DrawInto(bloomA_);
  }
}

void PostProcess::RunShafts(const SunShafts& shafts, Vector2 sunOnScreen) {
  glUseProgram(shaftsMask_.get());
  glUniform1i(Uniform(shaftsMask_, "uScene"), 0);
  glUniform1i(Uniform(shaftsMask_, "uDepth"), 1);
  glUniform2f(Uniform(shaftsMask_, "uSun"), sunOnScreen.x, sunOnScreen.y);
  glUniform1f(Uniform(shaftsMask_, "uAspect"),
              static_cast<float>(width_) / static_cast<float>(height_));
  glUniform1f(Uniform(shaftsMask_, "uRadius"), std::max(shafts.radius, 0.01f));
  Bind(0, sceneColor_.get());
  Bind(1, sceneDepth_.get());
  DrawInto(shaftsA_);

  glUseProgram(radialBlur_.get());
  glUniform1i(Uniform(radialBlur_, "uSource"), 0);
  glUniform2f(Uniform(radialBlur_, "uSun"), sunOnScreen.x, sunOnScreen.y);
  const GLint length = Uniform(radialBlur_, "uLength");
  glUniform1f(length, kShaftsFirstLength);
  Bind(0, shaftsA_.color.get());
  DrawInto(shaftsB_);
  glUniform1f(length, kShaftsSecondLength);
  Bind(0, shaftsB_.color.get());
  DrawInto(shaftsA_);
}

void PostProcess::Composite(const Bloom* bloom, const SunShafts* shafts, const Color& sunColor) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glUseProgram(composite_.get());
  glUniform1i(Uniform(composite_, "uScene"), 0);
  glUniform1i(Uniform(composite_, "uBloom"), 1);
  glUniform1i(Uniform(composite_, "uShafts"), 2);
  glUniform1f(Uniform(composite_, "uBloomIntensity"), bloom ? std::max(bloom->intensity, 0.0f) : 0);
  const float gain = shafts ? std::max(shafts->intensity, 0.0f) * kShaftsGain : 0.0f;
  glUniform3f(Uniform(composite_, "uShaftsColor"), sunColor.r * gain, sunColor.g * gain,
              sunColor.b * gain);
  Bind(0, sceneColor_.get());
  Bind(1, bloom ? bloomA_.color.get() : black_.get());
  Bind(2, shafts ? shaftsA_.color.get() : black_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine
