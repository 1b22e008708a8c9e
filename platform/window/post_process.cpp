#include "platform/window/post_process.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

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

// Each pass of a software renderer waits for the one before; so each effect
// is one pass. The shafts: samples along the line towards the sun, each lit
// only if it is sky (at the cleared depth, so geometry masks it) and fading
// with its distance from the sun (the screen's height is 1); nearer samples
// weigh more.
constexpr const char* kShaftsFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uDepth;
uniform vec2 uSun;
uniform float uAspect;
uniform float uRadius;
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
    bool onScreen = all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0)));
    float sky = onScreen && texture(uDepth, uv).r >= 0.99999 ? 1.0 : 0.0;
    float fade = clamp(1.0 - length((uv - uSun) * vec2(uAspect, 1.0)) / uRadius, 0.0, 1.0);
    sum += texture(uSource, uv).rgb * (sky * fade * fade * fade * weight);
    total += weight;
    weight *= 0.86;
    uv += step;
  }
  fragColor = vec4(sum / total, 1.0);
}
)";

// The bloom and the combination in one pass at the effects' size: 13 taps
// round the pixel (a 5 x 5 texel disc), each keeping only what lies above the
// threshold, weighted as a Gaussian; then the shafts in the sun's colour.
constexpr const char* kBloomFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uShafts;
uniform vec2 uTexel;
uniform float uThreshold;
uniform float uBloomIntensity;
uniform vec3 uShaftsColor;
out vec4 fragColor;
vec3 Glow(vec2 offset) {
  vec3 color = texture(uSource, vUv + offset * uTexel).rgb;
  float brightness = dot(color, vec3(0.2126, 0.7152, 0.0722));
  return color * (max(brightness - uThreshold, 0.0) / max(1.0 - uThreshold, 0.001));
}
void main() {
  vec3 glow = vec3(0.0);
  if (uBloomIntensity > 0.0) {
    glow = Glow(vec2(0.0)) * 0.2;
    glow += (Glow(vec2(1.0, 0.0)) + Glow(vec2(-1.0, 0.0)) + Glow(vec2(0.0, 1.0)) +
             Glow(vec2(0.0, -1.0))) * 0.1;
    glow += (Glow(vec2(1.0, 1.0)) + Glow(vec2(-1.0, 1.0)) + Glow(vec2(1.0, -1.0)) +
             Glow(vec2(-1.0, -1.0))) * 0.06;
    glow += (Glow(vec2(2.0, 0.0)) + Glow(vec2(-2.0, 0.0)) + Glow(vec2(0.0, 2.0)) +
             Glow(vec2(0.0, -2.0))) * 0.04;
  }
  vec3 light = glow * uBloomIntensity + texture(uShafts, vUv).rgb * uShaftsColor;
  fragColor = vec4(clamp(light, 0.0, 1.0), 1.0);
}
)";

// The one pass at the screen's size, over the tiles where the effects add
// light: the effects, filtered up, blended over the window's picture as a
// screen (1 - (1 - picture) * (1 - light)), so they brighten without washing
// it out to white. Each corner carries its place (x, y) and its effects
// texture position (z, w).
constexpr const char* kTilesVertex = R"(#version 330 core
layout(location = 0) in vec4 aCorner;
out vec2 vUv;
void main() {
  vUv = aCorner.zw;
  gl_Position = vec4(aCorner.xy, 0.0, 1.0);
}
)";
constexpr const char* kCompositeFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uEffects;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uEffects, vUv).rgb, 1.0); }
)";

