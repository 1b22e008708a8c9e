/*
 * Turns the polled keys and axes into calls on the current back handler, camera and vehicle at
 * each Update. Escape and C are handled before the vehicle lookup, so they work without one.
 * Pedals maps one signed axis to throttle, brake and reverse, using the car's speed along its own
 * forward axis.
 */
#include "platform/window/player_controls.hpp"

#include <cmath>

#include "platform/app/application.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/back_handler.hpp"
#include "platform/vehicle/car_camera.hpp"
#include "platform/vehicle/car_controller.hpp"

namespace engine {
namespace {

constexpr float kMetresPerSecondToKmh = 3.6f;
// Axis values this close to 0 count as released pedals.
constexpr float kPedalDeadZone = 0.01f;

/// Signed km/h along the car's forward axis.
float ForwardSpeed(const CarController& car) {
  // Without a body the speed reads 0, so a pedal changes direction at once.
  const Rigidbody* body = car.rigidbody();
  if (!body) return 0.0f;
  return glm::dot(body->velocity(), car.transform().forward()) * kMetresPerSecondToKmh;
}

// Rolling forwards at 20 km/h out of reverse, a pedal of -0.6 brakes with 0.6 and leaves the
// direction alone; at 0.8 km/h the same pedal selects reverse with throttle 0.6.
void Pedals(CarController& car, float pedal) {
  if (std::abs(pedal) < kPedalDeadZone) {
    car.SetThrottle(0.0f);
    car.SetBrake(0.0f);
    return;
  }
  const bool backwards = pedal < 0.0f;
  const float forward = ForwardSpeed(car);
  // Against the way the car rolls: brake first; changing direction waits for standstill.
  const bool against = backwards ? (!car.reverse() && forward > PlayerControls::kStandingSpeed)
                                 : (car.reverse() && forward < -PlayerControls::kStandingSpeed);
  if (against) {
    car.SetThrottle(0.0f);
    car.SetBrake(std::abs(pedal));
    return;
  }
  car.SetReverse(backwards);
  car.SetThrottle(std::abs(pedal));
  car.SetBrake(0.0f);
}

}  // namespace

void PlayerControls::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) {
    if (BackHandler* back = BackHandler::Current()) {
      back->Invoke();
    } else {
      Application::Quit();
    }
  }
  if (Input::GetKeyDown(KeyCode::C)) {
    if (CarCamera* camera = CarCamera::current()) camera->ChangeCamera();
  }
  CarController* car = CarController::currentPlayerVehicle();
  if (!car) return;
  Pedals(*car, Input::GetAxis("Vertical"));
  car->SetSteering(Input::GetAxis("Horizontal"));
  car->SetHandbrake(Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f);
}

}  // namespace engine
