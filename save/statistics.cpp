/*
 * Copies stored progress counters into the text fields of a screen and shows the experience points
 * on a slider. Start does all the work in one pass: Counter turns a stored integer into text, and
 * Fill writes it or logs the missing field, so one unset text does not stop the others.
 */
#include "save/statistics.hpp"

#include <string>
#include <string_view>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/text/number_format.hpp"
#include "save/pref_keys.hpp"

namespace Korvane::Utils {
namespace {

void Fill(const engine::Ref<engine::Text>& field, std::string_view fieldName, std::string text) {
  if (!field) {
    engine::Debug::LogError("Statistics: the " + std::string(fieldName) + " field is not set");
    return;
  }
  field->SetText(std::move(text));
}

std::string Counter(std::string_view key) {
  return engine::NumberFormat::Int(engine::PlayerPrefs::GetInt(std::string(key)));
}

// 0 .. maximum; not std::clamp, which must not get a maximum below 0.
float ClampToMaximum(float value, float maximum) {
  if (value < 0.0f) return 0.0f;
  if (value > maximum) return maximum;
  return value;
}

}  // namespace

void Statistics::Start() {
  Fill(TotalPassed, "TotalPassed", Counter(PrefKeys::TotalPassed));
  Fill(TotalFailed, "TotalFailed", Counter(PrefKeys::TotalFailed));
  Fill(PassedLevels, "PassedLevels", Counter(PrefKeys::PassedLevels));
  Fill(TotalCollisions, "TotalCollisions", Counter(PrefKeys::TotalCollisions));
  Fill(TotalScores, "TotalScores", Counter(PrefKeys::Coins) + " $");
  // Without the slider there is no clamped figure to show, so levelXpTXT is left untouched as
  // well.
  if (!levelXP) {
    engine::Debug::LogError("Statistics: the levelXP field is not set");
    return;
  }
  levelXP->SetValue(
      static_cast<float>(engine::PlayerPrefs::GetInt(std::string(PrefKeys::LevelXP))));
  // Clamps what the slider now holds: with a maximum of 100, a stored 130 shows as 100 on the
  // slider and in the text below.
  levelXP->SetValue(ClampToMaximum(levelXP->value(), levelXP->maxValue()));
  Fill(levelXpTXT, "levelXpTXT", engine::NumberFormat::General(levelXP->value()));
}

}  // namespace Korvane::Utils
