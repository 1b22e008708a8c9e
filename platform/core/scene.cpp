/*
 * Creates a scene's objects, hands each to the engine and lists the live ones by walking the
 * owning vector, whose slots may be empty or hold destroyed objects.
 */
#include "platform/core/scene.hpp"

#include "platform/core/engine.hpp"

namespace engine {

Scene::~Scene() = default;

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  // The constructor is private to keep every object owned by a scene.
  std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name), engine_->nextOrder_++));
  GameObject& created = *object;
  // Taken before the push, so it equals the slot the object lands in: with 3 slots filled it is 3.
  created.sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  engine_->OnObjectCreated(created);
  // The local pose is kept, so the object starts at the parent's origin; a refused parent leaves
  // it a root.
  if (parent) created.transform().SetParent(parent, false);
  return created;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (object && !object->destroyed() && !object->transform().parent()) {
      roots.push_back(object.get());
    }
  }
  return roots;
}

std::vector<GameObject*> Scene::GetAllGameObjects() const {
  std::vector<GameObject*> all;
  for (const auto& object : objects_) {
    if (object && !object->destroyed()) all.push_back(object.get());
  }
  return all;
}

std::size_t Scene::objectCount() const {
  std::size_t count = 0;
  for (const auto& object : objects_) count += object && !object->destroyed() ? 1 : 0;
  return count;
}

}  // namespace engine
