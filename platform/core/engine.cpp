/*
 * Runs the frame loop and carries components and objects from creation to delayed freeing. A new
 * component passes through RefreshLive and SetLive into the heap of pending starts, and the frame
 * passes call it once RunStarts has started it. Destroy requests are queued as handles. Killing
 * runs the callbacks, releases the handle, leaves a null slot in the lists and moves the memory to
 * a graveyard. The graveyard is emptied and the lists compacted only where no walk over them is
 * running, so callbacks may create, disable or destroy things freely. Scene loads swap the active
 * scene and reuse the same kill and build paths.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/assert.hpp"
#include "platform/core/component.hpp"
#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

// Head of a chain of living engines, newest first, linked through previous_.
Engine* currentEngine = nullptr;

// Clocks summed in steps drift slightly; never lose a step to rounding.
constexpr double kStepTolerance = 1e-9;
// Frames an asynchronous load takes before it activates.
constexpr int kAsyncLoadFrames = 4;
// Orders the heap of pending starts so the earliest created is on top.
constexpr auto kCreatedLater = [](const auto& a, const auto& b) { return a.order > b.order; };

// ProcessSceneLoad casts pending operations back to this type without a check, so LoadSceneAsync
// must stay the only source of non-null ones.
class SceneLoadOperation : public AsyncOperation {
 public:
  [[nodiscard]] float progress() const override { return progress_; }
  [[nodiscard]] bool isDone() const override { return done_; }
  int framesLeft = kAsyncLoadFrames;
  float progress_ = 0.0f;
  bool done_ = false;
};

}  // namespace

Engine::Engine()
    : activeScene_(std::make_unique<Scene>(*this, "")),
      keptScene_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")) {
  // Pushes this engine onto the chain; the one before becomes current again when this one is
  // unlinked.
  previous_ = currentEngine;
  currentEngine = this;
}

Engine::~Engine() {
  // Checked first: teardown callbacks reach the current engine.
  ENGINE_ASSERT(currentEngine == this, "engines must be destroyed newest first");
  // Objects first (their OnDisable may still use systems), then systems.
  for (Scene* scene : {activeScene_.get(), keptScene_.get()}) {
    for (GameObject* root : scene->GetRootGameObjects()) KillObject(*root);
  }
  // The dead still hold pointers to their scenes, so they are freed while both scenes exist.
  ClearGraveyard();
  activeScene_.reset();
  keptScene_.reset();
  // The index holds raw pointers into systems_. Emptied first, it makes FindSystem return null to
  // a system's destructor instead of a system already gone. Systems then die in reverse order of
  // creation.
  systemIndex_.clear();
  while (!systems_.empty()) systems_.pop_back();
  // Last, so that Current() still finds this engine in every callback and destructor above.
  Unlink();
}

// `link` points at the pointer that leads to an engine, either the head or some previous_ field,
// so removing the newest and removing one from the middle are the same assignment. With C, B, A
// from newest to oldest, removing B sets C's previous_ to A.
void Engine::Unlink() {
  // Out of order, the newer engine inherits this one's predecessor.
  for (Engine** link = &currentEngine; *link; link = &(*link)->previous_) {
    if (*link == this) {
      *link = previous_;
      return;
    }
  }
}

Engine& Engine::Current() {
  ENGINE_ASSERT(currentEngine, "no engine is running");
  return *currentEngine;
}

Engine* Engine::TryCurrent() { return currentEngine; }

// ---------------------------------------------------------------------------
// The frame (see the header for the order).

void Engine::Tick(float deltaTime) {
  ENGINE_ASSERT(!inFrame_, "Tick was called from inside a frame");
  // A nested frame would free the graveyard and compact the lists while the outer frame is still
  // walking them.
  if (inFrame_) return;
  inFrame_ = true;
  Clock& clock = clock_;
  ++clock.frameCount;
  // Negative input counts as zero, so unscaled time never runs backwards. The argument order also
  // turns NaN into zero, because std::max returns its first argument when the comparison is false.
  clock.unscaledDeltaTime = std::max(0.0f, deltaTime);
  clock.deltaTime = clock.unscaledDeltaTime * clock.timeScale;
  clock.time += clock.deltaTime;
  clock.unscaledTime += clock.unscaledDeltaTime;

  ForEachSystem([&](EngineSystem& system) { system.BeginFrame(); });
  RunStarts();
  RunFixedSteps(clock.deltaTime);

  // Components created or enabled during the fixed steps get their Start here, ahead of their
  // first Update.
  RunStarts();
  RunPass(updaters_, [](Component& component) { component.Update(); });

  routines_.ResumeFrameWaits(clock.frameCount, clock.time, clock.unscaledTime);

  RunPass(lateUpdaters_, [](Component& component) { component.LateUpdate(); });
  ForEachSystem([&](EngineSystem& system) { system.LateUpdate(clock.deltaTime); });

  ForEachSystem([&](EngineSystem& system) { system.Render(); });

  routines_.ResumeEndOfFrameWaits();

  // Destroys and the scene load both fill the graveyard, so it is cleared after them. No pass is
  // running by now, which makes it possible to free memory and shift list positions.
  ProcessDestroys();
  ProcessSceneLoad();
  ClearGraveyard();
  CompactLists();
  ForEachSystem([&](EngineSystem& system) { system.EndFrame(); });
  // Until here LoadScene only queues, so a load requested by a new scene's Awake or by an EndFrame
  // hook waits for the next frame.
  inFrame_ = false;
}

// The remainder carries over: with steps of 0.02, a delta of 0.05 on an empty accumulator runs two
// steps and keeps 0.01.
void Engine::RunFixedSteps(float scaledDelta) {
  Clock& clock = clock_;
  clock.fixedAccumulator += scaledDelta;
  int steps = 0;
  // The tolerance lets a sum just short of a full step count as one; the accumulator may then dip
  // slightly below zero, which the next frame makes up.
  while (clock.fixedAccumulator + kStepTolerance >= Time::kFixedDeltaTime &&
         steps < kMaxFixedStepsPerFrame) {
    clock.fixedAccumulator -= Time::kFixedDeltaTime;
    clock.fixedTime += Time::kFixedDeltaTime;
    ++steps;
    clock.inFixedStep = true;
    RunPass(fixedUpdaters_, [](Component& component) { component.FixedUpdate(); });
    ForEachSystem([&](EngineSystem& system) { system.FixedStep(Time::kFixedDeltaTime); });
    clock.inFixedStep = false;
  }
  // Drop whole steps beyond the cap, so a long frame cannot spiral.
  if (clock.fixedAccumulator >= Time::kFixedDeltaTime) {
    // Keeps only the fraction of a step. A delta of 0.51 runs 8 steps (0.16) and leaves 0.35; 17
    // whole steps are dropped and 0.01 stays.
    clock.fixedAccumulator = std::fmod(clock.fixedAccumulator, Time::kFixedDeltaTime);
  }
}

// The flag keeps a component in the heap at most once, even if it is disabled and enabled again
// before its Start.
void Engine::QueueStart(Component& component) {
  if (component.startQueued_) return;
  component.startQueued_ = true;
  // Held as a Ref, so an entry whose component dies while waiting reads null and is skipped.
  pendingStarts_.push_back({component.order_, Ref<Component>(component)});
  std::push_heap(pendingStarts_.begin(), pendingStarts_.end(), kCreatedLater);
}

void Engine::RunStarts() {
  // One walk in creation order, as over the list of all components: those
  // created during the walk, and those enabled behind it, wait for the next.
  const std::uint64_t createdBefore = nextOrder_;
  // Order of the last component handled in this walk. Orders begin at 1, so 0 lets the first one
  // through.
  std::uint64_t reached = 0;
  std::vector<PendingStart> behind;
  while (!pendingStarts_.empty() && pendingStarts_.front().order < createdBefore) {
    std::pop_heap(pendingStarts_.begin(), pendingStarts_.end(), kCreatedLater);
    PendingStart next = std::move(pendingStarts_.back());
    pendingStarts_.pop_back();
    Component* component = next.component.get();
    if (!component) continue;
    // If the Start of component 5 enables component 4, then 4 comes to the top with `reached` at 5
    // and is set aside. Its startQueued_ stays true because it goes back into the heap.
    if (next.order <= reached) {
      behind.push_back(std::move(next));
      continue;
    }
    reached = next.order;
    // Cleared before the live check, or a component found disabled here could never queue again.
    component->startQueued_ = false;
    // Disabled again since: it queues anew when it is next enabled.
    if (!component->live_ || component->started_) continue;
    // Set before the call, so a Start that disables and re-enables its own component does not
    // queue a second one.
    component->started_ = true;
    component->Start();
  }
  // Put back only after the loop; inside it they would return to the top at once and the loop
  // would not end.
  for (PendingStart& waiting : behind) {
    pendingStarts_.push_back(std::move(waiting));
    std::push_heap(pendingStarts_.begin(), pendingStarts_.end(), kCreatedLater);
  }
}

template <class Callback>
void Engine::ForEachSystem(Callback callback) {
  // A hook may create a system (the first camera enabled in a trigger
  // callback): index, never iterators, and the new one joins at once.
  for (std::size_t i = 0; i < systems_.size(); ++i) callback(*systems_[i]);
}

template <class Callback>
void Engine::RunPass(const detail::ComponentList& list, Callback callback) {
  // Components added during the pass start next time; removed ones read null.
  const std::size_t count = list.size();
  // The state is read just before each call, so a component disabled by an earlier callback in the
  // same pass is skipped, and one enabled without having started waits for RunStarts.
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = list[i];
    if (component && component->live_ && component->started_) callback(*component);
  }
}

// ---------------------------------------------------------------------------
// Objects and components.

void Engine::OnObjectCreated(GameObject& object) {
  object.engine_ = this;
  tagIndex_[object.tag()].push_back(&object);
}

// Expects object.tag() to return the new tag already, which is why the old one is passed in.
void Engine::OnTagChanged(GameObject& object, const std::string& oldTag) {
  std::erase(tagIndex_[oldTag], &object);
  auto& bucket = tagIndex_[object.tag()];
  // Keep buckets in creation order so the first match is the oldest object.
  auto place = std::upper_bound(bucket.begin(), bucket.end(), &object,
                                [](const GameObject* a, const GameObject* b) {
                                  return a->creationOrder() < b->creationOrder();
                                });
  // With creation orders 2 and 9 in the bucket, an object of order 5 lands between them. The
  // search relies on the bucket being sorted already.
  bucket.insert(place, &object);
}

void Engine::OnComponentAdded(Component& component) {
  component.engine_ = this;
  // Must be set before RefreshLive, which may queue the component's Start under this order.
  component.order_ = nextOrder_++;
  components_.Add(component);
  if (component.frameHooks_ & detail::kFixedUpdateHook) fixedUpdaters_.Add(component);
  if (component.frameHooks_ & detail::kUpdateHook) updaters_.Add(component);
  if (component.frameHooks_ & detail::kLateUpdateHook) lateUpdaters_.Add(component);
  // Inside a build Awake waits for the outermost Build to finish; otherwise it runs before this
  // call returns, provided the owner is active.
  if (buildDepth_ > 0) {
    awakeQueue_.emplace_back(&component);
  } else {
    RefreshLive(component);
  }
}

// Brings a component in line with its owner's active state and its own enabled_ flag. Awake waits
// until the owner is active but does not need the component to be enabled. Calling this again with
// nothing changed does no harm.
void Engine::RefreshLive(Component& component) {
  if (component.destroyed()) return;
  GameObject& owner = component.gameObject();
  if (!owner.activeInHierarchy()) {
    SetLive(component, false);
    // Coroutines stop when the owner is inactive; disabling just the component leaves them
    // running.
    component.StopAllCoroutines();
    return;
  }
  if (!component.awake_) {
    if (buildDepth_ > 0) {
      // A component may be queued twice in one build; the second refresh finds it awake and its
      // state unchanged.
      awakeQueue_.emplace_back(&component);
      return;
    }
    // Set first, so a refresh triggered from within Awake does not call Awake again.
    component.awake_ = true;
    component.Awake();
    // Awake may have changed what this component should be.
    if (component.destroyed() || !owner.activeInHierarchy()) return;
  }
  // enabled_ is read after Awake, so a component that disables itself there gets no OnEnable.
  SetLive(component, component.enabled_);
}

void Engine::SetLive(Component& component, bool live) {
  if (component.live_ == live) return;
  // Changed before the callbacks, so a nested call from OnEnable or OnDisable compares against the
  // new state.
  component.live_ = live;
  if (live) {
    if (!component.started_) QueueStart(component);
    component.OnEnable();
  } else {
    component.OnDisable();
  }
}

void Engine::Build(const std::function<void()>& build) {
  ++buildDepth_;
  build();
  // Builds nest: an inner one only lowers the depth, and the outermost wakes everything queued.
  if (--buildDepth_ == 0) FlushAwakeQueue();
}

void Engine::FlushAwakeQueue() {
  // Awake of one component may build more: drain until empty.
  while (!awakeQueue_.empty()) {
    // Moved to a local because a callback may start another build, which fills and flushes
    // awakeQueue_ during this walk.
    std::vector<Ref<Component>> queue = std::move(awakeQueue_);
    awakeQueue_.clear();
    for (const Ref<Component>& queued : queue) {
      if (Component* component = queued.get()) RefreshLive(*component);
    }
  }
}

// ---------------------------------------------------------------------------
// Destruction.

bool Engine::Owns(const Object& object) const {
  ENGINE_ASSERT(object.engine_ == this, "an object was handed to an engine it does not belong to");
  return object.engine_ == this;
}

// Queues the handle rather than a pointer, so a target that dies earlier, or is queued twice,
// simply no longer resolves. Zero and negative delays both mean the end of the frame.
void Engine::Destroy(Object& object, float delay) {
  if (object.destroyed()) return;
  if (!Owns(object)) {
    object.engine().Destroy(object, delay);
    return;
  }
  if (delay > 0.0f) {
    // The deadline is in scaled time: a delay of 2 requested at time 10 falls due at 12, and does
    // not come nearer while the time scale is zero.
    delayedDestroys_.push_back({object.handleId(), clock_.time + delay});
  } else {
    destroyQueue_.push_back(object.handleId());
  }
}

void Engine::DestroyImmediate(Object& object) {
  if (object.destroyed()) return;
  if (!Owns(object)) {
    object.engine().DestroyImmediate(object);
    return;
  }
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
    KillObject(*gameObject);
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    KillComponent(*component);
  }
}

// The handle is released after the callbacks, so references to the component still resolve inside
// OnDisable and OnDestroy. A component that never had Awake gets no OnDestroy.
void Engine::KillComponent(Component& component) {
  if (component.destroyed()) return;
  SetLive(component, false);
  component.StopAllCoroutines();
  if (component.awake_) component.OnDestroy();
  if (component.destroyed()) return;  // OnDestroy destroyed it already
  component.ReleaseHandle();
  for (detail::ComponentList* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) {
    list->Remove(component);
  }
  listsDirty_ = true;
  auto& owned = component.owner_->components_;
  auto found = std::find_if(owned.begin(), owned.end(),
                            [&](const auto& entry) { return entry.get() == &component; });
  if (found != owned.end()) {
    // Ownership moves to the graveyard, so a callback of this component that is still on the stack
    // keeps its memory.
    graveyardComponents_.push_back(std::move(*found));
    owned.erase(found);
  }
}

// Works from the leaves up: children, then components, then the object itself. Both lists are
// copied as Refs first, because callbacks may destroy entries or change the originals.
void Engine::KillObject(GameObject& object) {
  if (object.destroyed()) return;
  std::vector<Ref<GameObject>> children;
  for (Transform* child : object.transform().children()) {
    children.emplace_back(&child->gameObject());
  }
  for (const Ref<GameObject>& child : children) {
    if (GameObject* live = child.get()) KillObject(*live);
  }
  std::vector<Ref<Component>> components;
  for (const auto& component : object.components_) components.emplace_back(component.get());
  for (const Ref<Component>& component : components) {
    if (Component* live = component.get()) KillComponent(*live);
  }
  if (object.destroyed()) return;
  // Killed children have detached themselves, so those left were attached by callbacks meanwhile;
  // they are released, not killed. The copy is needed because detaching changes the list.
  for (Transform* child : std::vector<Transform*>(object.transform().children())) {
    child->DetachFromParent();
  }
  object.transform().DetachFromParent();
  std::erase(tagIndex_[object.tag()], &object);
  object.ReleaseHandle();
  Scene& scene = *object.scene_;
  // sceneIndex_ finds the slot without a search. Moving the object out leaves a null there, so the
  // other objects' indices stay right until CompactLists.
  if (object.sceneIndex_ < scene.objects_.size() &&
      scene.objects_[object.sceneIndex_].get() == &object) {
    graveyardObjects_.push_back(std::move(scene.objects_[object.sceneIndex_]));
  }
  listsDirty_ = true;
}

void Engine::ProcessDestroys() {
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& delayed) {
    if (delayed.time > clock_.time + kClockTolerance) return false;
    destroyQueue_.push_back(delayed.target);
    return true;
  });
  // A destroy handler may queue more destroys: drain until empty.
  while (!destroyQueue_.empty()) {
    // Handlers append to destroyQueue_ while this batch runs; those requests are handled in the
    // next round of the same frame.
    std::vector<HandleId> queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (HandleId id : queue) {
      if (Object* object = detail::ResolveHandle(id)) DestroyImmediate(*object);
    }
  }
}

// Call only when no callback of a dead object can still be running. Components go before objects
// and objects before scenes, so nothing outlives its owner.
void Engine::ClearGraveyard() {
  graveyardComponents_.clear();
  graveyardObjects_.clear();
  graveyardScenes_.clear();
}

// Shifts positions, so it must not run during a walk by index.
void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (detail::ComponentList* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_}) {
    list->Compact();
  }
  for (Scene* scene : {activeScene_.get(), keptScene_.get()}) {
    std::erase(scene->objects_, nullptr);
    for (std::size_t i = 0; i < scene->objects_.size(); ++i) {
      // Removing nulls moves later objects forward: in A, null, C the index of C drops from 2 to
      // 1. KillObject and DontDestroyOnLoad rely on these indices.
      scene->objects_[i]->sceneIndex_ = i;
    }
  }
}

// ---------------------------------------------------------------------------
// Scenes and templates.

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
  sceneBuilders_[name] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const { return sceneBuilders_.contains(name); }

void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
    return;
  }
  if (!inFrame_) {
    LoadSceneNow(name);
    return;
  }
  // A null operation marks a plain load, which ProcessSceneLoad treats as due at once.
  pendingLoads_.push_back({name, nullptr});
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto operation = std::make_shared<SceneLoadOperation>();
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
    // An unknown name yields an operation that is already done, so code waiting on it does not
    // hang; done therefore does not prove that a scene was loaded.
    operation->done_ = true;
    operation->progress_ = 1.0f;
    return operation;
  }
  // Queued even outside a frame, so progress needs calls to Tick. The queue shares ownership, and
  // the load goes on if the caller drops the operation.
  pendingLoads_.push_back({name, operation});
  return operation;
}

void Engine::ProcessSceneLoad() {
  if (pendingLoads_.empty()) return;
  std::vector<PendingLoad> pending = std::move(pendingLoads_);
  pendingLoads_.clear();
  // If several loads are due in the same frame, the last requested wins. Asynchronous loads not
  // yet due stay pending.
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < pending.size(); ++i) {
    auto* operation = static_cast<SceneLoadOperation*>(pending[i].operation.get());
    if (!operation) {
      chosen = i;  // a plain load happens at this frame's end
      continue;
    }
    if (--operation->framesLeft > 0) {
      // With 4 frames, progress reads 0.225, 0.45 and 0.675 after the first three, then 1 once the
      // scene is loaded in the fourth.
      operation->progress_ =
          0.9f * static_cast<float>(kAsyncLoadFrames - operation->framesLeft) / kAsyncLoadFrames;
      pendingLoads_.push_back(std::move(pending[i]));
    } else {
      chosen = i;
    }
  }
  if (!chosen) return;
  PendingLoad load = std::move(pending[*chosen]);
  LoadSceneNow(load.name);
  if (auto* operation = static_cast<SceneLoadOperation*>(load.operation.get())) {
    operation->progress_ = 1.0f;
    operation->done_ = true;
  }
}

// The name must be registered, which both public load methods check. The new scene is already
// active while the old objects die, so their callbacks see it as the active scene.
void Engine::LoadSceneNow(const std::string& name) {
  std::unique_ptr<Scene> old = std::exchange(activeScene_, std::make_unique<Scene>(*this, name));
  for (GameObject* root : old->GetRootGameObjects()) KillObject(*root);
  // Kept for now because the dead objects still point to it.
  graveyardScenes_.push_back(std::move(old));
  // Outside a frame a notification may be running one of the dead: its
  // memory and the list it is walking stay until the walk ends.
  if (notifying_ == 0) {
    ClearGraveyard();
    CompactLists();
  }
  Scene& scene = *activeScene_;
  // `name` may have been the old scene's own name, gone with it.
  const SceneBuilder& builder = sceneBuilders_.at(scene.name());
  // Run as one build, so Awake comes after the whole scene is in place.
  Build([&] { builder(scene); });
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.destroyed()) return;
  if (!Owns(object)) {
    object.engine().DontDestroyOnLoad(object);
    return;
  }
  // Given a child, the whole tree moves, starting from its root.
  GameObject& root = object.transform().root().gameObject();
  if (root.scene_ == keptScene_.get()) return;
  Scene& from = *root.scene_;
  std::vector<GameObject*> moving;
  std::function<void(GameObject&)> collect = [&](GameObject& current) {
    moving.push_back(&current);
    for (Transform* child : current.transform().children()) collect(child->gameObject());
  };
  collect(root);
  for (GameObject* moved : moving) {
    // The old index must be read before it is overwritten. The move leaves a null in the old
    // scene, and with 3 slots in the kept scene the object's new index is 3.
    auto& slot = from.objects_[moved->sceneIndex_];
    moved->sceneIndex_ = keptScene_->objects_.size();
    moved->scene_ = keptScene_.get();
    keptScene_->objects_.push_back(std::move(slot));
  }
  listsDirty_ = true;
}

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  templates_[name] = std::move(builder);
}

bool Engine::HasTemplate(const std::string& name) const { return templates_.contains(name); }

GameObject* Engine::Instantiate(const std::string& name, const Vector3& position,
                                const Quaternion& rotation, Transform* parent) {
  auto found = templates_.find(name);
  if (found == templates_.end()) {
    Debug::LogError("The template '" + name + "' you want to instantiate is not registered");
    return nullptr;
  }
  GameObject* root = nullptr;
  Build([&] {
    // Parent and pose are set inside the build, so Awake and OnEnable already see them.
    root = &found->second(*activeScene_);
    if (parent) root->transform().SetParent(parent, false);
    root->transform().SetPositionAndRotation(position, rotation);
  });
  // Callbacks run as the build ends may have destroyed the root; its memory is still in the
  // graveyard, so the check can read it.
  return root && !root->destroyed() ? root : nullptr;
}

// ---------------------------------------------------------------------------
// Look-ups and notifications.

GameObject* Engine::FindWithTag(std::string_view tag, bool includeInactive) const {
  auto bucket = tagIndex_.find(std::string(tag));
  if (bucket == tagIndex_.end()) return nullptr;
  // Buckets are in creation order, so the oldest match wins. A bucket emptied by destroys or tag
  // changes falls through to null.
  for (GameObject* object : bucket->second) {
    if (includeInactive || object->activeInHierarchy()) return object;
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  auto bucket = tagIndex_.find(std::string(tag));
  if (bucket == tagIndex_.end()) return found;
  for (GameObject* object : bucket->second) {
    if (object->activeInHierarchy()) found.push_back(object);
  }
  return found;
}

GameObject* Engine::Find(std::string_view name) const {
  for (const Scene* scene : {activeScene_.get(), keptScene_.get()}) {
    for (const auto& object : scene->objects_) {
      // Slots are null between a kill or a move and the next compaction. The active scene is
      // searched before the kept one.
      if (object && !object->destroyed() && object->activeInHierarchy() && object->name() == name) {
        return object.get();
      }
    }
  }
  return nullptr;
}

template <class Callback>
void Engine::Notify(Callback callback) {
  // A counter, not a flag, because notifications can nest. While it is above zero, LoadSceneNow
  // leaves the graveyard and the lists alone, and a later Tick or load cleans up.
  ++notifying_;
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Unlike RunPass, this also reaches live components whose Start has not run yet. Those added
    // during the walk are left out.
    if (Component* component = components_[i]; component && component->live_) {
      callback(*component);
    }
  }
  --notifying_;
}

void Engine::SendApplicationPause(bool paused) {
  Notify([paused](Component& component) { component.OnApplicationPause(paused); });
}

// Only notifies: nothing is destroyed and the engine can go on ticking.
void Engine::SendApplicationQuit() {
  Notify([](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace engine
