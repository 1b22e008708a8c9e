#pragma once

#include "platform/core/component.hpp"
#include "platform/ui/pointer_events.hpp"

namespace Korvane::UI {

/// Marks a UI rectangle (a visible map) as the place where its map's drags
/// must begin. The map panels hear every gesture of the screen and act on one
/// only while `Dragging()` is true, so a drag that begins elsewhere (on a
/// button, on the driving controls) and moves over the map does not move it.
///
/// Needs a raycast-target graphic on its object (an Image, or the RawImage
/// that shows the map camera) so the UI event system sends it the drag.
class GestureTarget : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  /// A drag that began on this rectangle is under way; false at creation.
  [[nodiscard]] bool Dragging() const { return dragging_; }

  void OnBeginDrag(const engine::PointerEventData& eventData) override;
  /// Nothing: being a drag handler is what makes the rectangle the drag's target.
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;
  /// A hidden rectangle gets no end drag, so hiding it ends the drag here.
  void OnDisable() override;

 private:
  bool dragging_ = false;
};

}  // namespace Korvane::UI
