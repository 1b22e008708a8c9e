// One physics step of a town: 2,000 static boxes, 200 trigger volumes and one
// bus driving round a square, through the runtime and through plain Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/vehicle/car_builder.hpp"

namespace {

constexpr int kBuildings = 2000;
constexpr int kTriggers = 200;
// Both worlds advance by this step, in the warm-up and in the timed loop, so their times per
// iteration compare like for like.
constexpr float kStep = 0.02f;
constexpr float kSquareRadius = 70.0f;  // no buildings inside: the bus circles there
constexpr float kThrottle = 0.15f;
constexpr float kSteering = 0.3f;

struct Piece {
  engine::Vector3 position;
  engine::Vector3 size;
};

/// The same town for both worlds: buildings on a grid round an open square,
/// trigger volumes on the bus's circle and at street corners.
struct Town {
  std::vector<Piece> buildings;
  std::vector<Piece> triggers;
  // Rows fill from z = -750 upward and stop at the cap: after the cells near the centre are
  // skipped, box 2,000 falls in row 3, column -10. Beyond z = 75 there are no buildings.
  Town() {
    for (int row = -30; row <= 30 && static_cast<int>(buildings.size()) < kBuildings; ++row) {
      for (int column = -30; column <= 30 && static_cast<int>(buildings.size()) < kBuildings;
           ++column) {
        const engine::Vector3 at{column * 25.0f, 5.0f, row * 25.0f};
        // The extra 10 covers a building's footprint: half the diagonal of 12 by 12 is about 8.5,
        // so a corner cannot reach inside kSquareRadius even when the centre is just 80 away.
        if (std::hypot(at.x, at.z) < kSquareRadius + 10.0f) continue;
        buildings.push_back({at, {12.0f, 10.0f, 12.0f}});
      }
    }
    for (int i = 0; i < kTriggers; ++i) {
      if (i < 24) {
        // 24 volumes stand 15 degrees apart on a circle of radius 35. Number 18, at 270 degrees,
        // lies at x = -35, z = 0, where the bus starts.
        const float angle = static_cast<float>(i) / 24.0f * 6.2831853f;
        triggers.push_back(
            {{35.0f * std::sin(angle), 1.5f, 35.0f * std::cos(angle)}, {6.0f, 3.0f, 6.0f}});
      } else {
        // The other 176 fill rows of 14, offset by half a grid cell to fall between building
        // lines. The first is at x = -162.5, z = 37.5, since the added 200 shifts the whole block
        // along z.
        const int corner = i - 24;
        triggers.push_back(
            {{(corner % 14 - 7) * 25.0f + 12.5f, 1.5f, (corner / 14 - 7) * 25.0f + 12.5f + 200.0f},
             {6.0f, 3.0f, 6.0f}});
      }
    }
  }
};

void RuntimeStep(benchmark::State& state) {
  const Town town;
  engine::Engine engine;
  engine::Scene& scene = engine.activeScene();
  engine::GameObject& ground = scene.CreateGameObject("Ground");
  ground.transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<engine::BoxCollider>().SetSize({2000.0f, 1.0f, 2000.0f});
  for (const Piece& piece : town.buildings) {
    engine::GameObject& building = scene.CreateGameObject("Building");
    building.transform().SetPosition(piece.position);
    building.AddComponent<engine::BoxCollider>().SetSize(piece.size);
  }
  for (const Piece& piece : town.triggers) {
    engine::GameObject& volume = scene.CreateGameObject("Volume");
    volume.transform().SetPosition(piece.position);
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.SetSize(piece.size);
    box.SetIsTrigger(true);
  }
  engine::GameObject& bus = engine::BuildCar(scene);
  bus.transform().SetPosition({-35.0f, 0.0f, 0.0f});
  auto& car = *bus.GetComponent<engine::CarController>();
  car.StartEngine(true);
  car.SetThrottle(kThrottle);
  car.SetSteering(kSteering);
  // One frame sets the wheels (the controller's FixedUpdate); then the wheels
  // keep those torques and only the physics steps.
  for (int i = 0; i < 50; ++i) engine.Tick(kStep);
  engine::PhysicsWorld& physics = engine.System<engine::PhysicsWorld>();
  // Stepping the physics system directly, not through Engine::Tick, keeps the rest of the frame
  // out of the measured time.
  for (auto _ : state) physics.FixedStep(kStep);
  state.counters["bus_x"] = bus.transform().position().x;
  state.counters["kmh"] = car.speed();
}
BENCHMARK(RuntimeStep)->Unit(benchmark::kMicrosecond);

/// The same town built directly on Bullet.
class PlainWorld {
 public:
  explicit PlainWorld(bool refreshStaticBounds) {
    // With false, Bullet recomputes bounds only for active objects, and addRigidBody puts static
    // bodies to sleep.
    world_.setForceUpdateAllAabbs(refreshStaticBounds);
    const Town town;
    Static({{0.0f, -0.5f, 0.0f}, {2000.0f, 1.0f, 2000.0f}}, false);
    for (const Piece& piece : town.buildings) Static(piece, false);
    for (const Piece& piece : town.triggers) Static(piece, true);

    // The bus as BuildCar makes it: a box body, centre of mass low, four wheels.
    const engine::CarLayout layout;
    // A Bullet body's origin is its centre of mass. The hull and wheels are therefore shifted by
    // -com and the body's pose by +com, which cancel out in world space; changing one shift alone
    // would displace the bus.
    const btVector3 com(0.0f, layout.centerOfMass.y, 0.0f);
    chassisShape_.addChildShape(
        btTransform(btQuaternion::getIdentity(), btVector3(0.0f, layout.bodyCenter.y, 0.0f) - com),
        shape(layout.bodySize));
    btVector3 inertia;
    chassisShape_.calculateLocalInertia(layout.mass, inertia);
    chassis_ = std::make_unique<btRigidBody>(layout.mass, nullptr, &chassisShape_, inertia);
    chassis_->setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(-35, 0, 0) + com));
    // A sleeping chassis would drop out of the simulation and make the step look cheaper than a
    // driving bus.
    chassis_->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(chassis_.get());
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning_, chassis_.get(), &raycaster_);
    vehicle_->setCoordinateSystem(0, 1, 2);
    const float side = layout.track * 0.5f;
    for (const btVector3& at : {btVector3(-side, layout.wheelTop, layout.frontAxle),
                                btVector3(side, layout.wheelTop, layout.frontAxle),
                                btVector3(-side, layout.wheelTop, layout.rearAxle),
                                btVector3(side, layout.wheelTop, layout.rearAxle)}) {
      // The reference points into the vehicle's own wheel array, which the next addWheel may
      // reallocate, so it must not outlive this iteration.
      btWheelInfo& wheel =
          vehicle_->addWheel(at - com, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                             layout.suspensionDistance, layout.wheelRadius, tuning_, false);
      // Bullet multiplies suspension stiffness and damping by the chassis mass, so both are
      // divided by it here. For instance, a spring of 35,000 on a mass of 1,000 is entered as 35.
      wheel.m_suspensionStiffness = layout.spring.spring / layout.mass;
      wheel.m_wheelsDampingCompression = wheel.m_wheelsDampingRelaxation =
          layout.spring.damper / layout.mass;
      wheel.m_maxSuspensionForce = 1e9f;
      wheel.m_frictionSlip = layout.tyreFriction;
    }
    const engine::CarTuning tuning;
    // Torque over wheel radius gives the force at the tyre. Steering goes from degrees to radians:
    // a 30 degree limit at 0.3 would give 9 degrees, about 0.157.
    const float drive = tuning.maxMotorTorque * kThrottle / layout.wheelRadius;
    const float steer = tuning.maxSteerAngle * kSteering * 3.14159265f / 180.0f;
    // Wheel indices follow the order of the addWheel calls: 0 and 1 are front and steer, 2 and 3
    // are rear and drive. The values persist, so setting them once is enough.
    vehicle_->applyEngineForce(drive, 2);
    vehicle_->applyEngineForce(drive, 3);
    vehicle_->setSteeringValue(steer, 0);
    vehicle_->setSteeringValue(steer, 1);
    world_.addAction(vehicle_.get());
    // One simulated second, as in RuntimeStep, spent before timing starts so the bus is already
    // moving.
    for (int i = 0; i < 50; ++i) Step();
  }
  // Members are destroyed in reverse order, so the vehicle, bodies and shapes go before world_.
  // They are removed first so that the world keeps no dangling pointers.
  ~PlainWorld() {
    world_.removeAction(vehicle_.get());
    world_.removeRigidBody(chassis_.get());
    for (auto& object : objects_) world_.removeCollisionObject(object.get());
  }

  // Zero substeps makes Bullet take exactly one step of kStep. A positive count would use its
  // default fixed step of 1/60 s instead.
  void Step() { world_.stepSimulation(kStep, 0); }
  [[nodiscard]] float x() const { return chassis_->getCenterOfMassPosition().x(); }

 private:
  btCollisionShape* shape(const engine::Vector3& size) {
    // Bullet boxes take half extents: a 12 by 10 by 12 building becomes 6, 5, 6. Bullet does not
    // own shapes, so shapes_ must keep them alive as long as the objects using them.
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    return shapes_.back().get();
  }
  // Static geometry as Bullet recommends it (bodies of zero mass, which its
  // default vehicle raycaster can stand on); triggers as objects without
  // contact response.
  void Static(const Piece& piece, bool trigger) {
    // The pose must be set before the object is added, because adding computes its broadphase
    // bounds from it.
    const btTransform pose(btQuaternion::getIdentity(),
                           btVector3(piece.position.x, piece.position.y, piece.position.z));
    if (trigger) {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(shape(piece.size));
      object->setWorldTransform(pose);
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Masking out the static group stops triggers from pairing with buildings and the ground,
      // while the bus can still overlap them.
      world_.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      objects_.push_back(std::move(object));
    } else {
      auto body = std::make_unique<btRigidBody>(0.0f, nullptr, shape(piece.size));
      body->setWorldTransform(pose);
      world_.addRigidBody(body.get());
      objects_.push_back(std::move(body));
    }
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // The world holds pointers to the four members above, so they must be declared before it.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  btCompoundShape chassisShape_;
  std::unique_ptr<btRigidBody> chassis_;
  btRaycastVehicle::btVehicleTuning tuning_;
  btDefaultVehicleRaycaster raycaster_{&world_};
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

void PlainBulletStep(benchmark::State& state) {
  // The constructor builds the town and runs the warm-up, so neither is timed.
  PlainWorld world(state.range(0) != 0);
  for (auto _ : state) world.Step();
  state.counters["bus_x"] = world.x();
}
// 0: static bounds left alone (as the runtime does); 1: Bullet's default, all bounds every step.
BENCHMARK(PlainBulletStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