// The edge smoothing, the last pass before the UI, one texel per pixel:
// the brightness of the pixel and its four diagonal neighbours tells how
// sharp the local contrast is and which way it runs. Where it is sharp, the
// pixel is mixed with two samples along the edge (across a stair step of a
// slanted edge, never across the edge itself), so a flat area, a straight
// edge along the rows or columns, and a line one pixel thin stay as they are.
constexpr const char* kSmoothingFragment = R"(#version 330 core
uniform sampler2D uPicture;
out vec4 fragColor;
const float kLeastContrast = 0.06;
const float kReach = 3.0;
float Brightness(vec3 color) { return dot(color, vec3(0.299, 0.587, 0.114)); }
// The neighbours are whole texels: fetched, not filtered, as filtering costs
// a software renderer four reads each.
float At(ivec2 pixel, ivec2 offset, ivec2 last) {
  return Brightness(texelFetch(uPicture, clamp(pixel + offset, ivec2(0), last), 0).rgb);
}
void main() {
  ivec2 pixel = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uPicture, 0) - 1;
  vec3 centre = texelFetch(uPicture, pixel, 0).rgb;
  float upLeft = At(pixel, ivec2(-1, 1), last);
  float upRight = At(pixel, ivec2(1, 1), last);
  float downLeft = At(pixel, ivec2(-1, -1), last);
  float downRight = At(pixel, ivec2(1, -1), last);
  float here = Brightness(centre);
  float darkest = min(here, min(min(upLeft, upRight), min(downLeft, downRight)));
  float brightest = max(here, max(max(upLeft, upRight), max(downLeft, downRight)));
  // Across the edge: right minus left, up minus down.
  vec2 across = vec2(upRight + downRight - upLeft - downLeft, upLeft + upRight - downLeft - downRight);
  float strength = length(across);
  if (brightest - darkest < max(kLeastContrast, brightest * 0.1) || strength < 0.05) {
    fragColor = vec4(centre, 1.0);
    return;
  }
  vec2 direction = vec2(-across.y, across.x) / strength;
  // A shallow edge climbs a pixel over a long run: reach further along it.
  float reach = clamp(0.5 / max(min(abs(direction.x), abs(direction.y)), 0.01), 1.0, kReach);
  ivec2 along = ivec2(round(direction * reach));
  vec3 sides = texelFetch(uPicture, clamp(pixel + along, ivec2(0), last), 0).rgb +
               texelFetch(uPicture, clamp(pixel - along, ivec2(0), last), 0).rgb;
  fragColor = vec4(centre * 0.5 + sides * 0.25, 1.0);
}
)";

// Side of a composite tile in effect texels.
constexpr int kTileTexels = 8;

// How far along the line to the sun a pixel gathers light (1: all the way).
constexpr float kShaftsLength = 0.5f;
// The shafts are soft: their buffer is half the effects' size each way.
constexpr float kShaftsScale = 0.5f;
// The bloom's taps are this many of the effects' texels a unit apart.
constexpr float kBloomSpread = 1.0f;
// The averaged samples come out dim; this brings the beams to `intensity`.
constexpr float kShaftsGain = 2.5f;

gl::Program Build(const char* fragment, const char* name, const char* vertex = kFullScreenVertex) {
  std::string error;
  gl::Program program = gl::BuildProgram(vertex, fragment, error);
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
      shaftsProgram_(Build(kShaftsFragment, "sun shafts'")),
      bloomProgram_(Build(kBloomFragment, "bloom's")),
      compositeProgram_(Build(kCompositeFragment, "effects' composite", kTilesVertex)),
      smoothingProgram_(Build(kSmoothingFragment, "edge smoothing's")),
      tileVertices_(gl::MakeVertexArray()),
      tileBuffer_(gl::MakeBuffer()) {
  glBindVertexArray(tileVertices_.get());
  glBindBuffer(GL_ARRAY_BUFFER, tileBuffer_.get());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glBindVertexArray(0);
  const std::array<std::uint8_t, 4> black{0, 0, 0, 255};
  glBindTexture(GL_TEXTURE_2D, black_.get());
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, black.data());
  built_ = shaftsProgram_ && bloomProgram_ && compositeProgram_ && smoothingProgram_;

  // The shafts read the window's depth, copied down to their size: the copy
  // needs a texture of the window's depth format.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depthBits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  windowDepthFormat_ = depthBits == 16   ? GL_DEPTH_COMPONENT16
                       : depthBits == 32 ? GL_DEPTH_COMPONENT32
                                         : GL_DEPTH_COMPONENT24;
  windowDepthReadable_ = glGetError() == GL_NO_ERROR && depthBits > 0;
}

PostProcess::~PostProcess() = default;

bool PostProcess::Begin(const Camera& camera, const QualityState& quality, int width, int height,
                        bool geometry) {
  active_ = false;
  usedOffscreen_ = false;
  usedEffects_ = false;
  usedSmoothing_ = false;
  if (!built_ || camera.targetTexture() || width <= 0 || height <= 0) return false;
  bloomEffect_ = Enabled<Bloom>(camera);
  shaftsEffect_ = Enabled<SunShafts>(camera);
  usedEffects_ = bloomEffect_ || shaftsEffect_;
  // A full-screen pass costs as much as a simple scene on a software renderer.
  usedSmoothing_ = quality.edgeSmoothing() && geometry;
  usedOffscreen_ = usedSmoothing_ || (shaftsEffect_ && !windowDepthReadable_);
  if (!usedEffects_ && !usedOffscreen_) return false;

  Prepare(width, height, std::clamp(quality.level().effectResolution, 0.05f, 1.0f));
  active_ = true;
  if (!usedOffscreen_) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, scene_.get());
  return true;
}

