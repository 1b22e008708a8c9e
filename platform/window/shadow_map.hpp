#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/math.hpp"
#include "platform/window/gl_resources.hpp"
#include "platform/window/shadow_casters.hpp"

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
/// It keeps a second picture of the casters that keep still, drawn only when
/// they or the sun's view change; each frame the sampled map takes the kept
/// one back where the last frame's moving casters were, and the moving ones
/// are drawn over it. A map of size 0 still has a 1 x 1 texture at the far
/// depth (nothing shaded), so the scene's shader always samples a valid
/// picture. Needs the GL context current.
class ShadowMap {
 public:
  ShadowMap();

  /// Texels a side; 0 turns the map off. Remakes the picture when it changes.
  void SetSize(int size);
  [[nodiscard]] int size() const { return size_; }
  [[nodiscard]] bool enabled() const { return size_ > 0 && program_; }

  /// Whether the kept picture holds the still casters of `stillKey`
  /// (ShadowCasters::stillKey); a new size forgets it.
  [[nodiscard]] bool Keeps(std::uint64_t stillKey) const { return keptKey_ == stillKey; }
  /// Binds the kept picture cleared to the far depth and the casters'
  /// program with `sunViewProjection`; the caller then draws the still
  /// casters, which the picture keeps for `stillKey`.
  void BeginStill(const Matrix4x4& sunViewProjection, std::uint64_t stillKey);
  /// Copies the kept picture into the sampled map where they differ (all of
  /// it after BeginStill, else where the last moving casters were drawn),
  /// then binds the sampled map and the casters' program with
  /// `sunViewProjection`; the caller then draws the moving casters, which
  /// reach `moving` of the map.
  void BeginMoving(const Matrix4x4& sunViewProjection, const MapArea& moving);
  /// Restores what the Begin calls changed besides the framebuffer and program.
  void EndCasters();

  [[nodiscard]] GLuint depthTexture() const { return depth_.get(); }

 private:
  void Allocate(int side);
  void BindCasters(const gl::Framebuffer& target, const Matrix4x4& sunViewProjection);
  void CopyKept(const MapArea& area);

  gl::Program program_;
  GLint viewProjection_ = -1;
  gl::Framebuffer framebuffer_;
  gl::Texture depth_;
  gl::Framebuffer keptFramebuffer_;
  gl::Texture kept_;
  std::optional<std::uint64_t> keptKey_;
  /// Where the sampled map may differ from the kept picture.
  MapArea stale_;
  int size_ = 0;
  int allocated_ = 0;
};

}  // namespace engine
