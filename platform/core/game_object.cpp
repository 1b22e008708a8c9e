/*
 * Keeps a game object's tag, active state and component list in step with the engine. Tag changes
 * and new components are reported to the engine after the object's own fields are updated.
 * Activity flows down the transform tree: SetActive and OnParentChanged both end in RefreshActive,
 * which stores the effective flag, refreshes the components and then recurses into the children.
 * The static look-ups forward to the current engine.
 */
#include "platform/core/game_object.hpp"

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t order)
    : scene_(&scene), name_(std::move(name)), order_(order), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
  return Engine::Current().activeScene().CreateGameObject(std::move(name));
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  std::string oldTag = std::exchange(tag_, std::move(tag));
  engine().OnTagChanged(*this, oldTag);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* parent = transform_.parent();
  RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool active = activeSelf_ && parentActive;
  // An unchanged effective flag cannot change anything below, so the walk ends here: activating a
  // child under an inactive parent sets activeSelf_ but gets no further.
  if (active == activeInHierarchy_ || destroyed()) return;
  activeInHierarchy_ = active;
  Engine& owner = engine();
  // Callbacks may add or remove components and children: walk copies.
  std::vector<Ref<Component>> components;
  for (const auto& component : components_) components.emplace_back(component.get());
  for (const Ref<Component>& component : components) {
    if (Component* live = component.get()) owner.RefreshLive(*live);
  }
  std::vector<Ref<GameObject>> children;
  for (Transform* child : transform_.children()) children.emplace_back(&child->gameObject());
  for (const Ref<GameObject>& child : children) {
    // Passes the member, not the local `active`, since a callback above may have toggled this
    // object again.
    if (GameObject* object = child.get()) object->RefreshActive(activeInHierarchy_);
  }
}

void GameObject::OnParentChanged() {
  const Transform* parent = transform_.parent();
  RefreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t frameHooks) {
  component->owner_ = this;
  component->frameHooks_ = frameHooks;
  // Taken before the move empties the pointer; the component itself stays put on the heap.
  Component& attached = *component;
  components_.push_back(std::move(component));
  engine().OnComponentAdded(attached);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return Engine::Current().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().FindGameObjectsWithTag(tag);
}

GameObject* GameObject::Find(std::string_view name) { return Engine::Current().Find(name); }

}  // namespace engine
