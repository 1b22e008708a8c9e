/*
 * Draws surfaces whose material names the water, facade or road shader with GL programs of their
 * own, in place of the scene's mesh program. The constructor builds every program in two variants,
 * without and with shadows, and uploads one mesh per MeshKind. Take sorts a camera's renderers
 * into lists by kind, and Draw reads those lists once per layer, so Take has to run first for the
 * same camera. Draw copies the light, shadow and fog uniforms out of the scene program, which must
 * therefore be set before it, then sets the material's values and those of the single object.
 */
#include "platform/window/scenery_surfaces.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/scenery_shaders.hpp"
#include "platform/window/draw_batches.hpp"
#include "platform/window/surface_light_glsl.hpp"

namespace engine {
namespace {

namespace names = scenery_shaders;

// The sun's light and where its shadow map sees a corner are worked per
// corner: the surfaces are flat faces, so both interpolate exactly and the
// fragments skip a matrix and a normalisation each. FACADE adds what the
// facade's windows need, per corner for the same reason: each is constant or
// linear over a face.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uScale;
uniform vec3 uEye;
uniform vec3 uLightDirection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vObjectNormal;
out float vDiffuse;
#if SHADOWS
out vec3 vSun;
#endif
#ifdef FACADE
uniform vec2 uSpacing;
// The place in the grid of windows, metres from its lower left corner.
out vec2 vGrid;
// From the eye to the place: on a wall along it, up and out of it (the
// town's boxes stand upright), elsewhere in the world's axes; its length is
// the distance to the eye either way.
out vec3 vFromEye;
// Windows across and up the face; none on a roof or a floor.
flat out vec2 vCells;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = WorldNormal(uModel, aNormal);
  vec3 outward = vNormal * inversesqrt(max(dot(vNormal, vNormal), 1e-12));
  vDiffuse = max(dot(outward, -uLightDirection), 0.0);
#if SHADOWS
  vSun = SunMapPlace(world.xyz, outward);
#endif
  vWorld = world.xyz;
  vLocal = aPosition * uScale;
  vObjectNormal = aNormal;
#ifdef FACADE
  bool sideX = abs(aNormal.x) > 0.5;
  bool wall = abs(aNormal.y) <= 0.5;
  float width = sideX ? uScale.z : uScale.x;
  vCells = wall ? floor(vec2(width, uScale.y - 1.0) / uSpacing) : vec2(0.0);
  vec2 facade = vec2(sideX ? vLocal.z : vLocal.x, vLocal.y + 0.5 * uScale.y);
  vGrid = vec2(facade.x + 0.5 * vCells.x * uSpacing.x, facade.y - 1.0);
  vec3 tangent = normalize(mat3(uModel) * (sideX ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0)));
  vec3 fromEye = world.xyz - uEye;
  vFromEye = wall ? vec3(dot(fromEye, tangent), fromEye.y, dot(fromEye, outward)) : fromEye;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Shared by the surfaces: the inputs, the sun's light with its shadows and
// the distance fog, as the scene's meshes have them. Built with SHADOWS 1
// for a view that gets the sun's shadows and 0 for one without, which then
// spends nothing on them.
constexpr const char* kFragmentHead = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vObjectNormal;
in float vDiffuse;
#if SHADOWS
in vec3 vSun;
#endif
uniform vec3 uScale;
uniform vec3 uEye;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uColor;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
vec3 Lit(vec3 base) {
  float sunlit = 1.0;
#if SHADOWS
  if (uShadowStrength > 0.0 && vDiffuse > 0.0) {
    sunlit = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vSun));
  }
