#pragma once

#include <functional>

#include "platform/core/component.hpp"

namespace engine {

/// A scene's answer to the back key (Escape on a keyboard), such as opening
/// its pause menu. While one is active and enabled, the host calls the
/// newest one instead of ending the program.
class BackHandler : public Component {
 public:
  BackHandler() = default;
  explicit BackHandler(std::function<void()> action) : action_(std::move(action)) {}

  /// The newest active and enabled handler of the running engine, or nullptr.
  [[nodiscard]] static BackHandler* Current();

  /// Runs the action (nothing without one).
  void Invoke();

 private:
  std::function<void()> action_;
};

}  // namespace engine
