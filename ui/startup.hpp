#pragma once

#include "platform/core/component.hpp"

namespace Korvane::UI {

/// The clear-save switch of a scene: when set, the scene starts on an empty
/// preference store (every key deleted and the store flushed at creation).
class Startup : public engine::Component {
 public:
  bool clearPlayerPrefs = false;

  void Awake() override;
};

}  // namespace Korvane::UI
