#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

class ParkingManager;

namespace engine {
class Text;
}

/// A clock of its own beside a level's ParkingManager: every frame one step
/// of the level clock, written without leading zeros ("9:5"); when it runs
/// out it fails the level through the ParkingManager on the same object,
/// found when it starts. Once that manager is gone (a fourth collision
/// destroyed it) the clock fails nothing.
class TimeDown : public engine::Component {
 public:
  engine::Ref<engine::Text> _text;
  float seconds = 59.0f;
  float minutes = 0.0f;

  void Start() override;
  void Update() override;

 private:
  engine::Ref<ParkingManager> manager_;
};
