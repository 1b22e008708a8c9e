#pragma once

#include <optional>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class CarController;
class GameObject;
class Text;
class WheelCollider;
}  // namespace engine

/// A stop trigger: an object tagged "engel2" entering it puts the vehicle
/// `muhtardur` on its handbrake with its engine running; one tagged "park"
/// shows `finish` and hides `yonet`.
class dur : public engine::Component {  // NOLINT(readability-identifier-naming)
 public:
  engine::Ref<engine::CarController> muhtardur;
  engine::Ref<engine::GameObject> finish;
  engine::Ref<engine::GameObject> yonet;
  engine::Ref<engine::GameObject> son;

  void OnTriggerEnter(engine::Collider& other) override;
};

/// Skid marks under one wheel: a sideways slip above `onSlip` lays a mark
/// (the template `skidMarkPrefab`, and `roadFX` on ground tagged "Road"),
/// which then stays in the world at the wheel's place frame by frame; at
/// `offSlip` or less the skid ends. A frame without ground under the wheel
/// changes nothing.
class SkidMarks : public engine::Component {
 public:
  engine::Ref<engine::WheelCollider> CorrespondingCollider;
  /// Template names.
  std::string skidMarkPrefab;
  float onSlip = 0.07f;
  float offSlip = 0.01f;
  bool debug = false;
  bool skiding = false;
  engine::Ref<engine::GameObject> skid;
  engine::Ref<engine::GameObject> road;
  std::optional<std::string> roadFX;

  void Update() override;
};

/// A stopwatch label: "MM : SS : FF" (minutes, seconds and hundredths since
/// it started, each at least two digits).
class Timer : public engine::Component {
 public:
  engine::Ref<engine::Text> timerLabel;
  float timecount = 0.0f;
  float time = 0.0f;
  float starttime = 0.0f;
  int fraction = 0;
  int minutes = 0;
  int seconds = 0;

  void Start() override;
  void Update() override;
};
