#pragma once

#include <memory>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/physics_types.hpp"

namespace engine {

/// The physics of one engine, on Bullet: created with the first collider,
/// body, wheel or joint (Engine::System<PhysicsWorld>()). Every fixed step of
/// the frame loop runs exactly one Bullet step of the fixed time (0.02 s),
/// so the same inputs give the same motion run after run.
///
/// One step, in order:
///   1. pieces enabled since the last step are placed (colliders join their
///      nearest body or stand static; wheels and joints join their bodies);
///   2. transforms moved by hand move their bodies and colliders; forces,
///      velocities, MovePosition targets and wheel torques are applied;
///   3. Bullet steps once;
///   4. bodies write their poses to their transforms, triggers on bodies
///      follow, wheels read their ground contact;
///   5. trigger and collision events of the step are handed out (see
///      Collider), so a handler may destroy what it touched.
class PhysicsWorld final : public EngineSystem {
 public:
  static constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The physics of the current engine (created on first use).
  [[nodiscard]] static PhysicsWorld& Current();

  /// m/s²; applies to every dynamic body.
  [[nodiscard]] Vector3 gravity() const;
  void SetGravity(const Vector3& gravity);

  void FixedStep(float fixedDeltaTime) override;

  /// The Bullet side, for the runtime's components.
  [[nodiscard]] const std::shared_ptr<detail::PhysicsCore>& core() const { return core_; }

 private:
  std::shared_ptr<detail::PhysicsCore> core_;
};

}  // namespace engine
