#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"

namespace engine {

class Engine;

/// A loaded scene: owns its objects. The engine keeps one active scene and
/// one scene of objects kept across loads.
class Scene {
 public:
  Scene(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] Engine& engine() const { return *engine_; }

  /// A new active object at the origin, optionally under `parent` (local pose).
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  /// Live objects in creation order (destroyed ones are skipped).
  [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;
  [[nodiscard]] std::vector<GameObject*> GetAllGameObjects() const;
  [[nodiscard]] std::size_t objectCount() const;

 private:
  friend class Engine;
  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

/// Builds a scene's content; runs inside a build, so Awake and OnEnable of
/// every built component wait until it returns.
using SceneBuilder = std::function<void(Scene&)>;
/// Builds a template's object hierarchy in `scene` and returns its root.
using TemplateBuilder = std::function<GameObject&(Scene&)>;

}  // namespace engine
