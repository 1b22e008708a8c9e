/*
 * Keeps running counts and best times in the preference store and turns times into clock text. A
 * level's best time is split over two keys, minutes and seconds, which StoreBestTime writes and
 * BestTimeLine reads back.
 */
#include "game/parking_records.hpp"

#include <cmath>

#include "platform/prefs/preference_store.hpp"
#include "platform/text/number_format.hpp"
#include "save/pref_keys.hpp"
#include "save/saturating_add.hpp"

namespace parking {
namespace {

using engine::PlayerPrefs;
namespace PrefKeys = Korvane::Utils::PrefKeys;

std::string TwoDigits(float value, const std::string& digits) {
  return value < 10.0f ? "0" + digits : digits;
}

}  // namespace

void AddToCount(const std::string& key, int amount) {
  // The sum saturates, so a count at the int limit stays there instead of wrapping round.
  PlayerPrefs::SetInt(key, Korvane::Utils::SaturatingAdd(PlayerPrefs::GetInt(key), amount));
}

void StoreBestTime(int level, float minutes, float seconds) {
  const std::string minutesKey = PrefKeys::TruckMinutes(level);
  const std::string secondsKey = PrefKeys::TruckSeconds(level);
  if (PlayerPrefs::GetFloat(minutesKey) == minutes && PlayerPrefs::GetFloat(secondsKey) < seconds) {
    PlayerPrefs::SetFloat(secondsKey, seconds);
  }
  // With 1:20 stored, a finish at 1:35 writes the seconds alone above; 2:05 writes both here,
  // although 5 is fewer than 20; 0:50 writes nothing.
  if (PlayerPrefs::GetFloat(minutesKey) < minutes) {
    PlayerPrefs::SetFloat(minutesKey, minutes);
    PlayerPrefs::SetFloat(secondsKey, seconds);
  }
}

std::string TwoDigitClock(float minutes, float seconds) {
  // Rounding down comes before the width test, so 9.97 becomes "09" and not "010".
  const float whole = std::floor(seconds);
  return TwoDigits(minutes, engine::NumberFormat::General(minutes)) + ":" +
         TwoDigits(whole, engine::NumberFormat::General(whole));
}

std::string BestTimeLine(int level) {
  return "Best Time : " + TwoDigitClock(PlayerPrefs::GetFloat(PrefKeys::TruckMinutes(level)),
                                        PlayerPrefs::GetFloat(PrefKeys::TruckSeconds(level)));
}

std::string CurrentTimeLine(float minutes, float seconds) {
  return "CurrentTime : " + TwoDigitClock(minutes, seconds);
}

}  // namespace parking
