#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

class CameraManager;

namespace engine {
class AudioSource;
class GameObject;
class Light;
class Rigidbody;
class WheelCollider;
}  // namespace engine

/// The hitch of a trailer, on a trigger at the trailer's front. When the
/// truck's trigger named `connectionName` enters it, the trailer is hitched:
/// the chain of checkpoints above it moves on, the trailer's joint takes the
/// truck's body, the sound plays, the chase camera frames the pair, the
/// trailer rolls, the truck's cameras may change again (camera 0), and the
/// trailer's brake, reverse and indicator lights take over from the truck's.
/// Each entry of the trigger hitches again.
///
/// The trailer stays a root object beside the truck: under the truck its
/// body would be carried along with every step instead of pulled by the
/// joint. The truck's controller is found from the hitched body.
class TrailerConnection : public engine::Component {
 public:
  /// The trailer's object with its ConfigurableJoint and Trailer.
  engine::Ref<engine::GameObject> cJoint;
  std::string connectionName = "Connect_Trigger";
  engine::Ref<engine::AudioSource> connectionSound;
  engine::Ref<engine::Rigidbody> player;
  /// Two each: the trailer's own lights.
  std::vector<engine::Ref<engine::Light>> brakeLights;
  std::vector<engine::Ref<engine::Light>> reverseLights;
  std::vector<engine::Ref<engine::Light>> flashLights;

  /// Hitches the trailer when `other`'s object is named `connectionName`.
  void OnTriggerEnter(engine::Collider& other) override;
  void Start() override;
};

/// A trailer's wheels: the models follow their colliders, and while it is
/// hitched (`isActive`) each grounded wheel gets a slight motor torque.
class Trailer : public engine::Component {
 public:
  std::vector<engine::Ref<engine::WheelCollider>> Wheel_Colliders;
  std::vector<engine::Ref<engine::GameObject>> Wheel_Transforms;
  engine::Ref<engine::Rigidbody> rigid;
  engine::Vector3 centerOfMass{0.0f};
  bool isActive = false;

  /// Hitched or not: also its FlashLight's `isActive` and whether its joint
  /// lets the two bodies collide.
  void SetActive(bool state);

  void Start() override;
  void Update() override;
};

/// A camera zone: while the truck ("Player") is inside, camera `cameraIndex`
/// of the scene's CameraManager shows and no other may be chosen; the help
/// arrow goes for good and `checkPoints` shows. Leaving brings camera 0 back.
class TrailerCamera : public engine::Component {
 public:
  engine::Ref<CameraManager> manager;
  int cameraIndex = 0;
  engine::Ref<engine::GameObject> helpArrow;
  engine::Ref<engine::GameObject> checkPoints;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};
