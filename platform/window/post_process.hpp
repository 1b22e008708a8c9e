#pragma once

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/window/gl_resources.hpp"

namespace engine {

class Bloom;
class Camera;
class Engine;
class QualityState;
class SunShafts;

/// The main camera's post-processing, drawn from its SunShafts and Bloom
/// components while they are enabled, and its multisampling (the quality
/// level's anti-aliasing). With neither effect on and no anti-aliasing the
/// camera draws straight into the window: no offscreen buffer is used at all.
///
/// Otherwise the scene draws into an offscreen colour and depth buffer
/// (multisampled, then resolved, under anti-aliasing), and Finish writes the
/// window's picture:
/// - bloom: a bright pass over the threshold at the quality level's effect
///   resolution, blurred twice each way, added to the picture;
/// - sun shafts: the sky's pixels (those at the far depth, so geometry masks
///   them) near the sun's position on the screen, blurred along the lines
///   towards the sun and blended over the picture in the sun's colour.
/// Needs the GL context current.
class PostProcess {
 public:
  /// A shader the driver refuses is logged; the camera then draws as without effects.
  PostProcess();
  ~PostProcess();
  PostProcess(const PostProcess&) = delete;
  PostProcess& operator=(const PostProcess&) = delete;

  /// For a camera that draws into the window: binds the offscreen buffer of
  /// `width` x `height` and returns true when an effect is on or the quality
  /// asks for anti-aliasing; else binds nothing and returns false.
  bool Begin(const Camera& camera, const QualityState& quality, int width, int height);
  /// After a Begin that returned true: the effects, into the window's
  /// framebuffer. The sun is the brightest directional Light of `engine`;
  /// without one, or with the sun behind the camera, there are no shafts.
  void Finish(const Camera& camera, Engine& engine);

  /// Between a Begin that returned true and its Finish.
  [[nodiscard]] bool active() const { return active_; }
  /// Whether the last Begin drew offscreen, and with how many samples (0: none).
  [[nodiscard]] bool usedOffscreen() const { return usedOffscreen_; }
  [[nodiscard]] int usedSamples() const { return usedOffscreen_ ? samples_ : 0; }

 private:
  struct Target {
    gl::Framebuffer framebuffer;
    gl::Texture color;
    int width = 0;
    int height = 0;
  };
  void Prepare(int width, int height, int samples, float effectScale);
  void RunBloom(const Bloom& bloom);
  void RunShafts(const SunShafts& shafts, Vector2 sunOnScreen);
  void Composite(const Bloom* bloom, const SunShafts* shafts, const Color& sunColor);
  void DrawInto(const Target& target);

  bool built_ = false;
  bool active_ = false;
  bool usedOffscreen_ = false;
  const Bloom* bloom_ = nullptr;
  const SunShafts* shafts_ = nullptr;
  int samples_ = 0;
  int width_ = 0;
  int height_ = 0;
  float effectScale_ = 0.0f;

  gl::VertexArray emptyVertices_;
  gl::Texture black_;
  // The picture as the scene drew it, single-sampled.
  gl::Framebuffer scene_;
  gl::Texture sceneColor_;
  gl::Texture sceneDepth_;
  // Drawn into under anti-aliasing, resolved into scene_.
  gl::Framebuffer multisampled_;
  gl::Renderbuffer multisampledColor_;
  gl::Renderbuffer multisampledDepth_;
  // Ping-pong buffers at the effect resolution.
  Target bloomA_;
  Target bloomB_;
  Target shaftsA_;
  Target shaftsB_;

  gl::Program brightPass_;
  gl::Program blur_;
  gl::Program shaftsMask_;
  gl::Program radialBlur_;
  gl::Program composite_;
};

}  // namespace engine
