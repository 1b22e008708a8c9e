#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace engine {
class Canvas;
}

namespace Korvane::UI {

/// A panel that, while enabled, raises its UI layer and sets the game's time
/// scale (by default: drawn at order 3 with game time stopped); disabling or
/// destroying it restores the layer's earlier order and sets `disableTimeScale`.
class SortOrderCanvas : public engine::Component {
 public:
  /// The layer whose drawing order changes.
  engine::Ref<engine::Canvas> canvas;
  /// Drawing order while enabled.
  int sortingOrder = 3;
  /// Game time scale while enabled, and after disabling.
  float enableTimeScale = 0.0f;
  float disableTimeScale = 1.0f;
  /// The order to restore, taken when the component is created.
  int previousSortingOrder = 0;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Restore();
};

}  // namespace Korvane::UI
