/*
 * Builds what the driving tests share: a drivable truck, a flat road, and a conversion from miles
 * per hour to a velocity. The truck grows from one root object, which gets its body and collider,
 * then the sounds and the audio component that refers to them, and last the controller with its
 * wheels, gears and lights. The returned struct holds plain pointers to these parts and owns none
 * of them, so it is usable only while the scene keeps the truck.
 */
#include "tests/driving/driving_fixture.hpp"

#include <string>

#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/light.hpp"

namespace driving_tests {

using engine::GameObject;
using engine::Vector3;

namespace {

engine::AudioSource& Sound(engine::Scene& scene, GameObject& root, const char* name, float length,
                           bool loop) {
  auto& source =
      scene.CreateGameObject(name, &root.transform()).AddComponent<engine::AudioSource>();
  // Nothing plays by itself, so a sound heard in a test was started by the code being tested.
  source.SetPlayOnAwake(false);
  source.SetClip(std::make_shared<engine::AudioClip>(name, length));
  source.SetLoop(loop);
  return source;
}

engine::Ref<engine::Light> AddLight(engine::Scene& scene, GameObject& root, const char* name) {
  auto& light = scene.CreateGameObject(name, &root.transform()).AddComponent<engine::Light>();
  // Starts dark, so that a later brightness shows the light was switched on.
  light.SetIntensity(0.0f);
  return light;
}

}  // namespace

TestTruck BuildTestTruck(engine::Scene& scene, const Vector3& position) {
  TestTruck truck;
  GameObject& root = scene.CreateGameObject("Truck");
  root.SetTag("Player");
  root.transform().SetPosition(position);
  truck.body = &root.AddComponent<engine::Rigidbody>();
  truck.body->SetMass(4000.0f);
  truck.body->SetAngularDrag(0.5f);
  auto& shell = root.AddComponent<engine::BoxCollider>();
  // The box reaches from 0.35 below the origin to 2.45 above it, so at the default height of 0.7
  // its underside clears the road by 0.35.
  shell.SetSize({2.5f, 2.8f, 7.0f});
  shell.SetCenter({0.0f, 1.05f, 0.0f});
  truck.engine = &root.AddComponent<engine::AudioSource>();
  truck.engine->SetPlayOnAwake(false);
  truck.beeper = &Sound(scene, root, "Backing Up", 1.0f, true);
  truck.crash = &Sound(scene, root, "Crash Sound", 1.2f, false);

  truck.audio = &root.AddComponent<VehicleAudio2017>();
  truck.audio->EngineSound = std::make_shared<engine::AudioClip>("Engine", 2.0f);
  truck.audio->vehicleBackingUp = *truck.beeper;
  truck.audio->crashSound = *truck.crash;

  truck.controller = &root.AddComponent<VehicleController2017>();
  // The front pair comes first, and the index here is the one TestTruck::Wheel takes. With the
  // origin at 0.7 a hub sits at 0.65, while radius and suspension reach 0.75 down, so the springs
  // are pressed in by about 0.1 on the road.
  const Vector3 places[] = {
      {-1.0f, -0.05f, 2.5f}, {1.0f, -0.05f, 2.5f}, {-1.0f, -0.05f, -2.3f}, {1.0f, -0.05f, -2.3f}};
  for (int i = 0; i < 4; ++i) {
    GameObject& hub = scene.CreateGameObject("Wheel " + std::to_string(i), &root.transform());
    hub.transform().SetLocalPosition(places[i]);
    auto& wheel = hub.AddComponent<engine::WheelCollider>();
    wheel.SetRadius(0.5f);
    wheel.SetSuspensionDistance(0.25f);
    wheel.SetSuspensionSpring({100000.0f, 10000.0f});
    wheel.SetFriction(1.3f);
    truck.controller->Wheel_Colliders.emplace_back(wheel);
    GameObject& model =
        scene.CreateGameObject("Wheel Model " + std::to_string(i), &root.transform());
    truck.controller->Wheel_Transforms.emplace_back(model);
  }
  truck.controller->gearsPower = {1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.75f, 0.7f, 0.65f, 0.6f, 0.55f};
  truck.controller->brakeLights = {AddLight(scene, root, "Brake Light")};
  truck.controller->reverseLights = {AddLight(scene, root, "Reverse Light")};
  return truck;
}

void BuildRoad(engine::Scene& scene) {
  GameObject& road = scene.CreateGameObject("Road");
  // Half the box's height of 1 lies above its centre, which puts the top at y = 0.
  road.transform().SetPosition({0.0f, -0.5f, 0.0f});
  road.AddComponent<engine::BoxCollider>().SetSize({4000.0f, 1.0f, 4000.0f});
}

Vector3 VelocityForMph(float mph) { return {0.0f, 0.0f, mph / VehicleController2017::kMph}; }

}  // namespace driving_tests
