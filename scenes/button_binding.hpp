#pragma once

#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"

namespace busdrive::scenes {

/// Scene content: binds the Button on its object to an operation of the
/// game (next level, restart, closing a panel). Subscribes when first awake
/// and unsubscribes when destroyed, so a click never reaches a dead scene.
class ButtonBinding : public engine::Component {
 public:
  explicit ButtonBinding(std::function<void()> action) : action_(std::move(action)) {}

  void Awake() override;

 private:
  std::function<void()> action_;
  engine::Connection clicked_;
};

}  // namespace busdrive::scenes
