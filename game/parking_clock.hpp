#pragma once

#include <optional>
#include <string>

namespace parking {

/// How a parking clock writes its time.
enum class ClockText {
  TwoDigits,  ///< "09:58", the level clock's form
  Plain,      ///< "9:58", "0:5": no leading zeros
};

/// What one frame of a clock came to.
struct ClockTick {
  /// The new text; none in a frame that starts a new minute.
  std::optional<std::string> text;
  /// Minutes and seconds are both at zero now: the level fails.
  bool ranOut = false;
};

/// One frame of a count-down clock on `minutes` and `seconds` (seconds within
/// the current minute): a used-up minute restarts at 59 seconds (the text is
/// left as it was that frame), a last one ends at 0:0; otherwise `frameSeconds`
/// come off and the text is rewritten, whole seconds rounded down, never
/// below 0.
ClockTick TickClock(float& minutes, float& seconds, float frameSeconds, ClockText form);

}  // namespace parking
