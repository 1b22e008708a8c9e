#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

/// Axes: x right, y up, z forward. A positive turn about y turns forward
/// towards right, as seen from above.
namespace axes {
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};
}  // namespace axes

/// Rotation from Euler angles in degrees, applied z first, then x, then y.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of Euler.
Vector3 EulerAngles(const Quaternion& rotation);
/// Rotation that looks along `forward` with `up` as near to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = axes::kUp);
/// Angle in degrees between two directions, 0..180.
float Angle(const Vector3& from, const Vector3& to);
/// Angle in degrees from `from` to `to` about `axis`, -180..180.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
float MoveTowards(float current, float target, float maxDelta);
float Clamp01(float value);
float InverseLerp(float a, float b, float value);
/// Degrees wrapped to (-180, 180].
float DeltaAngle(float current, float target);

}  // namespace engine
