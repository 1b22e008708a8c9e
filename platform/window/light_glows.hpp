#pragma once

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/window/gl_resources.hpp"
#include "platform/window/simple_mesh.hpp"

namespace engine {

class Camera;

/// Adds the light effects of the scene (LightEffects) to a camera's picture,
/// after everything else: the light shafts' cones, depth-tested against what
/// was drawn, then the lens flares over the whole picture, both adding light.
/// Flares draw on perspective cameras that draw to the screen; a flare's
/// strength is its brightness times its visibility. With no effect enabled
/// it draws nothing and binds nothing.
class LightGlows {
 public:
  /// Needs the GL context current; a shader the driver refuses is logged.
  explicit LightGlows(Engine& engine);

  void Draw(const Camera& camera, const Matrix4x4& viewProjection);

 private:
  void DrawShafts(const Camera& camera, const Matrix4x4& viewProjection);
  void DrawFlares(const Camera& camera, const Matrix4x4& viewProjection);

  Engine& engine_;
  gl::Program shaftProgram_;
  gl::Program flareProgram_;
  SimpleMesh cone_;
  SimpleMesh quad_;
};

}  // namespace engine
