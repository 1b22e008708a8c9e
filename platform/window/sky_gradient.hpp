#pragma once

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"
#include "platform/window/gl_resources.hpp"

namespace engine {

/// The colours of a sky made from one colour: `sky` itself at the horizon
/// (the colour that distance fades into) and a deeper blue overhead.
struct SkyColors {
  Color horizon;
  Color zenith;
};
[[nodiscard]] SkyColors SkyColorsOf(const Color& sky);

/// Paints the sky seen through a camera where nothing was drawn yet (the
/// depth there is still the cleared far one), its colour following how high
/// the view ray points. Below the horizon it leaves the picture as it is: the
/// camera clears to the horizon's colour. Depth is left untouched. Needs the
/// GL context current; leaves depth testing on and face culling off.
class SkyGradient {
 public:
  SkyGradient();

  /// `inverseViewProjection` turns the camera's clip space back into the world.
  void Draw(const Matrix4x4& inverseViewProjection, const Vector3& eye, const Color& sky);

 private:
  gl::Program program_;
  gl::VertexArray empty_;
  GLint inverseViewProjection_ = -1;
  GLint eye_ = -1;
  GLint horizon_ = -1;
  GLint zenith_ = -1;
  GLint cells_ = -1;
};

}  // namespace engine
