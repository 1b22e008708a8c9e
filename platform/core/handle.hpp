#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/assert.hpp"

namespace engine {

/// A generational id: index starts at one so that zero can represent null.
struct HandleId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  [[nodiscard]] bool IsNull() const { return index == 0; }
  auto operator<=>(const HandleId&) const = default;
};

class Object;
class Engine;

namespace detail {
/// Registers a live object; the returned id resolves to it until released.
HandleId RegisterHandle(Object* object);
/// Makes every id of this slot read null from now on.
void ReleaseHandle(HandleId id);
[[nodiscard]] Object* ResolveHandle(HandleId id);
}  // namespace detail

/// Base of everything the runtime owns (game objects and components).
/// Identity is the handle; copies are impossible.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] HandleId handleId() const { return handle_; }
  /// Unique for the process run; never reused.
  [[nodiscard]] std::uint64_t instanceId() const { return instanceId_; }
  /// True once destroyed (DestroyImmediate, or Destroy at the frame's end);
  /// memory may outlive this flag until the frame ends.
  [[nodiscard]] bool destroyed() const { return handle_.IsNull(); }
  /// The engine the object belongs to, from the moment it joins a scene;
  /// destroying it or keeping it across loads is that engine's business.
  [[nodiscard]] Engine& engine() const;

 private:
  friend class Engine;
  /// Called by the runtime when the object dies: every Ref reads null after.
  void ReleaseHandle();

  HandleId handle_;
  std::uint64_t instanceId_;
  Engine* engine_ = nullptr;
};

/// A weak reference: reads null once the object is destroyed, whatever the
/// holder does. Never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* object) : id_(object ? object->handleId() : HandleId{}) {}  // NOLINT
  Ref(T& object) : id_(object.handleId()) {}                         // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : id_(other.id()) {}  // NOLINT

  /// The object, or nullptr once destroyed.
  [[nodiscard]] T* get() const { return static_cast<T*>(detail::ResolveHandle(id_)); }
  /// Dereferencing a null Ref is a programmer error: check it first.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] HandleId id() const { return id_; }
  void Reset() { id_ = {}; }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return get() == other.get();
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* Checked() const {
    T* object = get();
    ENGINE_ASSERT(object, "a null or destroyed Ref was dereferenced");
    return object;
  }
  HandleId id_;
};

}  // namespace engine
