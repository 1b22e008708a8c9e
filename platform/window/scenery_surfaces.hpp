#pragma once

#include <array>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/window/gl_resources.hpp"
#include "platform/window/simple_mesh.hpp"

namespace engine {

class Camera;
class Material;
class MeshRenderer;

/// Draws the renderers whose material has a scenery shader (water, parallax
/// facades, roads with markings: see scenery_shaders.hpp), lit by the
/// scene's sun, shadowed and fogged as the scene's other meshes are. The scene renderer hands
/// every camera's renderers through Take, which keeps those for Draw and
/// returns the rest; with none of them in a scene it only looks at each
/// material's shader name.
class ScenerySurfaces {
 public:
  /// Needs the GL context current; a shader the driver refuses is logged and
  /// its surfaces are drawn by nobody.
  explicit ScenerySurfaces(Engine& engine);

  /// The renderers of `seen` with the standard shader; the others are kept
  /// for the next Draw.
  [[nodiscard]] std::vector<MeshRenderer*> Take(const std::vector<MeshRenderer*>& seen);
  /// The kept surfaces that stand (a facade) and those that lie flat (a
  /// road, water: flat as CastsShadow in draw_batches.hpp tells), drawn at
  /// different points of the opaque order.
  enum class Layer { Standing, Flat };

  /// Draws the surfaces of `layer` that Take kept, into the framebuffer bound,
  /// depth-tested, with the light, shadow and fog settings `sceneProgram` (the
  /// scene's mesh program) was given for this render; `shadowed` when that
  /// render has the sun's shadows, whose map stays bound to its unit. Leaves
  /// no program bound.
  void Draw(const Camera& camera, const Matrix4x4& viewProjection, bool invertCulling,
            bool shadowed, GLuint sceneProgram, Layer layer);

 private:
  struct Shader {
    gl::Program program;
    GLint model = -1;
    GLint viewProjection = -1;
    GLint scale = -1;
    GLint eye = -1;
    GLint color = -1;
  };
  enum Kind { kWater, kFacade, kRoad, kKinds };

  /// `defines` go after the #version line of both stages.
  void Build(Kind kind, const char* fragmentSource, const char* name, const char* defines = "");
  void SetMaterial(const Shader& shader, Kind kind, const Material& material) const;

  Engine& engine_;
  /// Without and with the sun's shadows.
  std::array<std::array<Shader, kKinds>, 2> shaders_;
  std::array<SimpleMesh, kMeshKindCount> meshes_;
  std::array<std::vector<MeshRenderer*>, kKinds> kept_;
};

}  // namespace engine
