/*
 * Converts between Euler angles, directions and quaternions, and steps, clamps and compares
 * vectors, scalars and angles. The functions keep no state. Angles cross the interface in degrees
 * and become radians only inside. Near-zero lengths get fixed fallbacks instead of a division, and
 * values are clamped before acos and asin, which return NaN outside [-1, 1].
 */
#include "platform/core/math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

Quaternion Euler(const Vector3& degrees) {
  const Vector3 r = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(r.x, axes::kRight);
  const Quaternion qy = glm::angleAxis(r.y, axes::kUp);
  const Quaternion qz = glm::angleAxis(r.z, axes::kForward);
  // EulerAngles takes apart exactly this product, so the order of the factors must change in both
  // or in neither.
  return qy * qx * qz;
}

namespace {
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // A tiny negative such as -1e-9 rounds to exactly 360 after the addition; this brings it back to
  // 0.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& rotation) {
  // Matrix of R = Ry * Rx * Rz; read x from m[2][1] (row 1, column 2).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sinX);
  float y;
  float z;
  // Near x = 90 or -90 degrees, y and z turn about the same line and only their combination is
  // determined, so the other branch can fix z at 0.
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all yaw into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  const Vector3 f = forward / length;
  Vector3 r = glm::cross(up, f);
  // Here `up` is parallel to f and their cross product vanishes. Looking straight up with the
  // default `up` gives r = -x and u = +z.
  if (glm::length(r) < 1e-6f) r = glm::cross(axes::kForward, f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

float Angle(const Vector3& from, const Vector3& to) {
  const float denominator = glm::length(from) * glm::length(to);
  if (denominator < 1e-12f) return 0.0f;
  const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
  return glm::degrees(std::acos(cosine));
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  const float angle = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDistanceDelta || distance < 1e-9f) return target;
  return current + delta / distance * maxDistanceDelta;
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float InverseLerp(float a, float b, float value) {
  return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the remainder is -340, which becomes 20; exactly -180 becomes 180.
  float delta = std::fmod(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  return delta;
}

}  // namespace engine
