#pragma once

#include <map>

#include "platform/core/engine.hpp"
#include "platform/core/handle.hpp"
#include "platform/ui/pointer_events.hpp"

namespace engine {

class InputState;

/// Turns the pointers of the input (touches when a finger is down, else the
/// left mouse button) into pointer events on the UI, at the start of every
/// frame, after the input has taken in what was fed. Before the events it
/// re-derives the layout of what changed (see RectTransform).
///
/// A pointer hits the topmost raycast target under it (see Canvas for the
/// drawing order); the hit object, or its nearest parent with a handler,
/// receives the events. Per pointer:
/// - press: the current selection is dropped unless the hit selects the same
///   object; OnPointerDown; the object it went to (or the click handler) is
///   the press target, the nearest drag handler the drag target;
/// - move: once the pointer is `pixelDragThreshold` pixels from where it went
///   down, OnBeginDrag; if the press target is not the drag target, it gets
///   OnPointerUp now and no click. Then OnDrag on every move while dragging
///   (the begin drag's move included);
/// - release: OnPointerUp to the press target; OnPointerClick to it when the
///   pointer is released over it (the same click handler) and it still counts;
///   then OnEndDrag when dragging. A canceled touch does not click.
/// Created by the host: `Engine::System<UIEventSystem>()`.
class UIEventSystem : public EngineSystem {
 public:
  static constexpr float kDefaultDragThreshold = 10.0f;

  /// Makes sure the input and the screen exist first, so the input's frame
  /// starts before this one reads it.
  UIEventSystem();

  /// The running engine's event system, or nullptr when the host made none.
  [[nodiscard]] static UIEventSystem* Current();

  /// Pixels a pointer moves before a drag begins.
  [[nodiscard]] float pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(float pixels) { dragThreshold_ = pixels < 0.0f ? 0.0f : pixels; }

  /// The selected object (an input field being edited...), or nullptr.
  [[nodiscard]] GameObject* currentSelectedGameObject() const { return selected_.get(); }
  /// Sends OnDeselect to the old selection's handlers, then OnSelect to the
  /// new one's. A change asked for from inside those handlers is refused (logged).
  void SetSelectedGameObject(GameObject* object);

  /// The object of the topmost raycast target under the screen point, or nullptr.
  [[nodiscard]] GameObject* RaycastTopmost(Vector2 screenPoint) const;

  void BeginFrame() override;

 private:
  struct Pointer {
    PointerEventData data;
    bool eligibleForClick = true;
  };

  void Press(int pointerId, Vector2 position);
  void Move(Pointer& pointer, Vector2 position);
  void Release(int pointerId, Vector2 position, bool click);
  void ProcessMouse();

  InputState& input_;
  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
  float dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace engine
