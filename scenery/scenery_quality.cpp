/*
 * Enables or disables registered effects by comparing their minimum level with the quality level.
 * Gate decides for a new effect, Apply for the whole list; `applied_` remembers the level last
 * used, so Update reapplies only on a change.
 */
#include "scenery/scenery_quality.hpp"

#include "platform/app/quality_settings.hpp"

namespace Korvane::Scenery {

void SceneryQuality::Gate(engine::Component& effect, int minimumLevel) {
  entries_.push_back({effect, minimumLevel});
  // At once, so an effect the level leaves off never runs a frame.
  const int level = applied_ >= 0 ? applied_ : engine::QualitySettings::GetQualityLevel();
  effect.SetEnabled(effectsOn_ && level >= minimumLevel);
}

void SceneryQuality::SetEffectsOn(bool on) {
  effectsOn_ = on;
  // Before Start `applied_` is -1; Start will apply the new switch.
  if (applied_ >= 0) Apply(applied_);
}

void SceneryQuality::Start() { Apply(engine::QualitySettings::GetQualityLevel()); }

void SceneryQuality::Update() {
  const int level = engine::QualitySettings::GetQualityLevel();
  if (level != applied_) Apply(level);
}

void SceneryQuality::Apply(int level) {
  applied_ = level;
  for (const Entry& entry : entries_) {
    // An effect that is gone yields null and is skipped.
    if (engine::Component* effect = entry.effect.get()) {
      effect->SetEnabled(effectsOn_ && level >= entry.minimumLevel);
    }
  }
}

}  // namespace Korvane::Scenery
