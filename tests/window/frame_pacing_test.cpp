/*
 * Checks the sleep that fills a frame up to one refresh period: the period less the time already
 * spent, and zero once the frame has used it up.
 */
#include "platform/window/frame_pacing.hpp"

#include <gtest/gtest.h>

namespace {

TEST(SleepAfterFrame, SleepsTheRestOfTheRefreshPeriod) {
  const struct {
    const char* name;
    double frameSeconds;
    int refreshRate;
    // In seconds: at 60 Hz a frame of 0.001 leaves 1/60 - 0.001, about 0.0157.
    double sleep;
  } cases[] = {
      {"a swap that returned at once", 0.001, 60, 1.0 / 60 - 0.001},
      {"nothing drawn at all", 0.0, 60, 1.0 / 60},
      {"a faster display", 0.001, 144, 1.0 / 144 - 0.001},
      {"a swap that waited for the display", 1.0 / 60, 60, 0.0},
      {"a frame longer than the period", 0.05, 60, 0.0},
      {"an unknown refresh rate counts as 60 Hz", 0.004, 0, 1.0 / 60 - 0.004},
      {"a nonsense refresh rate counts as 60 Hz", 0.004, -75, 1.0 / 60 - 0.004},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_NEAR(engine::SleepAfterFrame(test.frameSeconds, test.refreshRate), test.sleep, 1e-12);
  }
}

}  // namespace
