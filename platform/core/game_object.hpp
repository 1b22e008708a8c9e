#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/transform.hpp"

namespace engine {

class Component;
class Scene;

/// An object of a scene: a name, tag, layer, active flag, a Transform and
/// components. Owned by its Scene; reach other objects through Ref<>.
class GameObject : public Object {
 public:
  /// Creates an object in the active scene (the usual way for game code).
  static GameObject& Create(std::string name = "GameObject");
  ~GameObject() override;

  [[nodiscard]] const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  /// Changes the tag; the tag index follows at once.
  void SetTag(std::string tag);
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  [[nodiscard]] int layer() const { return layer_; }
  /// Whether a component whose type handles OnWillRenderObject was ever added
  /// (it stays true once set); the render system visits only such objects
  /// when no front end draws.
  [[nodiscard]] bool hadWillRenderReceiver() const { return hadWillRenderReceiver_; }
  void SetLayer(int layer) { layer_ = layer; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  /// Active and every parent active.
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating calls Awake (first time) and OnEnable on the components of this
  /// object and its newly active children; deactivating calls OnDisable and
  /// ends their routines.
  void SetActive(bool active);

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }
  [[nodiscard]] Scene* scene() const { return scene_; }

  /// Adds a component; while a scene or template is being built, its Awake
  /// and OnEnable wait until the build ends, otherwise they run at once.
  template <class T, class... Args>
  requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    // Counted for the render system, which skips culling nobody would hear of.
    if constexpr (!detail::InheritsOnWillRenderObject<T>) {
      added.CountAsWillRenderReceiver();
      hadWillRenderReceiver_ = true;
    }
    Attach(std::move(component), detail::FrameHooksOf<T>());
    return added;
  }

  template <class T>
  [[nodiscard]] T* GetComponent() const {
    for (const auto& component : components_) {
      if (component->destroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) return typed;
    }
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (component->destroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
  }
  /// This object first, then its descendants depth-first; inactive ones only when asked.
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  /// This object first, then its parents.
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const {
    for (const Transform* current = &transform_; current; current = current->parent()) {
      if (T* found = current->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
    return components_;
  }

  // Look-ups across the loaded scenes (active scene and kept objects); active
  // objects only unless asked otherwise.
  /// First active object with the tag, in creation order; an indexed look-up.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  static GameObject* Find(std::string_view name);

  /// Creation order across the process run; callbacks run in this order.
  [[nodiscard]] std::uint64_t creationOrder() const { return order_; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Engine;
  GameObject(Scene& scene, std::string name, std::uint64_t order);

  void Attach(std::unique_ptr<Component> component, std::uint8_t frameHooks);
  void OnParentChanged();
  void RefreshActive(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (const Transform* child : transform_.children()) {
      child->gameObject().CollectInChildren(found, includeInactive);
    }
  }

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool dontDestroyOnLoad_ = false;
  bool hadWillRenderReceiver_ = false;
  std::uint64_t order_;
  std::size_t sceneIndex_ = 0;  // slot in the scene's object list
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
