/*
 * Poses its own object once per LateUpdate so that one car is framed, with a separate formula for
 * each mode. Enabling, a mode change or a different car sets a snap flag; the next LateUpdate that
 * finds a car passes it to Frame and clears it. The modes that carry state between frames (the
 * trailing position, the post, the orbit angle) then restart from the new framing instead of
 * gliding over from the old one.
 */
#include "platform/vehicle/car_camera.hpp"

#include <cmath>

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace engine {
namespace {

Ref<CarCamera>& CurrentCamera() {
  static Ref<CarCamera> camera;
  return camera;
}

/// The car's heading along the ground (its forward with the slope removed).
Vector3 Heading(const Transform& car) {
  Vector3 forward = car.forward();
  forward.y = 0.0f;
  const float length = glm::length(forward);
  // A car pointing straight up or down leaves almost nothing after flattening, and dividing by
  // that length would blow up, so the world's forward stands in.
  return length > 1e-4f ? forward / length : axes::kForward;
}

}  // namespace

CarCamera* CarCamera::current() { return CurrentCamera().get(); }

Event<CarCameraMode>& CarCamera::ModeChanged() {
  static Event<CarCameraMode> changed;
  return changed;
}

void CarCamera::SetMode(CarCameraMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  snap_ = true;
  ModeChanged().Invoke(mode);
}

void CarCamera::ChangeCamera() {
  // Wraps by remainder: after TopDown, (5 + 1) % 6 gives 0, ThirdPerson.
  SetMode(static_cast<CarCameraMode>((static_cast<int>(mode_) + 1) % kCarCameraModeCount));
}

CarController* CarCamera::target() const {
  return target_ ? target_.get() : CarController::currentPlayerVehicle();
}

void CarCamera::OnEnable() {
  CurrentCamera() = this;
  snap_ = true;
}

void CarCamera::OnDestroy() {
  // Another camera may have been enabled since and taken the slot; it must keep it.
  if (CurrentCamera().get() == this) CurrentCamera().Reset();
}

void CarCamera::LateUpdate() {
  CarController* car = target();
  if (!car) return;
  if (framed_.get() != car) {
    framed_ = car;
    snap_ = true;
  }
  Frame(car->transform(), Time::deltaTime(), snap_);
  snap_ = false;
}

void CarCamera::Frame(const Transform& car, float dt, bool snap) {
  const Vector3 carPosition = car.position();
  const Vector3 heading = Heading(car);
  const Vector3 look = carPosition + axes::kUp * settings_.lookHeight;
  Transform& camera = transform();
  const auto lookFrom = [&](const Vector3& position) {
    camera.SetPosition(position);
    camera.SetRotation(LookRotation(look - position));
  };
  switch (mode_) {
    case CarCameraMode::ThirdPerson: {
      const Vector3 wanted = carPosition - heading * settings_.thirdPersonDistance +
                             axes::kUp * settings_.thirdPersonHeight;
      // Exponential smoothing, so the trailing doesn't depend on the frame rate: at rate 5 a frame
      // of 0.02 s closes about 9.5% of the gap. A share of 1 lands on the wanted place at once.
      const float follow = snap ? 1.0f : 1.0f - std::exp(-settings_.followRate * dt);
      lookFrom(glm::mix(camera.position(), wanted, follow));
      break;
    }
    case CarCameraMode::FirstPerson:
      camera.SetPosition(car.TransformPoint(settings_.firstPersonOffset));
      camera.SetRotation(car.rotation());
      break;
    case CarCameraMode::Wheel:
      camera.SetPosition(car.TransformPoint(settings_.wheelOffset));
      camera.SetRotation(car.rotation());
      break;
    case CarCameraMode::Fixed:
      // With the default figures a new post stands about 31 m from the car, inside the 45 m range,
      // so it stays put while the car drives up and past it.
      if (snap || glm::distance(fixedPost_, carPosition) > settings_.fixedRange) {
        PlaceFixedPost(car);
      }
      lookFrom(fixedPost_);
      break;
    case CarCameraMode::Cinematic: {
      // The negated heading starts the orbit directly behind the car.
      if (snap) orbitAngle_ = glm::degrees(std::atan2(-heading.x, -heading.z));
      orbitAngle_ += settings_.cinematicTurnRate * dt;
      const float angle = glm::radians(orbitAngle_);
      const Vector3 around{std::sin(angle), 0.0f, std::cos(angle)};
      lookFrom(carPosition + around * settings_.cinematicRadius +
               axes::kUp * settings_.cinematicHeight);
      break;
    }
    case CarCameraMode::TopDown:
      camera.SetPosition(carPosition + axes::kUp * settings_.topDownHeight);
      // Looking straight down, world up is parallel to the view and can't fix the roll, so the
      // heading serves as up.
      camera.SetRotation(LookRotation(-axes::kUp, heading));
      break;
  }
}

void CarCamera::PlaceFixedPost(const Transform& car) {
  const Vector3 heading = Heading(car);
  // Up cross forward is the car's right, so a positive `fixedSide` puts the post on the right.
  const Vector3 side = glm::cross(axes::kUp, heading);
  fixedPost_ = car.position() + heading * settings_.fixedAhead + side * settings_.fixedSide +
               axes::kUp * settings_.fixedHeight;
}

}  // namespace engine
