#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

class ParkingManager;

namespace engine {
class Light;
}

/// A corner volume of the bay: while the truck's body ("Player") or its
/// trailer's ("Trailer") stays in it, the corner flag `tNum` (1 to 4: `t0` to
/// `t3`) of `tManager` is set; leaving clears it. Other numbers do nothing,
/// and so does a manager that is gone.
class ParkingTrigger : public engine::Component {
 public:
  int tNum = 1;
  engine::Ref<ParkingManager> tManager;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Set(const engine::Collider& other, bool inside);
};

/// Collisions a parking level takes; one more fails it.
inline constexpr int kMostParkingCollisions = 3;

enum class TriggerType { Front = 0, Back = 1 };

/// The volume of the truck's front marker ("Front", drives `tFront`) or rear
/// marker ("Back", drives `tBack`): set on enter, cleared on leave.
class TriggerFrontBack : public engine::Component {
 public:
  engine::Ref<ParkingManager> manager;
  TriggerType triggerType = TriggerType::Front;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Set(const engine::Collider& other, bool inside);
};

/// A cone or obstacle: a knock by the truck ("Player") counts one collision
/// on the level's manager (found at start as the object tagged "Manager"),
/// at most once per 3 s per item. The fourth fails the level and destroys
/// the manager; once it is gone a knock does nothing.
class CollisionItem : public engine::Component {
 public:
  engine::Ref<ParkingManager> triggerManager;
  /// In the cool-down after a counted knock.
  bool CanCollid = false;

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  /// Called for a counted knock, after the manager's alarm.
  virtual void Knocked() {}

 private:
  engine::Routine CoolDown();
};

/// A parked car: a counted knock also starts its alarm (its lights blink for
/// ever, every `AlarmDelay` seconds) and plays its own audio source.
class CollisionItemCar : public CollisionItem {
 public:
  std::vector<engine::Ref<engine::Light>> AlarmLights;
  float AlarmDelay = 1.0f;

 protected:
  void Knocked() override;

 private:
  engine::Routine Alarm();
  // One alarm at a time: a second one would flip the same lights back.
  engine::RoutineHandle alarm_;
};
