#pragma once

namespace engine {

/// Vertex shader functions the scene's meshes and the scenery surfaces share:
/// a corner's normal in the world and its place in the sun's shadow map.
/// Declares the shadow map's uniforms; goes after the shader's #version and
/// #define lines.
inline constexpr const char* kSurfaceLightGlsl = R"(
uniform mat4 uSunViewProjection;
uniform float uShadowOffset;
// Cofactors turn normals as the inverse transpose does, and stay finite for
// a scale of zero; the determinant's sign keeps mirrored ones outward.
vec3 WorldNormal(mat4 model, vec3 normal) {
  mat3 m = mat3(model);
  mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  return cofactors * normal * sign(dot(m[0], cross(m[1], m[2])));
}
// Where the sun's shadow map sees a corner, moved a little along its outward
// normal so that a surface does not shade itself.
vec3 SunMapPlace(vec3 world, vec3 outward) {
  vec4 sun = uSunViewProjection * vec4(world + outward * uShadowOffset, 1.0);
  return sun.xyz / sun.w * 0.5 + 0.5;
}
)";

}  // namespace engine
