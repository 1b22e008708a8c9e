#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/window/gl_resources.hpp"

namespace engine {

class Bloom;
class Camera;
class Engine;
class Light;
class QualityState;
class SunShafts;

/// The main camera's post-processing, drawn from its SunShafts and Bloom
/// components while they are enabled, and its edge smoothing (the quality
/// level's). With neither effect on and no smoothing the camera draws
/// straight into the window and nothing more happens.
///
/// Without smoothing the picture is in the window before the effects run
/// (a driver that cannot copy the window's depth down for the shafts draws
/// into a screen-sized offscreen buffer instead, copied into the window at
/// the end). With smoothing the scene always draws into that buffer, the
/// effects go over it there, and one full-screen pass smooths it into the
/// window, so the UI drawn afterwards stays crisp. The effects, at the
/// quality level's effect resolution:
/// - bloom: a bright pass over the threshold, blurred each way;
/// - sun shafts: the sky's pixels (those at the far depth, so geometry masks
///   them) near the sun's position on the screen, at half that resolution,
///   blurred along the lines towards the sun, in the sun's colour; nothing
///   runs while the sun is behind the camera or too far off the screen;
/// and both are screen-blended over the picture in one pass, over the tiles
/// of the screen where they add light. On a software renderer the
/// screen-sized shader passes are what costs, so there are as few as the
/// light and the smoothing allow (the copies are plain framebuffer blits).
/// Needs the GL context current.
class PostProcess {
 public:
  /// A shader the driver refuses is logged; the camera then draws as without effects.
  PostProcess();
  ~PostProcess();
  PostProcess(const PostProcess&) = delete;
  PostProcess& operator=(const PostProcess&) = delete;

  /// For a camera that draws into the window, `width` x `height`: binds the
  /// offscreen buffer and returns true when the camera must draw there
  /// (edge smoothing, or shafts without the window's depth); else binds nothing and returns false.
  /// Either way `active()` then says whether Finish has work to do. A view of
  /// the sky alone (`geometry` false) has no edges to smooth.
  bool Begin(const Camera& camera, const QualityState& quality, int width, int height,
             bool geometry);
  /// After Begin, once the scene is drawn: the picture and its effects in the
  /// window's framebuffer. The sun is the brightest directional Light of
  /// `engine`; without one, or with the sun behind the camera, no shafts.
  void Finish(const Camera& camera, Engine& engine);

  /// Between a Begin with work for Finish and that Finish.
  [[nodiscard]] bool active() const { return active_; }
  /// What the last Begin chose: a screen-sized offscreen buffer, whether
  /// its picture reaches the window through the smoothing pass, and whether
  /// effect passes run.
  [[nodiscard]] bool usedOffscreen() const { return usedOffscreen_; }
  [[nodiscard]] bool usedSmoothing() const { return usedSmoothing_; }
  [[nodiscard]] bool usedEffects() const { return usedEffects_; }
  /// Runs of tiles of the screen that the last composite lit (0: none).
  [[nodiscard]] int tilesDrawn() const { return tilesDrawn_; }

 private:
  struct Target {
    gl::Framebuffer framebuffer;
    gl::Texture color;
    int width = 0;
    int height = 0;
  };
  void Prepare(int width, int height, float effectScale);
  /// Where the sun is on the screen (0..1), when it is in front and near
  /// enough for its shafts to reach the screen.
  [[nodiscard]] std::optional<Vector2> ShaftsReachTheScreen(const Camera& camera,
                                                            const Light& sun) const;
  /// The window's depth at the shafts' size, or 0 when the driver cannot copy it.
  GLuint WindowDepth();
  void RunShafts(const SunShafts& shafts, Vector2 sunOnScreen, GLuint depth);
  /// The bloom with the shafts (either may be null) into `effects_`.
  void RunBloom(const Bloom* bloom, const SunShafts* shafts, const Color& sunColor);
  /// `effects_` over the picture in `framebuffer` (0: the window).
  void Composite(GLuint framebuffer);
  /// The offscreen picture into the window: smoothed, or copied.
  void Present();
  void DrawInto(const Target& target);

  bool built_ = false;
  bool active_ = false;
  bool usedOffscreen_ = false;
  bool usedEffects_ = false;
  bool usedSmoothing_ = false;
  const Bloom* bloomEffect_ = nullptr;
  const SunShafts* shaftsEffect_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  float effectScale_ = 0.0f;

  gl::VertexArray emptyVertices_;
  gl::Texture black_;
  // The picture as the scene drew it, when it draws offscreen.
  gl::Framebuffer scene_;
  gl::Texture sceneColor_;
  gl::Texture sceneDepth_;
  // The picture at the effect resolution; the shafts; both effects together.
  Target source_;
  Target shafts_;
  Target effects_;
  gl::Framebuffer shaftsDepthFramebuffer_;
  gl::Texture shaftsDepth_;
  GLint windowDepthFormat_ = GL_DEPTH_COMPONENT24;
  bool windowDepthReadable_ = true;

  gl::Program shaftsProgram_;
  gl::Program bloomProgram_;
  gl::Program compositeProgram_;
  gl::Program smoothingProgram_;
  gl::VertexArray tileVertices_;
  gl::Buffer tileBuffer_;
  std::vector<std::uint8_t> pixels_;
  std::vector<float> corners_;
  int tilesDrawn_ = 0;
};

}  // namespace engine
