#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {
class GameObject;
class Light;
}  // namespace engine

class FlashLight;

/// The chain of checkpoints that leads the truck one target at a time; the
/// truck's indicators blink towards the one shown. Its start hides them all.
/// Checkpoint 0 stands for where the chain begins (the trailer, or the
/// start): the first NextCheckpoint shows checkpoint 1.
class CheckpointManager : public engine::Component {
 public:
  int currentCheckpoint = 0;
  std::vector<engine::Ref<engine::GameObject>> checkpoints;
  engine::Ref<FlashLight> fLight;
  /// Levels with nothing to hitch begin the chain themselves: after the
  /// start's end of frame, one NextCheckpoint.
  bool advanceAtStart = false;

  /// The next checkpoint alone shown and made the indicators' target; past
  /// the last, none shown and the target kept.
  void NextCheckpoint();

  void Start() override;

 private:
  engine::Routine StartRoutine();
};

/// A pulsing checkpoint marker: its height eases towards `sizeTemp`, which
/// flips between `maxSize` and `minSize` every `delayTime` seconds. The truck
/// ("Player") entering it moves the chain on and hides it.
class Checkpoint : public engine::Component {
 public:
  float maxSize = 4.0f;
  float minSize = 1.4f;
  float delayTime = 0.3f;
  float speed = 7.0f;
  float sizeTemp = 0.0f;
  bool state = false;
  engine::Ref<engine::GameObject> trans;
  engine::Ref<CheckpointManager> man;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Smooth();
  engine::Routine ScaleChange();
};

/// The truck's turn indicators: while active, the one on the side of the
/// target (the nearer light) blinks every `flashTime` seconds, the other is
/// off; a target exactly as far from both stops both ("Cancel").
class FlashLight : public engine::Component {
 public:
  /// 0: left indicator, 1: right.
  std::vector<engine::Ref<engine::Light>> flashLights;
  float distanceRight = 0.0f;
  float distanceLeft = 0.0f;
  engine::Ref<engine::GameObject> tLeft;
  engine::Ref<engine::GameObject> tRight;
  engine::Ref<engine::GameObject> tTarget;
  float flashTime = 0.47f;
  bool isActive = false;
  bool fRight = false;
  bool fLeft = false;

  void SetTarget(engine::GameObject* newTarget) { tTarget = newTarget; }

  void Start() override;
  void Update() override;

 private:
  engine::Routine StartRoutine();
  engine::Routine RightFlashing();
  engine::Routine LeftFlashing();
  void StopBoth();

  engine::RoutineHandle right_;
  engine::RoutineHandle left_;
};
