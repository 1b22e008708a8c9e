#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace Korvane::Game {
class Waypoint;
}

namespace busdrive::scenes {

/// Writes the player vehicle's speed, whole km/h, into `speedText` every
/// frame ("0" with no vehicle).
class Speedometer : public engine::Component {
 public:
  engine::Ref<engine::Text> speedText;

  void Update() override;
};

/// Points `arrow` (a picture pointing up, on the HUD, anchored at its middle)
/// at the next route point of the running level that is not yet passed: over
/// the point, pointing down, while the main camera sees it on the screen;
/// otherwise at the screen's edge in its direction. Hidden while no level
/// runs or every point is passed.
class RouteArrow : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> arrow;

  /// The first checkpoint of the selected level's route not yet passed, or nullptr.
  [[nodiscard]] static Korvane::Game::Waypoint* NextPoint();

  void LateUpdate() override;
};

/// Writes what a result screen reports into `summaryText` each time its
/// object is enabled: for a finished level the coins it paid and the time
/// that was left, for a failed one the time left.
class ResultSummary : public engine::Component {
 public:
  engine::Ref<engine::Text> summaryText;

  void OnEnable() override;
};

}  // namespace busdrive::scenes
