/*
 * Assembles a car's objects from a layout and a tuning. The root gets its rigid body and box
 * first, then AddWheel makes four child objects with their wheel colliders, and the controller is
 * added last and given those wheels. Layout positions are in the root's local axes.
 */
#include "platform/vehicle/car_builder.hpp"

#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {
namespace {

WheelCollider& AddWheel(Scene& scene, GameObject& root, const char* name, const Vector3& position,
                        const CarLayout& layout) {
  GameObject& object = scene.CreateGameObject(name, &root.transform());
  object.transform().SetLocalPosition(position);
  auto& wheel = object.AddComponent<WheelCollider>();
  wheel.SetRadius(layout.wheelRadius);
  wheel.SetSuspensionDistance(layout.suspensionDistance);
  wheel.SetSuspensionSpring(layout.spring);
  wheel.SetFriction(layout.tyreFriction);
  return wheel;
}

}  // namespace

GameObject& BuildCar(Scene& scene, const CarLayout& layout, const CarTuning& tuning) {
  GameObject& root = scene.CreateGameObject(layout.name);
  root.SetTag(layout.tag);
  auto& body = root.AddComponent<Rigidbody>();
  body.SetMass(layout.mass);
  body.SetDrag(layout.drag);
  body.SetAngularDrag(layout.angularDrag);
  // By default this is 1 m below the centre of the box, which makes the car harder to roll over.
  body.SetCenterOfMass(layout.centerOfMass);
  body.SetInterpolation(RigidbodyInterpolation::Interpolate);
  auto& shell = root.AddComponent<BoxCollider>();
  shell.SetSize(layout.bodySize);
  // The default box is 3 m high around 1.9, so it spans 0.4 to 3.4 and leaves a gap above the
  // ground.
  shell.SetCenter(layout.bodyCenter);

  // The default track of 2.1 puts the wheels at x -1.05 and 1.05.
  const float side = layout.track * 0.5f;
  CarWheels wheels;
  wheels.frontLeft =
      AddWheel(scene, root, "WheelFL", {-side, layout.wheelTop, layout.frontAxle}, layout);
  wheels.frontRight =
      AddWheel(scene, root, "WheelFR", {side, layout.wheelTop, layout.frontAxle}, layout);
  wheels.rearLeft =
      AddWheel(scene, root, "WheelRL", {-side, layout.wheelTop, layout.rearAxle}, layout);
  wheels.rearRight =
      AddWheel(scene, root, "WheelRR", {side, layout.wheelTop, layout.rearAxle}, layout);

  auto& car = root.AddComponent<CarController>();
  car.SetTuning(tuning);
  // The tank is set to the capacity given by the same tuning.
  car.SetFuelTank(tuning.fuelTankCapacity);
  car.SetWheels(wheels);
  return root;
}

}  // namespace engine
