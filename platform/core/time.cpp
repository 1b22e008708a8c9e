/*
 * Answers static time queries by reading the current engine's Clock afresh on each call.
 */
#include "platform/core/time.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"

namespace engine {
namespace {
Clock& CurrentClock() { return Engine::Current().clock(); }
}  // namespace

// The clock stays in double and is narrowed only on return, so rounding to float never feeds back
// into it.
float Time::time() { return static_cast<float>(CurrentClock().time); }
float Time::unscaledTime() { return static_cast<float>(CurrentClock().unscaledTime); }
float Time::deltaTime() {
  const Clock& clock = CurrentClock();
  return clock.inFixedStep ? kFixedDeltaTime : clock.deltaTime;
}
float Time::unscaledDeltaTime() { return CurrentClock().unscaledDeltaTime; }
float Time::timeScale() { return CurrentClock().timeScale; }
// NaN also becomes 0, since std::max keeps its first argument when the comparison is false.
void Time::SetTimeScale(float scale) { CurrentClock().timeScale = std::max(0.0f, scale); }
std::uint64_t Time::frameCount() { return CurrentClock().frameCount; }
float Time::fixedTime() { return static_cast<float>(CurrentClock().fixedTime); }

}  // namespace engine
