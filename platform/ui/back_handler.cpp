#include "platform/ui/back_handler.hpp"

#include "platform/core/engine.hpp"

namespace engine {

BackHandler* BackHandler::Current() {
  const std::vector<BackHandler*> handlers = FindObjectsOfType<BackHandler>();
  return handlers.empty() ? nullptr : handlers.back();
}

void BackHandler::Invoke() {
  // A copy: the action may destroy this handler (a scene load at once).
  const std::function<void()> action = action_;
  if (action) action();
}

}  // namespace engine