void PostProcess::Prepare(int width, int height, float effectScale) {
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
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
  if (effectScale != effectScale_) {
    effectScale_ = effectScale;
    const auto make = [&](Target& target, float scale) {
      target.width = std::max(1, static_cast<int>(std::lround(width * scale)));
      target.height = std::max(1, static_cast<int>(std::lround(height * scale)));
      target.color =
          MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, target.width, target.height, GL_LINEAR);
      target.framebuffer = gl::MakeFramebuffer();
      glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.get());
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                             target.color.get(), 0);
      CheckComplete("effect");
    };
    make(source_, effectScale);
    make(effects_, effectScale);
    make(shafts_, effectScale * kShaftsScale);
    shaftsDepth_ = MakeTexture(windowDepthFormat_, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                               shafts_.width, shafts_.height, GL_NEAREST);
    shaftsDepthFramebuffer_ = gl::MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, shaftsDepthFramebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shaftsDepth_.get(),
                           0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
}

void PostProcess::Finish(const Camera& camera, Engine& engine) {
  if (!active_) return;
  active_ = false;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The effects go over the picture where the scene drew it.
  const GLuint picture = usedOffscreen_ ? scene_.get() : 0;
  if (usedEffects_) {
    // The picture, filtered down to the effects' size by the blit.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, source_.framebuffer.get());
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, source_.width, source_.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindVertexArray(emptyVertices_.get());
    const SunShafts* shafts = nullptr;
    const Light* sun = shaftsEffect_ ? BrightestSun(engine) : nullptr;
    if (const std::optional<Vector2> sunOnScreen =
            sun ? ShaftsReachTheScreen(camera, *sun) : std::nullopt) {
      if (GLuint depth = usedOffscreen_ ? sceneDepth_.get() : WindowDepth()) {
        RunShafts(*shaftsEffect_, *sunOnScreen, depth);
        shafts = shaftsEffect_;
      }
    }
    tilesDrawn_ = 0;
    if (bloomEffect_ || shafts) {
      RunBloom(bloomEffect_, shafts, sun ? sun->color() : Color::white());
      Composite(picture);
    }
  }
  if (usedOffscreen_) Present();
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::optional<Vector2> PostProcess::ShaftsReachTheScreen(const Camera& camera,
                                                         const Light& sun) const {
  // The sun is a point at infinity: a direction, so the eye's position drops out.
  const Vector4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() *
                       Vector4{-glm::normalize(sun.transform().forward()), 0.0f};
  if (clip.w <= 0.0f) return std::nullopt;
  const Vector2 onScreen = Vector2{clip.x, clip.y} / clip.w * 0.5f + 0.5f;
  // Only sky within the radius of the sun lights the shafts.
  const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
  const Vector2 outside{std::max({-onScreen.x, 0.0f, onScreen.x - 1.0f}) * aspect,
                        std::max({-onScreen.y, 0.0f, onScreen.y - 1.0f})};
  if (glm::length(outside) >= shaftsEffect_->radius) return std::nullopt;
  return onScreen;
}

GLuint PostProcess::WindowDepth() {
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shaftsDepthFramebuffer_.get());
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, shafts_.width, shafts_.height, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  if (glGetError() == GL_NO_ERROR) return shaftsDepth_.get();
  // From the next frame on the scene draws offscreen, with a depth of its own.
  Debug::LogWarning("PostProcess: the window's depth cannot be copied; sun shafts draw offscreen");
  windowDepthReadable_ = false;
  return 0;
}

