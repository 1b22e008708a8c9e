#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/slider.hpp"

namespace Korvane::Utils {

/// The statistics screen: when it starts, fills its fields once from the
/// plain progress counters of the preference store. It never writes and does
/// not refresh while open. A field left unset in the scene is skipped with an
/// error in the log.
class Statistics : public engine::Component {
 public:
  /// Levels won ("TotalPassed").
  engine::Ref<engine::Text> TotalPassed;
  /// Levels failed ("TotalFailed").
  engine::Ref<engine::Text> TotalFailed;
  /// New levels unlocked ("PassedLevels").
  engine::Ref<engine::Text> PassedLevels;
  /// Collisions counted ("TotalCollisions").
  engine::Ref<engine::Text> TotalCollisions;
  /// The plain garage coin figure ("Coins") followed by " $".
  engine::Ref<engine::Text> TotalScores;
  /// Experience points ("LevelXP"), clamped to 0 .. the slider's maximum.
  engine::Ref<engine::Slider> levelXP;
  /// The slider's resulting value in the general float form.
  engine::Ref<engine::Text> levelXpTXT;

  void Start() override;
};

}  // namespace Korvane::Utils
