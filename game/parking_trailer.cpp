/*
 * Couples a trailer to the truck and switches cameras around it. TrailerConnection looks up the
 * truck's body in Start and, when the right trigger enters, ties it to the trailer's joint and
 * sets `isActive` on Trailer, whose Update then drives the wheels. TrailerCamera holds one camera
 * while the truck is in a zone. Both write `canChangeCamera` on the scene's CameraManager, so the
 * latest trigger event decides whether cameras may change.
 */
#include "game/parking_trailer.hpp"

#include "driving/camera_manager.hpp"
#include "driving/smooth_follow.hpp"
#include "driving/vehicle_controller_2017.hpp"
#include "game/parking_checkpoints.hpp"
#include "game/parking_manager.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/configurable_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"

namespace {

constexpr float kRollingTorque = 0.5f;

using Lights = std::vector<engine::Ref<engine::Light>>;

/// Entries 0 and 1 of `lights` go dark and give way to those of `replacement`.
void HandOver(Lights& lights, const Lights& replacement) {
  // The loop ends at the shorter list: a trailer with one light replaces entry 0, and the truck
  // keeps its entry 1.
  for (std::size_t i = 0; i < 2 && i < lights.size() && i < replacement.size(); ++i) {
    // The old light goes dark before the swap, because afterwards this list no longer refers to it
    // and could not switch it off.
    if (engine::Light* old = lights[i].get()) old->SetIntensity(0.0f);
    lights[i] = replacement[i];
  }
}

}  // namespace

void TrailerConnection::Start() {
  engine::GameObject* truck = engine::GameObject::FindWithTag("Player");
  // Without a truck `player` stays empty; a hitch then still moves the checkpoints and plays the
  // sound, but joins no body and leaves the brake and reverse lights alone.
  player = truck ? truck->GetComponent<engine::Rigidbody>() : nullptr;
}

void TrailerConnection::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().name() != connectionName) return;
  if (auto* chain = gameObject().GetComponentInParent<CheckpointManager>()) chain->NextCheckpoint();
  engine::GameObject* trailer = cJoint.get();
  engine::Rigidbody* truckBody = player.get();
  if (trailer && truckBody) {
    if (auto* joint = trailer->GetComponent<engine::ConfigurableJoint>()) {
      joint->SetConnectedBody(truckBody);
    }
  }
  if (engine::AudioSource* sound = connectionSound.get()) sound->Play();
  if (auto* follow = engine::FindObjectOfType<SmoothFollow>()) {
    follow->UpdateCameraMode(CameraMode::WithTrailer);
  }
  if (auto* rolling = trailer ? trailer->GetComponent<Trailer>() : nullptr) {
    // The field is set directly: SetActive would also switch the trailer's FlashLight and let the
    // joined bodies collide.
    rolling->isActive = true;
  }
  if (auto* cameras = engine::FindObjectOfType<CameraManager>()) {
    cameras->canChangeCamera = true;
    cameras->ActivateCam(0);
  }
  if (auto* controller = truckBody ? truckBody->GetComponent<VehicleController2017>() : nullptr) {
    HandOver(controller->brakeLights, brakeLights);
    HandOver(controller->reverseLights, reverseLights);
  }
  // The indicators are sought from the entering trigger upwards, not from `player`, so they hand
  // over even when no truck body was found.
  if (auto* indicators = other.gameObject().GetComponentInParent<FlashLight>()) {
    HandOver(indicators->flashLights, flashLights);
  }
}

void Trailer::Start() {
  // The centre of mass goes to the body the first wheel is attached to, whereas `rigid` below is
  // the body on this object. An empty first entry leaves the centre as it was, even if later
  // wheels exist.
  if (!Wheel_Colliders.empty()) {
    if (engine::WheelCollider* first = Wheel_Colliders.front().get()) {
      if (engine::Rigidbody* body = first->attachedRigidbody()) body->SetCenterOfMass(centerOfMass);
    }
  }
  rigid = GetComponent<engine::Rigidbody>();
  if (engine::Rigidbody* body = rigid.get()) {
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
  }
}

void Trailer::Update() {
  for (std::size_t i = 0; i < Wheel_Colliders.size(); ++i) {
    engine::WheelCollider* wheel = Wheel_Colliders[i].get();
    if (!wheel) continue;
    // Models pair with colliders by index; a wheel without a model skips the pose but still gets
    // its torque below.
    if (i < Wheel_Transforms.size()) {
      if (engine::GameObject* model = Wheel_Transforms[i].get()) {
        engine::Vector3 position;
        engine::Quaternion rotation;
        wheel->GetWorldPose(position, rotation);
        model->transform().SetPositionAndRotation(position, rotation);
      }
    }
    // A wheel off the ground is given 0 explicitly, so that torque from an earlier frame does not
    // stay on it.
    if (isActive) wheel->SetMotorTorque(wheel->isGrounded() ? kRollingTorque : 0.0f);
  }
}

void Trailer::SetActive(bool state) {
  isActive = state;
  if (auto* indicators = GetComponent<FlashLight>()) indicators->isActive = state;
  if (auto* joint = GetComponent<engine::ConfigurableJoint>()) joint->SetEnableCollision(state);
}

void TrailerCamera::Start() {
  parking::Show(checkPoints, false);
  manager = engine::FindObjectOfType<CameraManager>();
}

void TrailerCamera::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (CameraManager* cameras = manager.get()) {
    cameras->ActivateCam(cameraIndex);
    cameras->canChangeCamera = false;
  }
  parking::Show(checkPoints, true);
  // The arrow is destroyed on the first entry; later entries find the reference empty and skip
  // this.
  if (engine::GameObject* arrow = helpArrow.get()) engine::Destroy(*arrow);
}

void TrailerCamera::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (CameraManager* cameras = manager.get()) {
    cameras->ActivateCam(0);
    cameras->canChangeCamera = true;
  }
}