#endif
  return base * (uAmbient + uLightColor * vDiffuse * sunlit);
}
vec4 FoggedAt(vec3 color, float distanceToEye) {
  float fog = clamp((distanceToEye - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
  return vec4(mix(color, uFogColor, fog * fog), 1.0);
}
vec4 Fogged(vec3 color) { return FoggedAt(color, distance(vWorld, uEye)); }
)";

// The waves follow world x and z, so neighbouring pieces of water join without a seam. a and b
// each lie in -1..1, which keeps ripple in 0..1; the glint starts at 0.82, where a + b passes
// 1.28. The factors 1.7 and 1.3 make the whole pattern repeat only after ten wave lengths, so an
// offset that wraps at any other distance jumps. The glint is added outside Lit, so shadow does
// not dim it, though fog does.
constexpr const char* kWaterShader = R"(
uniform vec4 uShallowColor;
uniform float uWaveLength;
uniform vec2 uOffset;
const float kTurn = 6.2831853;
void main() {
  vec2 p = vWorld.xz / uWaveLength + uOffset;
  float a = sin(kTurn * (p.x + 0.35 * sin(kTurn * p.y)));
  float b = sin(kTurn * (1.7 * p.y - 0.25 * sin(kTurn * 1.3 * p.x)));
  float ripple = 0.5 + 0.25 * (a + b);
  vec3 base = mix(uColor.rgb, uShallowColor.rgb, ripple);
  float glint = smoothstep(0.82, 1.0, ripple);
  fragColor = Fogged(Lit(base) + glint * 0.3 * uLightColor);
}
)";

// Windows on the sides of a box, laid out on the object's own faces so that
// they fit its edges; behind each, a room whose walls shift with the view.
constexpr const char* kFacadeShader = R"(
uniform vec2 uSpacing;
uniform vec4 uWindowColor;
uniform vec4 uInteriorColor;
uniform vec2 uWindowSize;
uniform float uDepth;
in vec2 vGrid;
in vec3 vFromEye;
flat in vec2 vCells;
void main() {
  float distanceToEye = length(vFromEye);
  vec2 cell = floor(vGrid / uSpacing);
  vec2 inCell = vGrid - (cell + 0.5) * uSpacing;
  vec2 halfWindow = 0.5 * uWindowSize;
  if (any(lessThan(cell, vec2(0.0))) || any(greaterThanEqual(cell, vCells)) ||
      any(greaterThan(abs(inCell), halfWindow))) {
    fragColor = FoggedAt(Lit(uColor.rgb), distanceToEye);
    return;
  }
  // Where the line of sight meets the room's back wall, a depth behind the glass.
  vec2 back = inCell + vFromEye.xy * (uDepth / max(-vFromEye.z, 0.05 * distanceToEye));
  vec3 room = uInteriorColor.rgb;
  if (all(lessThan(abs(back), halfWindow))) {
    room *= 1.6;  // the lit back wall
  } else if (abs(back.y) - halfWindow.y > abs(back.x) - halfWindow.x) {
    room *= back.y < 0.0 ? 0.6 : 1.15;  // floor, ceiling
  } else {
    room *= 0.85;  // side walls
  }
  vec3 glass = mix(room * (uAmbient + 0.3 * uLightColor), uWindowColor.rgb, 0.3);
  fragColor = FoggedAt(glass, distanceToEye);
}
)";

