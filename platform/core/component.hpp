#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component_list.hpp"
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
/// A component joins the FixedUpdate, Update and LateUpdate passes only if
/// its type overrides that callback, so passive components cost no frame time.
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
  friend class detail::ComponentList;
  void CountAsWillRenderReceiver();

  // The flags a frame pass reads come first, near the virtual table pointer.
  bool live_ = false;
  bool started_ = false;
  bool enabled_ = true;
  bool awake_ = false;
  bool startQueued_ = false;
  bool willRenderReceiver_ = false;
  std::uint8_t frameHooks_ = 0;  // detail::FrameHook bits of the component's type
  GameObject* owner_ = nullptr;
  std::uint64_t order_ = 0;  // creation order, the callback order
  // Place in each of the engine's lists; a list checks its entry before
  // trusting it, so the slot of a list the component is not in is harmless.
  std::array<std::size_t, detail::kComponentListKinds> listSlots_{};
  std::vector<detail::RoutineState*> routines_;
};

namespace detail {

/// The per-frame callbacks a component type overrides.
enum FrameHook : std::uint8_t {
  kFixedUpdateHook = 1 << 0,
  kUpdateHook = 1 << 1,
  kLateUpdateHook = 1 << 2,
};

// Naming a callback through a type that overrides it nowhere still names
// Component's own. An override anywhere in between (a base the type derives
// from included), or one that cannot be named from here (a private one),
// fails the check and counts as a callback: unsure means the pass calls it.
template <class T>
concept InheritsFixedUpdate = std::same_as<decltype(&T::FixedUpdate), void (Component::*)()>;
template <class T>
concept InheritsUpdate = std::same_as<decltype(&T::Update), void (Component::*)()>;
template <class T>
concept InheritsLateUpdate = std::same_as<decltype(&T::LateUpdate), void (Component::*)()>;

template <class T>
concept InheritsOnWillRenderObject =
    std::same_as<decltype(&T::OnWillRenderObject), void (Component::*)()>;

template <class T>
constexpr std::uint8_t FrameHooksOf() {
  return (InheritsFixedUpdate<T> ? 0 : kFixedUpdateHook) | (InheritsUpdate<T> ? 0 : kUpdateHook) |
         (InheritsLateUpdate<T> ? 0 : kLateUpdateHook);
}

}  // namespace detail

}  // namespace engine

// GameObject completes Component::GetComponent.
#include "platform/core/game_object.hpp"
