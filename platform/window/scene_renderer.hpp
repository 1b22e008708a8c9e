#pragma once

#include <array>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/render/color.hpp"
#include "platform/window/draw_batches.hpp"
#include "platform/window/gl_resources.hpp"
#include "platform/window/light_glows.hpp"
#include "platform/window/scenery_surfaces.hpp"

namespace engine {

class Camera;
class GpuTextures;
class MeshRenderer;

/// Draws the 3D view: every camera render of its engine (RenderSystem's
/// `cameraRendered`) becomes instanced draws of what that camera saw, into the
/// camera's render texture or else the window's framebuffer, lit by the
/// brightest directional Light of the scene (flat colours without one). A
/// camera clearing to the sky uses the material colour of a Skybox on its
/// object, else `kDefaultSky`. Scenery materials (water, facades, roads)
/// draw with their own shaders before the scene's opaque batches, and the
/// light shafts and flares are added last. Needs the GL context current
/// whenever the engine renders; it stops drawing when destroyed.
class SceneRenderer {
 public:
  static constexpr Color kDefaultSky{0.55f, 0.74f, 0.92f, 1.0f};

  /// Subscribes to `engine`'s render system (made if missing); `textures`
  /// must outlive the renderer. A shader the driver refuses is logged and
  /// nothing is drawn.
  SceneRenderer(Engine& engine, GpuTextures& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

 private:
  struct MeshBuffers {
    gl::VertexArray vertexArray;
    gl::Buffer vertices;
    gl::Buffer indices;
    GLsizei indexCount = 0;
  };
  struct Uniforms {
    GLint viewProjection = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint ambient = -1;
    GLint texture = -1;
  };

  void Draw(Camera& camera, const std::vector<MeshRenderer*>& renderers);
  void Clear(Camera& camera);
  void SetLight();
  void DrawBatch(const engine::DrawBatch& batch, bool invertCulling);

  Engine& engine_;
  GpuTextures& textures_;
  gl::Program program_;
  Uniforms uniforms_;
  gl::Buffer instances_;
  std::array<MeshBuffers, 5> meshes_;
  ScenerySurfaces scenery_;
  LightGlows glows_;
  Connection rendered_;
};

}  // namespace engine