// Lane markings along the piece's longer side, on its top only; their edges
// are softened over a pixel so that far lines do not shimmer.
constexpr const char* kRoadShader = R"(
uniform vec4 uLineColor;
uniform float uCentreLine;
uniform float uEdgeLines;
uniform float uEdgeInset;
uniform float uLineWidth;
uniform float uDashLength;
uniform float uGapLength;
uniform float uCrossingAtStart;
uniform float uCrossingAtEnd;
// Zebra bars across the road, each this wide with an equal gap, this long,
// starting this far from the junction.
const float kZebraBar = 0.5;
const float kZebraLength = 3.0;
const float kZebraOffset = 1.0;
float Stripe(float distance, float halfWidth) {
  float blur = max(fwidth(distance), 1e-4);
  return 1.0 - smoothstep(halfWidth - blur, halfWidth + blur, distance);
}
void main() {
  vec3 base = uColor.rgb;
  if (vObjectNormal.y > 0.5) {
    bool alongX = uScale.x > uScale.z;
    float along = alongX ? vLocal.x : vLocal.z;
    float across = alongX ? vLocal.z : vLocal.x;
    float halfRoad = 0.5 * (alongX ? uScale.z : uScale.x);
    float halfLine = 0.5 * uLineWidth;
    float length = alongX ? uScale.x : uScale.z;
    float fromStart = along + 0.5 * length;
    float fromEnd = 0.5 * length - along;
    float edge = halfRoad - uEdgeInset;
    float paint = 0.0;
    // Zebras, and room for them, at the ends that meet a junction.
    float clear = kZebraOffset + kZebraLength + 1.0;
    bool zebra = (uCrossingAtStart > 0.5 && fromStart >= kZebraOffset &&
                  fromStart < kZebraOffset + kZebraLength) ||
                 (uCrossingAtEnd > 0.5 && fromEnd >= kZebraOffset &&
                  fromEnd < kZebraOffset + kZebraLength);
    if (zebra && abs(across) < edge) {
      paint = step(mod(across + halfRoad, 2.0 * kZebraBar), kZebraBar);
    }
    bool nearCrossing = (uCrossingAtStart > 0.5 && fromStart < clear) ||
                        (uCrossingAtEnd > 0.5 && fromEnd < clear);
    if (uCentreLine > 0.5 && !nearCrossing) {
      float dash = uCentreLine > 1.5
                       ? 1.0
                       : step(mod(fromStart - clear, uDashLength + uGapLength), uDashLength);
      paint = max(paint, Stripe(abs(across), halfLine) * dash);
    }
    if (uEdgeLines > 0.5) {
      paint = max(paint, Stripe(abs(abs(across) - edge), halfLine));
    }
    base = mix(base, uLineColor.rgb, paint);
  }
  fragColor = Fogged(Lit(base));
}
)";

/// The sun, its shadows and the fog as the scene's mesh program has them
/// for this render, so the surfaces match what stands beside them.
void ShareSceneLight(GLuint scene, GLuint own) {
  // Picks the matching pair of glGetUniform and glUniform calls; a wrong kind for a name makes GL
  // reject the write and leaves the old value in place.
  enum class Kind { Float, Vec2, Vec3, Mat4, Sampler };
  // A name here has to be spelled alike in both programs, since it is the only link between them.
  constexpr std::pair<const char*, Kind> kShared[] = {
      {"uLightDirection", Kind::Vec3},  {"uLightColor", Kind::Vec3},
      {"uAmbient", Kind::Vec3},         {"uFogColor", Kind::Vec3},
      {"uFogRange", Kind::Vec2},        {"uSunViewProjection", Kind::Mat4},
      {"uShadowStrength", Kind::Float}, {"uShadowOffset", Kind::Float},
      {"uShadowMap", Kind::Sampler},
  };
  // glUniform calls write to the program in use, so `own` must be current here; `scene` is read by
  // its id and need not be.
  for (const auto& [name, kind] : kShared) {
    const GLint from = glGetUniformLocation(scene, name);
    const GLint to = glGetUniformLocation(own, name);
    // The linker drops uniforms a variant does not use, such as the shadow map's without SHADOWS,
    // and reports them as -1.
    if (to < 0) continue;
    // Uniforms keep their values from one draw to the next, so a float the scene lacks is set back
    // to 0: a shadow strength of 0 makes Lit skip the map. The other kinds keep what they hold.
    if (from < 0) {
      if (kind == Kind::Float) glUniform1f(to, 0.0f);  // no shadows
      continue;
    }
    // glGetUniformfv writes as many floats as the uniform has, so the buffer must hold the largest
    // kind, the 16 of a matrix.
    GLfloat value[16] = {};
    GLint unit = 0;
    switch (kind) {
      case Kind::Float:
        glGetUniformfv(scene, from, value);
        glUniform1f(to, value[0]);
        break;
      case Kind::Vec2:
        glGetUniformfv(scene, from, value);
        glUniform2fv(to, 1, value);
        break;
      case Kind::Vec3:
        glGetUniformfv(scene, from, value);
        glUniform3fv(to, 1, value);
        break;
      case Kind::Mat4:
        glGetUniformfv(scene, from, value);
        glUniformMatrix4fv(to, 1, GL_FALSE, value);
        break;
      case Kind::Sampler:
        // A sampler's value is the number of a texture unit, not a texture. Copying it makes both
        // programs read whatever is bound to that unit, so the map must stay bound there while the
        // surfaces are drawn.
        glGetUniformiv(scene, from, &unit);
        glUniform1i(to, unit);
        break;
    }
  }
}

