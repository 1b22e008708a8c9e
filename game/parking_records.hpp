#pragma once

#include <string>

/// The records of the truck parking levels in the preference store (plain
/// keys; N is the level index) and the texts that show them.
namespace parking {

/// Adds `amount` to the int stored under `key` (0 when absent).
void AddToCount(const std::string& key, int amount = 1);

/// Keeps the finish with the most time left of level `level`: the seconds
/// when the stored minutes equal `minutes` and the stored seconds are fewer,
/// then both when the stored minutes are fewer (compared as floats).
void StoreBestTime(int level, float minutes, float seconds);

/// "MM:SS": `minutes` in its shortest decimal form and `seconds` rounded down
/// to a whole number, each with "0" in front below 10 (9, 5.7 -> "09:05").
[[nodiscard]] std::string TwoDigitClock(float minutes, float seconds);

/// "Best Time : " and the stored best time of level `level` as TwoDigitClock.
[[nodiscard]] std::string BestTimeLine(int level);
/// "CurrentTime : " and this run's time left as TwoDigitClock.
[[nodiscard]] std::string CurrentTimeLine(float minutes, float seconds);

}  // namespace parking
