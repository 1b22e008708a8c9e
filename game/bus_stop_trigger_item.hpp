#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace Korvane::Game {

class BusStop;

/// One of a stop's six trigger volumes. The body ("Player") satisfies the
/// four corners, the front marker ("Front") the front volume and the rear
/// marker ("Back") the back one; each drives the shared flag of its kind.
class BusStopTriggerItem : public engine::Component {
 public:
  enum class BusStopTriggerType {
    Back = 0,
    BackLeft = 1,
    BackRight = 2,
    Front = 3,
    FrontLeft = 4,
    FrontRight = 5
  };

  /// Which volume of the bay this is.
  BusStopTriggerType triggerType = BusStopTriggerType::Back;
  /// The stop it belongs to.
  engine::Ref<BusStop> busStop;

  /// Records that the vehicle is in (true) or out of (false) this volume.
  /// Ignored while a numbered level is starting (its boarding does not
  /// depend on the volumes).
  void SetTrigger(bool val);

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  /// The collider is the one that satisfies this volume.
  [[nodiscard]] bool Qualifies(const engine::Collider& other) const;
};

}  // namespace Korvane::Game
