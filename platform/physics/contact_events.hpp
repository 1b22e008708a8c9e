#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

class btCollisionDispatcher;

namespace engine {
class Collider;
}

namespace engine::detail {

/// Works out, after each step, which trigger overlaps began, lasted and ended
/// and which collisions began, from the dispatcher's contact manifolds; hands
/// them out after the step to the components of both objects (and of the
/// bodies they belong to), so a handler may destroy what it touched.
///
/// Per step and pair: OnTriggerEnter then OnTriggerStay on the first
/// overlapping step, OnTriggerStay on every later one, OnTriggerExit on the
/// first step without overlap; OnCollisionEnter once when two solids start
/// touching. Pairs are handed out in a fixed order (by the colliders' instance
/// ids), each side in turn; before every single call both colliders must still
/// be in the world and the receiver alive, or the call is skipped.
class ContactEvents {
 public:
  /// Reads the manifolds of the step just taken and queues its events.
  void Collect(btCollisionDispatcher& dispatcher);
  /// Hands out the queued events.
  void Deliver();
  /// `collider` left the world: its overlaps end without exit calls.
  void Forget(const Collider& collider);

 private:
  enum class Kind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Pair {
    std::uint64_t first = 0;  // the lower instance id
    std::uint64_t second = 0;
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    auto operator<=>(const Pair& other) const {
      return first != other.first ? first <=> other.first : second <=> other.second;
    }
    bool operator==(const Pair& other) const {
      return first == other.first && second == other.second;
    }
  };
  struct Pending {
    Kind kind;
    Ref<Collider> a;
    Ref<Collider> b;
    Vector3 velocityOfBRelativeToA{0.0f};
  };

  void Queue(Kind kind, const Pair& pair);
  /// Hands `event` to the receivers of `self`, passing `other`.
  void DeliverOne(const Pending& event, const Ref<Collider>& self, const Ref<Collider>& other,
                  const Vector3& otherVelocity);

  std::vector<Pair> previous_;
  std::vector<Pair> current_;
  std::vector<Pending> pending_;
};

}  // namespace engine::detail
