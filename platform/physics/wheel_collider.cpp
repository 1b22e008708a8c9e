/*
 * Keeps a wheel's settings and last step results, and enters it into or withdraws it from the
 * physics core. WheelVehicle reads the settings before a step and writes contact and pose back
 * after it, so setters here only store values.
 */
#include "platform/physics/wheel_collider.hpp"

#include <algorithm>

#include "platform/physics/physics_core.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {

WheelCollider::WheelCollider() = default;

WheelCollider::~WheelCollider() {
  // Once the core has expired, the body is not touched at all.
  if (body_ && !core_.expired()) Unplace();
}

void WheelCollider::OnEnable() {
  const auto& core = detail::CoreOf(*this);
  core_ = core;
  core->EnqueueWheel(*this);
}

void WheelCollider::OnDisable() {
  if (auto core = core_.lock()) core->WithdrawWheel(*this);
}

// Detaches before dropping the reference. Clearing `grounded_` is enough to retire the old `hit_`,
// since GetGroundHit checks it first.
void WheelCollider::Unplace() {
  if (Rigidbody* body = body_.get()) body->DetachWheel(*this);
  body_.Reset();
  grounded_ = false;
}

// The floor keeps WheelVehicle's torque / radius finite: 100 N·m at 0.5 m gives 200 N.
void WheelCollider::SetRadius(float radius) { radius_ = std::max(radius, 0.01f); }

void WheelCollider::SetSuspensionDistance(float distance) {
  suspensionDistance_ = std::max(distance, 0.0f);
}

void WheelCollider::SetSuspensionSpring(const SuspensionSpring& spring) {
  spring_ = {std::max(spring.spring, 0.0f), std::max(spring.damper, 0.0f)};
}

void WheelCollider::SetCenter(const Vector3& center) { center_ = center; }

void WheelCollider::SetFriction(float friction) { friction_ = std::max(friction, 0.0f); }

void WheelCollider::SetBrakeTorque(float torque) { brakeTorque_ = std::max(torque, 0.0f); }

Rigidbody* WheelCollider::attachedRigidbody() const {
  return gameObject().GetComponentInParent<Rigidbody>();
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  if (posed_) {
    position = pose_.position;
    rotation = pose_.rotation;
    return;
  }
  const Rigidbody* body = attachedRigidbody();
  const Transform& frame = body ? body->transform() : transform();
  // `center_` marks full compression, so the default 0.3 m travel puts the resting wheel 0.3 m
  // lower along the body's up axis.
  position = transform().TransformPoint(center_) - frame.up() * suspensionDistance_;
  rotation = frame.rotation();
}

}  // namespace engine
