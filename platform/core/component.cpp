/*
 * Forwards name, tag and transform to the owning object, and hands enabling and coroutines to the
 * engine. It also keeps one count, shared by all engines in the process, of the components marked
 * as OnWillRenderObject receivers.
 */
#include "platform/core/component.hpp"

#include "platform/core/debug_log.hpp"
#include "platform/core/engine.hpp"

namespace engine {

namespace {
std::size_t willRenderReceivers = 0;
}  // namespace

Component::~Component() {
  if (willRenderReceiver_) --willRenderReceivers;
}

std::size_t Component::willRenderReceiverCount() { return willRenderReceivers; }

// The flag makes repeated calls count once and tells the destructor whether there is anything to
// subtract, so the unsigned count can't wrap below zero.
void Component::CountAsWillRenderReceiver() {
  if (willRenderReceiver_) return;
  willRenderReceiver_ = true;
  ++willRenderReceivers;
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again does not trigger a refresh.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().RefreshLive(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // The caller gets an empty handle back.
  if (!live_) {
    Debug::LogError("Coroutine couldn't be started because the game object '" + owner_->name() +
                    "' is inactive!");
    return {};
  }
  Engine& owner = engine();
  return owner.routines().Start(*this, std::move(routine), owner.clock().frameCount);
}

void Component::StopCoroutine(RoutineHandle handle) { engine().routines().Stop(*this, handle); }

void Component::StopAllCoroutines() { engine().routines().StopAll(*this); }

}  // namespace engine
