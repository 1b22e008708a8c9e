#pragma once

#include "platform/core/game_object.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Camera;

/// What a pointer event tells its handler. Screen pixels, origin at the lower
/// left. Valid during the call only.
struct PointerEventData {
  /// -1 for the left mouse button, else the finger id of the touch.
  int pointerId = -1;
  Vector2 position{0.0f};
  /// Movement since the previous event of this pointer's frame.
  Vector2 delta{0.0f};
  /// Where the pointer went down.
  Vector2 pressPosition{0.0f};
  /// The object that received the press, while it still counts for a click.
  Ref<GameObject> pointerPress;
  /// The object that receives the drag events, if any.
  Ref<GameObject> pointerDrag;
  /// True from the begin drag until the end drag.
  bool dragging = false;
  /// Camera of the canvas the pointer pressed and is over; canvases here are
  /// screen space, for which these are null.
  const Camera* pressEventCamera = nullptr;
  const Camera* enterEventCamera = nullptr;
};

// Handlers: a component implements the interfaces of the events it wants. An
// event goes to the topmost hit object or its nearest parent that has an active
// and enabled handler for it, and there to every such handler, in component order.

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

/// The object became the selected one (keyboard focus).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace engine
