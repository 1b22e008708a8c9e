/*
 * Creates the waits that routines co_await and deals with unstarted frames and escaped exceptions.
 * Each factory only fills in a record. WaitAwaiter stores it in the promise, where the scheduler
 * reads it to decide when to resume.
 */
#include "platform/core/routine.hpp"

#include <string>

#include "platform/core/debug_log.hpp"
#include "platform/core/time.hpp"

namespace engine {

Routine::~Routine() {
  // A routine that was never started still owns its frame.
  if (handle_) handle_.destroy();
}

namespace detail {

void RoutinePromise::unhandled_exception() {
  // An escaped error ends this routine only; the game keeps running.
  try {
    // Rethrows the exception in flight to learn its type. Returning normally afterwards takes the
    // coroutine to its final suspend point, so the scheduler sees it as done.
    throw;
  } catch (const std::exception& error) {
    Debug::LogError(std::string("Routine ended by an error: ") + error.what());
  } catch (...) {
    Debug::LogError("Routine ended by an unknown error");
  }
}

}  // namespace detail

detail::WaitAwaiter WaitForSeconds(float seconds) {
  // The deadline is absolute and fixed at the call: 1.5 seconds asked for at time 2.0 gives 3.5.
  return {{detail::WaitKind::Seconds, static_cast<double>(Time::time()) + seconds, {}, {}}};
}

detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {{detail::WaitKind::RealtimeSeconds,
           static_cast<double>(Time::unscaledTime()) + seconds,
           {},
           {}}};
}

detail::WaitAwaiter NextFrame() { return {{detail::WaitKind::NextFrame, 0.0, {}, {}}}; }

detail::WaitAwaiter WaitForEndOfFrame() { return {{detail::WaitKind::EndOfFrame, 0.0, {}, {}}}; }

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{detail::WaitKind::Condition, 0.0, std::move(condition), {}}};
}

detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> operation) {
  return {{detail::WaitKind::Operation, 0.0, {}, std::move(operation)}};
}

}  // namespace engine
