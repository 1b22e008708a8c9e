#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace Korvane::Scenery {

/// Switches the scene's costly scenery effects with the graphics quality:
/// each effect is enabled while the quality level is at least its own
/// minimum and `effectsOn` holds, and disabled (costing nothing) otherwise.
/// It looks at the level every frame, so a change in the settings shows at
/// once.
class SceneryQuality : public engine::Component {
 public:
  /// Adds an effect component, enabled from quality level `minimumLevel` up.
  void Gate(engine::Component& effect, int minimumLevel);
  /// All gated effects off (false) or following the quality level (true).
  void SetEffectsOn(bool on);
  [[nodiscard]] bool effectsOn() const { return effectsOn_; }

  void Start() override;
  void Update() override;

 private:
  struct Entry {
    engine::Ref<engine::Component> effect;
    int minimumLevel;
  };
  void Apply(int level);

  std::vector<Entry> entries_;
  bool effectsOn_ = true;
  int applied_ = -1;
};

}  // namespace Korvane::Scenery
