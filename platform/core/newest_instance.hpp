#pragma once

#include "platform/core/engine.hpp"
#include "platform/core/handle.hpp"

namespace engine {

/// A scene singleton where the newest instance wins: a newcomer destroys the
/// older instance's whole object at once, then takes over. `T` derives from this with itself
/// as the argument and calls Register from Awake and Unregister from
/// OnDestroy. The instance is a weak handle, so it reads null once destroyed.
template <class T>
class NewestInstance {
 public:
  /// The current instance, or nullptr when there is none.
  [[nodiscard]] static T* Instance() { return instance_.get(); }

 protected:
  /// Destroys the older instance's object at once (its OnDestroy runs while it
  /// is still the instance), then makes `self` the instance.
  static void Register(T& self) {
    if (T* older = instance_.get(); older && older != &self) {
      DestroyImmediate(older->gameObject());
    }
    instance_ = &self;
  }
  /// Clears the instance if it is `self`; returns whether it was.
  static bool Unregister(const T& self) {
    if (instance_.get() != &self) return false;
    instance_.Reset();
    return true;
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace engine
