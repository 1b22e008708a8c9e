#pragma once

#include <string>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Base of every behaviour. Created only through GameObject::AddComponent and
/// owned by its object. Callbacks, in order of a life:
///   Awake (once, when the object is first active after creation)
///   OnEnable (each time it becomes enabled and active in the hierarchy)
///   Start (once, before its first Update, after every Awake of the same load)
///   FixedUpdate / Update / LateUpdate (while active and enabled)
///   OnDisable (each time it stops being active and enabled)
///   OnDestroy (once, if it was awake)
class Component : public Object {
 public:
  ~Component() override;

  [[nodiscard]] GameObject& gameObject() const { return *owner_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy (OnEnable delivered).
  [[nodiscard]] bool isActiveAndEnabled() const { return live_; }

  template <class T>
  [[nodiscard]] T* GetComponent() const;

  /// Runs `routine` at once up to its first wait; it then belongs to this
  /// component. Refused (logged) while the component is not active and enabled.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Lifecycle and event callbacks; the runtime calls them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnWillRenderObject() {}

  /// Components alive whose type overrides OnWillRenderObject; while there are
  /// none, a camera render that nothing draws can skip its culling.
  [[nodiscard]] static std::size_t willRenderReceiverCount();

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class detail::RoutineScheduler;
  void CountAsWillRenderReceiver();

  GameObject* owner_ = nullptr;
  std::uint64_t order_ = 0;    // creation order, the callback order
  std::size_t listIndex_ = 0;  // slot in the engine's component list
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool live_ = false;
  bool willRenderReceiver_ = false;
  std::vector<detail::RoutineState*> routines_;
};

}  // namespace engine

// GameObject completes Component::GetComponent.
#include "platform/core/game_object.hpp"
