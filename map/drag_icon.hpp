#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/pointer_events.hpp"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace Korvane::Gestures {

/// A screen icon with a button that the player can drag to another place.
/// It remembers the side of the screen it was dropped on ("DragIconPosX",
/// "DragIconPosY", plain floats) and shows there at the next start; during
/// this scene it stays where the finger left it. While it is dragged its
/// button is switched off, so the end of a drag is not a press; a tap
/// without a drag presses it as usual.
///
/// Put it on the icon's own object, next to its RectTransform, its image and
/// its button, so that the press and the drag both go to this object.
class DragIcon : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IDragHandler,
                 public engine::IPointerUpHandler,
                 public engine::IEndDragHandler {
 public:
  /// The UI layer's rectangle; pointer positions are taken in its local space.
  engine::Ref<engine::RectTransform> canvas;
  /// Markers of the two resting places; only their local x is used.
  engine::Ref<engine::RectTransform> left;
  engine::Ref<engine::RectTransform> right;
  /// The icon's button, off while dragging.
  engine::Ref<engine::Button> button;
  /// The icon's own rectangle, taken from its object at Start.
  engine::Ref<engine::RectTransform> imgRect;
  /// Icon position minus pointer position at the press (canvas units).
  engine::Vector2 offset{0.0f};
  /// How far the resting place lies from its marker, towards the middle.
  float offsetX = 100.0f;

  /// Stores the left resting place on a first start, then shows the icon at
  /// the stored place (x -450 and y 0 for values that are missing).
  void Start() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  /// The icon follows the finger, keeping the grabbed spot under it.
  void OnDrag(const engine::PointerEventData& eventData) override;
  /// Stores the resting place of the side the icon is on: x below 0 is left.
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;

 private:
  /// Stores `target` as the place for the next start; the icon stays put.
  void MoveTo(engine::Vector2 target);
  /// The pointer in `canvas`'s local space, or false when it cannot be projected.
  bool CanvasPoint(const engine::PointerEventData& eventData, engine::Vector2& point) const;
};

}  // namespace Korvane::Gestures