// Writes to the program in use, which must be `program`. The name is copied into a string because
// a string_view need not end in a null character, which GL requires. A name the program lacks
// gives location -1, which glUniform ignores without an error.
void Uniform(GLuint program, std::string_view name, const Color& color) {
  glUniform4f(glGetUniformLocation(program, std::string(name).c_str()), color.r, color.g, color.b,
              color.a);
}
void Uniform(GLuint program, std::string_view name, float value) {
  glUniform1f(glGetUniformLocation(program, std::string(name).c_str()), value);
}
// "_ShallowColor" -> "uShallowColor".
std::string UniformOf(std::string_view property) {
  std::string name(property);
  // Only the first character changes, so the GLSL uniform must match the rest of the property's
  // name exactly. The property must not be empty, as front() would then be undefined.
  name.front() = 'u';
  return name;
}

}  // namespace

ScenerySurfaces::ScenerySurfaces(Engine& engine) : engine_(engine) {
  Build(kWater, kWaterShader, "water");
  // FACADE switches on the vertex outputs vGrid, vFromEye and vCells; the facade's fragment shader
  // reads them and would not link without them.
  Build(kFacade, kFacadeShader, "facade", "#define FACADE 1\n");
  Build(kRoad, kRoadShader, "road");
  // Stored at the index of its MeshKind, which is how Draw finds the mesh of a renderer.
  for (std::size_t kind = 0; kind < meshes_.size(); ++kind) {
    meshes_[kind] = SimpleMesh::Upload(BuildMeshGeometry(static_cast<MeshKind>(kind)));
  }
}

// Builds both variants of one kind. A variant that fails is logged and left with an empty program,
// which Draw tests for, and the other is still tried.
void ScenerySurfaces::Build(Kind kind, const char* fragmentSource, const char* name,
                            const char* defines) {
  for (const bool shadowed : {false, true}) {
    std::string error;
    Shader& shader = shaders_[shadowed ? 1 : 0][kind];
    // GLSL wants #version before anything else, so it leads and the defines follow. Both stages
    // get the same head: vSun must be declared in both or in neither.
    const std::string head = std::string("#version 330 core\n#define SHADOWS ") +
                             (shadowed ? "1" : "0") + "\n" + defines;
    // The shared GLSL comes before the vertex shader because that calls WorldNormal and
    // SunMapPlace, and GLSL needs functions declared before their use.
    shader.program = gl::BuildProgram(head + kSurfaceLightGlsl + kVertexShader,
                                      head + kFragmentHead + fragmentSource, error);
    if (!shader.program) {
      Debug::LogError(std::string("ScenerySurfaces: the ") + name +
                      " shader does not build: " + error);
      continue;
    }
    const GLuint id = shader.program.get();
    // Locations are fixed once a program is linked, so those Draw and SetMaterial need for all
    // three kinds are looked up once here; the ones particular to a kind are looked up by name in
    // SetMaterial.
    shader.model = glGetUniformLocation(id, "uModel");
    shader.viewProjection = glGetUniformLocation(id, "uViewProjection");
    shader.scale = glGetUniformLocation(id, "uScale");
    shader.eye = glGetUniformLocation(id, "uEye");
    shader.color = glGetUniformLocation(id, "uColor");
  }
}

