/*
 * Gives the engine its physics system as a thin front: gravity and the fixed step are passed
 * straight to one shared PhysicsCore.
 */
#include "platform/physics/physics_world.hpp"

#include "platform/core/component.hpp"
#include "platform/physics/physics_core.hpp"

namespace engine {

PhysicsWorld::PhysicsWorld() : core_(std::make_shared<detail::PhysicsCore>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().System<PhysicsWorld>(); }

Vector3 PhysicsWorld::gravity() const { return core_->gravity(); }

void PhysicsWorld::SetGravity(const Vector3& gravity) { core_->SetGravity(gravity); }

void PhysicsWorld::FixedStep(float fixedDeltaTime) { core_->Step(fixedDeltaTime); }

namespace detail {

// Goes by the component's own scene and engine, so it does not depend on which engine is current.
const std::shared_ptr<PhysicsCore>& CoreOf(const Component& component) {
  return component.gameObject().scene()->engine().System<PhysicsWorld>().core();
}

}  // namespace detail
}  // namespace engine
