/*
 * Turns the contact points of one physics step into enter, stay and exit calls on components.
 * Collect reduces the points to a sorted list of unique collider pairs, merges it with the list of
 * the step before and queues the differences. Deliver then empties that queue, calling both sides
 * of each pair. It must run after the step has ended, because handlers may take colliders out of
 * the world.
 */
#include "platform/physics/contact_events.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine::detail {

void ContactEvents::Collect(btCollisionDispatcher& dispatcher) {
  current_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    const int points = manifold.getNumContacts();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      Collider* first = ResolveCollider(*manifold.getBody0(), point.m_index0);
      Collider* second = ResolveCollider(*manifold.getBody1(), point.m_index1);
      if (!first || !second || first == second) continue;
      const bool trigger = first->isTrigger_ || second->isTrigger_;
      // Triggers count real overlap; solids count any contact the solver uses.
      if (trigger && point.getDistance() >= 0.0f) continue;
      // Ids 9 and 4 are stored as 4 and 9, so a pair compares equal whichever way round Bullet
      // reports it.
      if (first->instanceId() > second->instanceId()) std::swap(first, second);
      current_.push_back({first->instanceId(), second->instanceId(), first, second, trigger});
    }
  }
  std::sort(current_.begin(), current_.end());
  // A pair touching at four points was pushed four times; only one entry may reach the merge.
  current_.erase(std::unique(current_.begin(), current_.end()), current_.end());

  // Both lists are sorted: one merge finds what began, lasted and ended.
  std::size_t before = 0;
  std::size_t now = 0;
  while (before < previous_.size() || now < current_.size()) {
    // With (1,2), (1,5) before and (1,5), (3,4) now, (1,2) ended, (1,5) lasted and (3,4) began.
    // Solids that part or stay in touch queue nothing.
    if (now == current_.size() ||
        (before < previous_.size() && previous_[before] < current_[now])) {
      if (previous_[before].trigger) Queue(Kind::TriggerExit, previous_[before]);
      ++before;
    } else if (before == previous_.size() || current_[now] < previous_[before]) {
      if (current_[now].trigger) {
        Queue(Kind::TriggerEnter, current_[now]);
        Queue(Kind::TriggerStay, current_[now]);
      } else {
        Queue(Kind::CollisionEnter, current_[now]);
      }
      ++now;
    } else {
      if (current_[now].trigger) Queue(Kind::TriggerStay, current_[now]);
      ++before;
      ++now;
    }
  }
  // The new list becomes the baseline for the next step; the old one is cleared there, and its
  // storage is reused.
  previous_.swap(current_);
}

void ContactEvents::Queue(Kind kind, const Pair& pair) {
  Pending event{kind, pair.a, pair.b, Vector3(0.0f)};
  if (kind == Kind::CollisionEnter) {
    // Kinematic bodies get their velocity during the step, dynamic ones lose
    // it to the contact: take each as it was when they met.
    const auto velocityOf = [](const Ref<Collider>& collider) {
      const Rigidbody* body = collider->body_.get();
      if (!body) return Vector3(0.0f);
      return body->isKinematic() ? body->velocity() : body->preStepVelocity_;
    };
    // If a moves at 3 along x and b at -2, this gives -5. A collider without a body counts as
    // still.
    event.velocityOfBRelativeToA = velocityOf(pair.b) - velocityOf(pair.a);
  }
  pending_.push_back(event);
}

void ContactEvents::Forget(const Collider& collider) {
  const std::uint64_t id = collider.instanceId();
  // Only the baseline is edited. Events already queued for the collider are dropped by the check
  // in DeliverOne.
  std::erase_if(previous_, [&](const Pair& pair) { return pair.first == id || pair.second == id; });
}

void ContactEvents::Deliver() {
  // The loop owns its events, so a change to pending_ during a handler cannot upset it.
  std::vector<Pending> events = std::move(pending_);
  pending_.clear();
  for (const Pending& event : events) {
    DeliverOne(event, event.a, event.b, event.velocityOfBRelativeToA);
    // Seen from b, the other side moves the opposite way, hence the minus sign.
    DeliverOne(event, event.b, event.a, -event.velocityOfBRelativeToA);
  }
}

void ContactEvents::DeliverOne(const Pending& event, const Ref<Collider>& self,
                               const Ref<Collider>& other, const Vector3& otherVelocity) {
  // Tested again before each receiver, since the previous handler may have destroyed or disabled
  // either collider.
  const auto valid = [&] {
    const Collider* a = event.a.get();
    const Collider* b = event.b.get();
    return a && b && a->placement_ != Collider::Placement::None &&
           b->placement_ != Collider::Placement::None;
  };
  if (!valid()) return;
  // The collider's own object hears it, and the object of its body.
  std::vector<Ref<Component>> receivers;
  GameObject& own = self->gameObject();
  // Refs are gathered up front because a handler may add or remove components, which would break a
  // loop over the live list. One that has died resolves to null below.
  for (const auto& component : own.components()) receivers.emplace_back(component.get());
  // When the body sits on the collider's own object, its components are already listed and must
  // not be called twice.
  if (Rigidbody* body = self->body_.get(); body && &body->gameObject() != &own) {
    for (const auto& component : body->gameObject().components()) {
      receivers.emplace_back(component.get());
    }
  }
  for (const Ref<Component>& entry : receivers) {
    if (!valid()) return;
    Component* receiver = entry.get();
    if (!receiver) continue;
    Collider& partner = *other;
    switch (event.kind) {
      case Kind::TriggerEnter:
        receiver->OnTriggerEnter(partner);
        break;
      case Kind::TriggerStay:
        receiver->OnTriggerStay(partner);
        break;
      case Kind::TriggerExit:
        receiver->OnTriggerExit(partner);
        break;
      case Kind::CollisionEnter: {
        const Collision collision{other, partner.body_, otherVelocity};
        receiver->OnCollisionEnter(collision);
        break;
      }
    }
  }
}

}  // namespace engine::detail