// Splits `seen` in one pass, keeping the order within each list. The lists hold bare pointers that
// own nothing, so the renderers must outlive the Draw calls that follow.
std::vector<MeshRenderer*> ScenerySurfaces::Take(const std::vector<MeshRenderer*>& seen) {
  // Drops the last camera's surfaces, which would otherwise be drawn again in this view.
  for (auto& kept : kept_) kept.clear();
  std::vector<MeshRenderer*> standard;
  standard.reserve(seen.size());
  for (MeshRenderer* renderer : seen) {
    const auto& material = renderer->sharedMaterial();
    // Testing for a missing material first keeps the later shader() calls off a null pointer, and
    // means that whatever enters kept_ has a material.
    if (!material || material->shader() == Material::kStandardShader) {
      standard.push_back(renderer);
    } else if (material->shader() == names::kWater) {
      kept_[kWater].push_back(renderer);
    } else if (material->shader() == names::kParallaxFacade) {
      kept_[kFacade].push_back(renderer);
    } else if (material->shader() == names::kRoad) {
      kept_[kRoad].push_back(renderer);
    } else {
      standard.push_back(renderer);  // a shader the front end does not know draws plain
    }
  }
  return standard;
}

// Expects the shader's program to be in use. Uniforms outlast a draw, so a property left out here
// would keep the value of the material set before.
void ScenerySurfaces::SetMaterial(const Shader& shader, Kind kind, const Material& material) const {
  const GLuint id = shader.program.get();
  glUniform4f(shader.color, material.color().r, material.color().g, material.color().b,
              material.color().a);
  switch (kind) {
    case kWater: {
      Uniform(id, UniformOf(names::kShallowColor), material.GetColor(names::kShallowColor));
      Uniform(id, UniformOf(names::kWaveLength), material.GetFloat(names::kWaveLength));
      // Added after the division by the wave length, so it counts in wave lengths: 0.5 with waves
      // 8 long shifts the pattern by 4.
      const Vector2 offset = material.mainTextureOffset();
      glUniform2f(glGetUniformLocation(id, "uOffset"), offset.x, offset.y);
      break;
    }
    case kFacade:
      Uniform(id, UniformOf(names::kWindowColor), material.GetColor(names::kWindowColor));
      Uniform(id, UniformOf(names::kInteriorColor), material.GetColor(names::kInteriorColor));
      // The vertex shader fits whole windows to a wall and centres them. A wall 13 wide and 9 high
      // with a spacing of 3 by 4 gets floor(13 / 3) = 4 columns and floor((9 - 1) / 4) = 2 rows,
      // with 0.5 spare at either side and the first row starting 1 above the base.
      glUniform2f(glGetUniformLocation(id, "uSpacing"), material.GetFloat(names::kSpacingX),
                  material.GetFloat(names::kSpacingY));
      glUniform2f(glGetUniformLocation(id, "uWindowSize"), material.GetFloat(names::kWindowWidth),
                  material.GetFloat(names::kWindowHeight));
      // How far the room's back wall lies behind the glass. Seen from 10 out and 5 to the side, a
      // depth of 2 shifts the back wall by 5 * 2 / 10 = 1. At grazing angles the shader's lower
      // bound on the divisor limits the shift to 20 depths.
      Uniform(id, UniformOf(names::kDepth), material.GetFloat(names::kDepth));
      break;
    case kRoad:
      Uniform(id, UniformOf(names::kLineColor), material.GetColor(names::kLineColor));
      // Switches travel as floats and are compared with 0.5; a centre line above 1.5 is solid, one
      // between the two is dashed. Dashes are counted from 5 past the start, the room a crossing
      // takes (1 + 3 + 1): a dash of 3 and a gap of 6 paint 5 to 8, then 14 to 17.
      for (const std::string_view property :
           {names::kCentreLine, names::kEdgeLines, names::kEdgeInset, names::kLineWidth,
            names::kDashLength, names::kGapLength, names::kCrossingAtStart,
            names::kCrossingAtEnd}) {
        Uniform(id, UniformOf(property), material.GetFloat(property));
      }
      break;
    // The count of kinds, listed so that the switch names every enumerator.
    case kKinds:
      break;
  }
}

