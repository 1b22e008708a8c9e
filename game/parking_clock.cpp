/*
 * Counts a minutes-and-seconds pair down by one frame and reports the text and the end to the
 * caller, which owns both values.
 */
#include "game/parking_clock.hpp"

#include <cmath>

#include "game/parking_records.hpp"
#include "platform/text/number_format.hpp"

namespace parking {

ClockTick TickClock(float& minutes, float& seconds, float frameSeconds, ClockText form) {
  ClockTick tick;
  if (seconds <= 0.0f) {
    // The text jumps from 00 straight to 58: a minute restarts at 59.
    seconds = 59.0f;
    if (minutes >= 1.0f) {
      minutes -= 1.0f;
    } else {
      minutes = 0.0f;
      seconds = 0.0f;
    }
  } else {
    // Seconds may drop below 0 here: 0.01 less a 0.02 frame gives -0.01, shown as 0, and the next
    // call takes off a minute if one is left.
    seconds -= frameSeconds;
    const float whole = seconds > 0.0f ? std::floor(seconds) : 0.0f;
    tick.text = form == ClockText::TwoDigits ? TwoDigitClock(minutes, whole)
                                             : engine::NumberFormat::General(minutes) + ":" +
                                                   engine::NumberFormat::General(whole);
  }
  tick.ranOut = minutes <= 0.0f && seconds <= 0.0f;
  return tick;
}

}  // namespace parking
