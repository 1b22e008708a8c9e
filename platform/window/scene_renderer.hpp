#pragma once

#include <array>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/render/color.hpp"
#include "platform/render/mesh.hpp"
#include "platform/window/draw_batches.hpp"
#include "platform/window/gl_resources.hpp"
#include "platform/window/light_glows.hpp"
#include "platform/window/mirror_pass.hpp"
#include "platform/window/post_process.hpp"
#include "platform/window/scenery_surfaces.hpp"
#include "platform/window/shadow_casters.hpp"
#include "platform/window/shadow_map.hpp"
#include "platform/window/simple_mesh.hpp"
#include "platform/window/sky_gradient.hpp"

namespace engine {

class Camera;
class GpuTextures;
class Light;
class MeshRenderer;

/// Draws the 3D view: every camera render of its engine (RenderSystem's
/// `cameraRendered`) becomes instanced draws of what that camera saw, into the
/// camera's render texture or else the window's framebuffer, lit by the
/// brightest directional Light of the scene (flat colours without one), plus
/// each material's "_EmissionColor". A camera clearing to the sky paints a
/// gradient made from the material colour of a Skybox on its object (else
/// `kDefaultSky`) and, seen in perspective, fades distant things into its
/// horizon (what lies wholly past the fog's end is not drawn). The camera that
/// draws to the screen gets the sun's shadows from every caster round what it
/// sees, seen or not, with a shadow map of the quality level's size (none at
/// the lowest). Scenery materials (water, facades, roads) cast shadows with the
/// rest but draw with their own shaders, before the opaque batches; light
/// shafts and flares are added last. Mirror surfaces draw with their reflection
/// (MirrorPass); the main camera's effects and anti-aliasing go through
/// PostProcess; a perspective camera draws only what lies within the quality
/// level's draw distance. Needs the GL context current whenever the engine
/// renders; it stops drawing when destroyed.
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

  /// The main camera's effects, as the last frame used them.
  [[nodiscard]] const PostProcess& postProcess() const { return postProcess_; }

 private:
  struct Uniforms {
    GLint viewProjection = -1;
    GLint lightDirection = -1;
    GLint lightColor = -1;
    GLint ambient = -1;
    GLint texture = -1;
    GLint shadowMap = -1;
    GLint sunViewProjection = -1;
    GLint shadowStrength = -1;
    GLint shadowOffset = -1;
    GLint eye = -1;
    GLint fogColor = -1;
    GLint fogRange = -1;
  };
  struct MeshProgram {
    gl::Program program;
    Uniforms uniforms;
  };
  struct InstanceVertex {
    float model[16];
    float color[4];
    float emission[4];
  };

  void Draw(Camera& camera, const std::vector<MeshRenderer*>& seen);
  /// Brings the shadow map up to this frame's casters; false when there is none.
  bool DrawShadows(const Camera& camera, const Light& sun);
  /// Draws `casters` into the shadow map's bound picture.
  void DrawCasters(const std::vector<ShadowCaster>& casters);
  /// Clears as the camera asks; true when it cleared to the sky.
  bool Clear(Camera& camera);
  /// The mesh program's variant with or without shadows and a picture.
  static std::size_t VariantIndex(bool shadowed, bool textured) {
    return (shadowed ? 2 : 0) + (textured ? 1 : 0);
  }
  /// The sun's view of the last DrawShadows into the current program.
  void SetShadowUniforms(const Uniforms& uniforms) const;
  void SetFog(const Uniforms& uniforms, const Camera& camera, bool sky) const;
  [[nodiscard]] const Light* Sun() const;
  static void SetLight(const Uniforms& uniforms, const Light* sun);
  /// Puts every batch's instances into the stream buffer, one after another.
  void UploadInstances(const std::vector<engine::DrawBatch>& batches);
  /// Draws `count` instances of `kind` (with its coarse facets if `coarse`)
  /// from instance `first` on in `buffer`.
  void DrawInstances(MeshKind kind, bool coarse, const gl::Buffer& buffer, std::size_t first,
                     std::size_t count);
  /// Points the bound vertex array's instance attributes at instance `first` on.
  static void PointInstances(std::size_t first);

  Engine& engine_;
  GpuTextures& textures_;
  std::array<MeshProgram, 4> programs_;
  bool built_ = false;
  gl::Buffer instances_;
  std::vector<InstanceVertex> instanceData_;
  gl::Buffer casterBuffer_;
  std::vector<InstanceVertex> casterData_;
  ShadowCasters casters_;
  /// Each kind at its fine and, for the round kinds, its coarse facets.
  std::array<std::array<SimpleMesh, 2>, kMeshKindCount> meshes_;
  ShadowMap shadowMap_;
  Matrix4x4 sunViewProjection_{1.0f};
  SkyGradient skyGradient_;
  Color skyColor_ = kDefaultSky;
  ScenerySurfaces scenery_;
  LightGlows glows_;
  MirrorPass mirrors_;
  PostProcess postProcess_;
  Connection rendered_;
};

}  // namespace engine