// Leaves kept_ as it is, so both layers can be drawn from one Take.
void ScenerySurfaces::Draw(const Camera& camera, const Matrix4x4& viewProjection,
                           bool invertCulling, bool shadowed, GLuint sceneProgram, Layer layer) {
  const Vector3 eye = camera.transform().position();
  std::vector<const MeshRenderer*> renderers;
  for (int kind = 0; kind < kKinds; ++kind) {
    const Shader& shader = shaders_[shadowed ? 1 : 0][static_cast<std::size_t>(kind)];
    renderers.clear();
    for (const MeshRenderer* renderer : kept_[static_cast<std::size_t>(kind)]) {
      // Casters belong to Standing and the rest to Flat, so a kept renderer falls in exactly one
      // layer. The renderer decides this, not its kind.
      if (CastsShadow(*renderer) == (layer == Layer::Standing)) renderers.push_back(renderer);
    }
    // Tested before any GL call, so an absent kind costs no program switch.
    if (renderers.empty() || !shader.program) continue;
    // Nearest first, so that the depth test spares what they hide.
    if (layer == Layer::Standing) {
      // Equal distances keep the order Take gave. Sorting goes by distance alone, so materials may
      // alternate and be set again.
      std::stable_sort(
          renderers.begin(), renderers.end(), [&eye](const MeshRenderer* a, const MeshRenderer* b) {
            // Distance to the centre is only an estimate: a long block centred 30 away sorts
            // behind a small one at 20 even if its near wall is closer. That costs some hidden
            // fragments but not the picture, which the depth test decides.
            return glm::distance(eye, a->bounds().center) < glm::distance(eye, b->bounds().center);
          });
    }
    // Has to come before the glUniform calls below, which write to the program in use.
    glUseProgram(shader.program.get());
    glUniformMatrix4fv(shader.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(shader.eye, eye.x, eye.y, eye.z);
    ShareSceneLight(sceneProgram, shader.program.get());
    // Starts empty for every kind, because uniforms belong to a program and this one has not been
    // given the material yet.
    const Material* current = nullptr;
    for (const MeshRenderer* renderer : renderers) {
      const Material& material = *renderer->sharedMaterial();
      // Compares addresses, so a run of renderers sharing one material sets it once, while the
      // order A, B, A sets it three times.
      if (&material != current) {
        SetMaterial(shader, static_cast<Kind>(kind), material);
        current = &material;
      }
      const Matrix4x4 model = renderer->transform().localToWorldMatrix();
      // The lengths of the matrix's first three columns give the size along the object's own axes
      // whatever its rotation: a box scaled by 4 in x and turned a quarter round y has the first
      // column (0, 0, -4), still of length 4. The shaders multiply mesh positions by it to measure
      // windows and lane markings in world units. A mirrored axis loses its sign here.
      const Vector3 scale{glm::length(Vector3{model[0]}), glm::length(Vector3{model[1]}),
                          glm::length(Vector3{model[2]})};
      glUniformMatrix4fv(shader.model, 1, GL_FALSE, glm::value_ptr(model));
      glUniform3f(shader.scale, scale.x, scale.y, scale.z);
      // Set for every object, as a mirroring transform reverses the triangles' winding and the
      // state left by the previous object could cull the wrong faces.
      SetFrontFace(model, invertCulling);
      meshes_[static_cast<std::size_t>(renderer->mesh())].Draw();
    }
  }
  glUseProgram(0);
  // With no vertex array bound, a later element buffer binding cannot alter one of the meshes.
  glBindVertexArray(0);
}

}  // namespace engine
