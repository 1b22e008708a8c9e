/*
 * Turns the time a frame took into a sleep for the rest of the refresh period.
 */
#include "platform/window/frame_pacing.hpp"

#include <chrono>
#include <thread>

namespace engine {

double SleepAfterFrame(double frameSeconds, int refreshRate) {
  const double period = 1.0 / (refreshRate > 0 ? refreshRate : kDefaultRefreshRate);
  // At 60 frames a second, a 10 ms frame leaves about 6.7 ms.
  return frameSeconds < period ? period - frameSeconds : 0.0;
}

void PaceFrame(double frameSeconds, int refreshRate) {
  const double seconds = SleepAfterFrame(frameSeconds, refreshRate);
  if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace engine
