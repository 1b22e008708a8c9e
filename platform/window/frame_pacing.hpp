#pragma once

namespace engine {

/// Frames a second assumed when the display does not tell its refresh rate.
inline constexpr int kDefaultRefreshRate = 60;

/// How long a loop sleeps after a frame that took `frameSeconds` (drawing
/// and presenting), so that it runs no faster than `refreshRate` frames a
/// second (kDefaultRefreshRate for 0 or less): the rest of the refresh
/// period, or 0 for a frame that already took that long. A swap that waits
/// for the display leaves nothing to sleep; one that returns at once (an
/// offscreen driver, a driver ignoring the swap interval) would otherwise
/// let the loop spin.
[[nodiscard]] double SleepAfterFrame(double frameSeconds, int refreshRate);

/// Sleeps SleepAfterFrame(frameSeconds, refreshRate) seconds.
void PaceFrame(double frameSeconds, int refreshRate);

}  // namespace engine
