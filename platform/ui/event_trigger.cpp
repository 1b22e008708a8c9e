/*
 * Files each listener under its event type, whose enumerator indexes events_.
 */
#include "platform/ui/event_trigger.hpp"

namespace engine {

Connection EventTrigger::Subscribe(EventTriggerType type, Handler handler) {
  return events_[static_cast<std::size_t>(type)].Subscribe(std::move(handler));
}

}  // namespace engine
