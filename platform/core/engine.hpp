#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/routine_scheduler.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"

namespace engine {

/// A part of the runtime that joins the frame loop (physics, input, tweens,
/// rendering). Hooks run in the order systems were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Start of a frame, before the fixed steps.
  virtual void BeginFrame() {}
  /// After every FixedUpdate of one fixed step: step the world, hand out its events.
  virtual void FixedStep(float /*fixedDeltaTime*/) {}
  /// After LateUpdate.
  virtual void LateUpdate(float /*deltaTime*/) {}
  /// The render phase.
  virtual void Render() {}
  /// Last thing of a frame, after deferred destroys and scene loads.
  virtual void EndFrame() {}
};

/// The runtime: scenes, objects, the frame loop and the systems. One engine is
/// current at a time (the newest); game code reaches it through static façades
/// (Time, SceneManager, GameObject::FindWithTag, Object destroy helpers).
///
/// One frame, Tick(dt):
///   0. systems' BeginFrame; Start of components not yet started
///   1. fixed steps of 0.02 s of scaled time (at most 8; surplus time is
///      dropped so a long frame cannot spiral): FixedUpdate, then systems'
///      FixedStep (physics step, then its trigger and collision events)
///   2. Start of components added since, then Update
///   3. routines waiting for the next frame, seconds, a condition or an operation
///   4. LateUpdate, then systems' LateUpdate (tweens)
///   5. systems' Render (cameras, OnWillRenderObject)
///   6. routines waiting for the end of the frame
///   7. deferred destroys, then a requested scene load; systems' EndFrame
class Engine {
 public:
  static constexpr int kMaxFixedStepsPerFrame = 8;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The current engine; calling it with none is a programmer error.
  static Engine& Current();
  static Engine* TryCurrent();

  void Tick(float deltaTime);
  [[nodiscard]] Clock& clock() { return clock_; }
  [[nodiscard]] bool inFrame() const { return inFrame_; }

  // Scenes ------------------------------------------------------------------
  void RegisterScene(const std::string& name, SceneBuilder builder);
  [[nodiscard]] bool HasScene(const std::string& name) const;
  /// Loads at the end of the current frame (or at once outside a frame).
  /// Unknown names are logged and ignored.
  void LoadScene(const std::string& name);
  /// Loads over several frames; the operation reports progress and is done
  /// once the new scene is active.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  [[nodiscard]] Scene& activeScene() { return *activeScene_; }
  [[nodiscard]] Scene& keptScene() { return *keptScene_; }
  /// Keeps a root object (and its children) when a new scene loads. This and
  /// the destroys below take objects of this engine only.
  void DontDestroyOnLoad(GameObject& object);

  // Templates ---------------------------------------------------------------
  void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  [[nodiscard]] bool HasTemplate(const std::string& name) const;
  /// Builds the template in the active scene at the pose; nullptr (logged) when unknown.
  GameObject* Instantiate(const std::string& name, const Vector3& position,
                          const Quaternion& rotation, Transform* parent = nullptr);

  /// Runs `build` as one build: components added inside get Awake and
  /// OnEnable only once it returns, in creation order.
  void Build(const std::function<void()>& build);

  // Destruction -------------------------------------------------------------
  /// At the end of the frame (or after `delay` seconds of scaled time).
  void Destroy(Object& object, float delay = 0.0f);
  /// At once: callbacks run and references read null now; memory is freed at
  /// the end of the frame so a running callback never loses its object.
  void DestroyImmediate(Object& object);

  // Look-ups ----------------------------------------------------------------
  [[nodiscard]] GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
  [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  [[nodiscard]] GameObject* Find(std::string_view name) const;
  /// Components of a type on objects of the loaded scenes, in creation order.
  template <class T>
  [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* component : components_.entries()) {
      if (!component || component->destroyed()) continue;
      auto* typed = dynamic_cast<T*>(component);
      if (typed && (includeInactive || component->isActiveAndEnabled())) return typed;
    }
    return nullptr;
  }
  template <class T>
  [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (Component* component : components_.entries()) {
      if (!component || component->destroyed()) continue;
      auto* typed = dynamic_cast<T*>(component);
      if (typed && (includeInactive || component->isActiveAndEnabled())) found.push_back(typed);
    }
    return found;
  }