void PostProcess::Present() {
  if (!usedSmoothing_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glUseProgram(smoothingProgram_.get());
  glUniform1i(Uniform(smoothingProgram_, "uPicture"), 0);
  Bind(0, sceneColor_.get());
  glBindVertexArray(emptyVertices_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostProcess::DrawInto(const Target& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.get());
  glViewport(0, 0, target.width, target.height);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void PostProcess::RunShafts(const SunShafts& shafts, Vector2 sunOnScreen, GLuint depth) {
  const gl::Program& program = shaftsProgram_;
  glUseProgram(program.get());
  glUniform1i(Uniform(program, "uSource"), 0);
  glUniform1i(Uniform(program, "uDepth"), 1);
  glUniform2f(Uniform(program, "uSun"), sunOnScreen.x, sunOnScreen.y);
  glUniform1f(Uniform(program, "uAspect"),
              static_cast<float>(width_) / static_cast<float>(height_));
  glUniform1f(Uniform(program, "uRadius"), std::max(shafts.radius, 0.01f));
  glUniform1f(Uniform(program, "uLength"), kShaftsLength);
  Bind(0, source_.color.get());
  Bind(1, depth);
  DrawInto(shafts_);
}

void PostProcess::RunBloom(const Bloom* bloom, const SunShafts* shafts, const Color& sunColor) {
  const gl::Program& program = bloomProgram_;
  glUseProgram(program.get());
  glUniform1i(Uniform(program, "uSource"), 0);
  glUniform1i(Uniform(program, "uShafts"), 1);
  glUniform2f(Uniform(program, "uTexel"), kBloomSpread / static_cast<float>(source_.width),
              kBloomSpread / static_cast<float>(source_.height));
  glUniform1f(Uniform(program, "uThreshold"),
              bloom ? std::clamp(bloom->threshold, 0.0f, 1.0f) : 1.0f);
  glUniform1f(Uniform(program, "uBloomIntensity"), bloom ? std::max(bloom->intensity, 0.0f) : 0);
  const float gain = shafts ? std::max(shafts->intensity, 0.0f) * kShaftsGain : 0.0f;
  glUniform3f(Uniform(program, "uShaftsColor"), sunColor.r * gain, sunColor.g * gain,
              sunColor.b * gain);
  Bind(0, source_.color.get());
  Bind(1, shafts ? shafts_.color.get() : black_.get());
  DrawInto(effects_);
}

void PostProcess::Composite(GLuint framebuffer) {
  // Light adds nothing where the effects are black, which is most of the
  // screen for a glow round bright things or shafts round the sun: only the
  // tiles with light (and a texel round them, which the filtering reaches) draw.
  const int width = effects_.width;
  const int height = effects_.height;
  pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, effects_.framebuffer.get());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  const auto lit = [&](int x0, int y0, int x1, int y1) {
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
      const std::uint8_t* row = pixels_.data() + static_cast<std::size_t>(y) * width * 4;
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
        if ((row[x * 4] | row[x * 4 + 1] | row[x * 4 + 2]) != 0) return true;
      }
    }
    return false;
  };
  corners_.clear();
  const auto quad = [&](int x0, int y0, int x1, int y1) {
    const float u0 = static_cast<float>(x0) / static_cast<float>(width);
    const float u1 = static_cast<float>(std::min(x1, width)) / static_cast<float>(width);
    const float v0 = static_cast<float>(y0) / static_cast<float>(height);
    const float v1 = static_cast<float>(std::min(y1, height)) / static_cast<float>(height);
    for (const auto& [u, v] :
         {std::pair{u0, v0}, {u1, v0}, {u1, v1}, {u0, v0}, {u1, v1}, {u0, v1}}) {
      corners_.insert(corners_.end(), {u * 2.0f - 1.0f, v * 2.0f - 1.0f, u, v});
    }
  };
  for (int y = 0; y < height; y += kTileTexels) {
    int runStart = -1;
    for (int x = 0; x <= width; x += kTileTexels) {
      const bool on = x < width && lit(x - 1, y - 1, x + kTileTexels + 1, y + kTileTexels + 1);
      if (on && runStart < 0) runStart = x;
      if (!on && runStart >= 0) {
        quad(runStart, y, x, y + kTileTexels);
        runStart = -1;
      }
    }
  }
  tilesDrawn_ = static_cast<int>(corners_.size() / 24);
  if (corners_.empty()) return;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width_, height_);
  glUseProgram(compositeProgram_.get());
  glUniform1i(Uniform(compositeProgram_, "uEffects"), 0);
  Bind(0, effects_.color.get());
  glBindVertexArray(tileVertices_.get());
  glBindBuffer(GL_ARRAY_BUFFER, tileBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(float)),
               corners_.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners_.size() / 4));
  glDisable(GL_BLEND);
}

}  // namespace engine
