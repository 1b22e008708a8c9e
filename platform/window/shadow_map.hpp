#pragma once

#include "platform/core/math.hpp"
#include "platform/window/gl_resources.hpp"

namespace engine {

class QualityState;

/// Texels a side of the sun's shadow map at the active quality level, its
/// preset's `shadowResolution` (the project's: none at "Low", 1024, 2048 at
/// "High"), at most 4096. With no quality state, 2048, as the quality state
/// starts at its highest level.
[[nodiscard]] int ShadowResolution(const QualityState* quality);

/// The sun-space box a shadow map covers: a square of `halfExtent` metres
/// each way around `focus` across the sun's rays, deep enough along them for
/// the town's tallest buildings. Its centre is moved to whole texels of a map
/// `size` texels wide, so shadows do not crawl as the camera moves.
[[nodiscard]] Matrix4x4 SunViewProjection(const Vector3& sunDirection, const Vector3& focus,
                                          float halfExtent, int size);

/// The sun's depth picture: what the sun sees of the shadow casters, which
/// the scene's shader compares against to darken the places it cannot reach.
/// A map of size 0 still has a 1 x 1 texture at the far depth (nothing shaded),
/// so the scene's shader always samples a valid picture. Needs the GL context
/// current.
class ShadowMap {
 public:
  ShadowMap();

  /// Texels a side; 0 turns the map off. Remakes the picture when it changes.
  void SetSize(int size);
  [[nodiscard]] int size() const { return size_; }
  [[nodiscard]] bool enabled() const { return size_ > 0 && program_; }

  /// Binds the map's framebuffer cleared to the far depth and the casters'
  /// program with `sunViewProjection`; the caller then draws the casters.
  void BeginCasters(const Matrix4x4& sunViewProjection);
  /// Restores what BeginCasters changed besides the framebuffer and program.
  void EndCasters();

  [[nodiscard]] GLuint depthTexture() const { return depth_.get(); }

 private:
  void Allocate(int side);

  gl::Program program_;
  GLint viewProjection_ = -1;
  gl::Framebuffer framebuffer_;
  gl::Texture depth_;
  int size_ = 0;
  int allocated_ = 0;
};

}  // namespace engine