  // Systems -----------------------------------------------------------------
  /// The system of type T, created on first use.
  template <class T>
  T& System() {
    auto found = systemIndex_.find(typeid(T));
    if (found != systemIndex_.end()) return static_cast<T&>(*found->second);
    auto system = std::make_unique<T>();
    T& added = *system;
    systemIndex_[typeid(T)] = system.get();
    systems_.push_back(std::move(system));
    return added;
  }
  template <class T>
  [[nodiscard]] T* FindSystem() const {
    auto found = systemIndex_.find(typeid(T));
    return found == systemIndex_.end() ? nullptr : static_cast<T*>(found->second);
  }

  // Application notifications ------------------------------------------------
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  [[nodiscard]] detail::RoutineScheduler& routines() { return routines_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Scene;

  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
  };
  struct DelayedDestroy {
    HandleId target;
    double time;
  };
  struct PendingStart {
    std::uint64_t order;
    Ref<Component> component;
  };

  // Called by GameObject / Component.
  void OnObjectCreated(GameObject& object);
  void OnComponentAdded(Component& component);
  void OnTagChanged(GameObject& object, const std::string& oldTag);
  void RefreshLive(Component& component);
  void SetLive(Component& component, bool live);

  void Unlink();
  /// Handing another engine's object in is a programmer error.
  [[nodiscard]] bool Owns(const Object& object) const;
  void QueueStart(Component& component);
  void RunStarts();
  void RunFixedSteps(float scaledDelta);
  template <class Callback>
  void RunPass(const detail::ComponentList& list, Callback callback);
  template <class Callback>
  void ForEachSystem(Callback callback);
  template <class Callback>
  void Notify(Callback callback);
  void ProcessDestroys();
  void ProcessSceneLoad();
  void LoadSceneNow(const std::string& name);
  void KillObject(GameObject& object);
  void KillComponent(Component& component);
  void FlushAwakeQueue();
  void ClearGraveyard();
  void CompactLists();

  Clock clock_;
  bool inFrame_ = false;
  Engine* previous_ = nullptr;

  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> keptScene_;
  std::map<std::string, SceneBuilder> sceneBuilders_;
  std::map<std::string, TemplateBuilder> templates_;
  std::vector<PendingLoad> pendingLoads_;

  std::uint64_t nextOrder_ = 1;
  // Creation order, null once dead: every component, and those of types with
  // each per-frame callback.
  detail::ComponentList components_{detail::ComponentListKind::All};
  detail::ComponentList fixedUpdaters_{detail::ComponentListKind::FixedUpdate};
  detail::ComponentList updaters_{detail::ComponentListKind::Update};
  detail::ComponentList lateUpdaters_{detail::ComponentListKind::LateUpdate};
  // Enabled components not yet started: a heap, the earliest created on top.
  std::vector<PendingStart> pendingStarts_;
  std::unordered_map<std::string, std::vector<GameObject*>> tagIndex_;
  int buildDepth_ = 0;
  std::vector<Ref<Component>> awakeQueue_;

  std::vector<HandleId> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<std::unique_ptr<Scene>> graveyardScenes_;
  int notifying_ = 0;  // application notifications running
  bool listsDirty_ = false;

  detail::RoutineScheduler routines_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
};

/// Scene loading for game code.
class SceneManager {
 public:
  static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    return Engine::Current().LoadSceneAsync(name);
  }
  [[nodiscard]] static const std::string& ActiveSceneName() {
    return Engine::Current().activeScene().name();
  }
};

/// Free helpers for game code that holds no engine. Destroys and
/// DontDestroyOnLoad act on the engine that owns the object; the others on
/// the current engine.
inline void Destroy(Object& object, float delay = 0.0f) { object.engine().Destroy(object, delay); }
inline void DestroyImmediate(Object& object) { object.engine().DestroyImmediate(object); }
inline GameObject* Instantiate(const std::string& templateName, const Vector3& position,
                               const Quaternion& rotation, Transform* parent = nullptr) {
  return Engine::Current().Instantiate(templateName, position, rotation, parent);
}
inline void DontDestroyOnLoad(GameObject& object) { object.engine().DontDestroyOnLoad(object); }
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
