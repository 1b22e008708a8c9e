/*
 * Turns touches or the left mouse button into calls on UI components. Each frame first brings the
 * layout up to date, then takes the pointers through press, move and release, with pointers_
 * holding the event data in between. A raycast finds the topmost graphic, a walk up its parents
 * finds the object with a fitting handler, and that object's handlers are called. Handlers can
 * destroy objects, so press, drag and selection targets are kept as Ref.
 */
#include "platform/ui/event_system.hpp"

#include <vector>

#include "platform/app/screen.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rect_transform_utility.hpp"

namespace engine {
namespace {

// Shares the keys of pointers_ with the finger ids, so no touch may use this value.
constexpr int kMousePointerId = -1;

template <class Handler>
bool HasHandler(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (!component->destroyed() && component->isActiveAndEnabled() &&
        dynamic_cast<Handler*>(component.get())) {
      return true;
    }
  }
  return false;
}

/// The object or its nearest parent with an active and enabled Handler.
template <class Handler>
GameObject* FindHandler(GameObject* from) {
  // A null start skips the loop, so callers can pass on a raycast that hit nothing.
  for (GameObject* object = from; object;) {
    if (HasHandler<Handler>(*object)) return object;
    const Transform* parent = object->transform().parent();
    object = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

/// Calls every active and enabled Handler of the object. Handlers may destroy
/// or switch off what they touch, so each is looked at again before its call.
template <class Handler, class Call>
void Deliver(GameObject* object, Call call) {
  if (!object) return;
  // Collected before the first call, since a handler that adds or removes components would upset a
  // loop over the object's own list. Disabled handlers are taken too, so one that an earlier
  // handler enables is still called.
  std::vector<Ref<Component>> handlers;
  for (const auto& component : object->components()) {
    if (dynamic_cast<Handler*>(component.get())) handlers.emplace_back(component.get());
  }
  for (const Ref<Component>& handler : handlers) {
    Component* component = handler.get();
    if (component && component->isActiveAndEnabled()) call(*dynamic_cast<Handler*>(component));
  }
}

}  // namespace

UIEventSystem::UIEventSystem() : input_(Engine::Current().System<InputState>()) {
  Engine::Current().System<ScreenState>();
}

UIEventSystem* UIEventSystem::Current() { return Engine::Current().FindSystem<UIEventSystem>(); }

void UIEventSystem::SetSelectedGameObject(GameObject* object) {
  if (selecting_) {
    Debug::LogError("UIEventSystem: the selection cannot change while it is changing");
    return;
  }
  if (selected_.get() == object) return;
  selecting_ = true;
  Deliver<IDeselectHandler>(selected_.get(),
                            [](IDeselectHandler& handler) { handler.OnDeselect(); });
  // Set between the two deliveries: OnDeselect handlers still see the old selection, OnSelect
  // handlers the new one. InputField relies on this, as its OnSelect asks for a selection unless
  // it is already the current one.
  selected_ = object;
  Deliver<ISelectHandler>(object, [](ISelectHandler& handler) { handler.OnSelect(); });
  selecting_ = false;
}

GameObject* UIEventSystem::RaycastTopmost(Vector2 screenPoint) const {
  const std::vector<Graphic*> drawn = GraphicsInDrawingOrder();
  // Walked backwards, since what is drawn last lies on top.
  for (auto graphic = drawn.rbegin(); graphic != drawn.rend(); ++graphic) {
    if (!(*graphic)->raycastTarget()) continue;
    RectTransform* rect = (*graphic)->rectTransform();
    if (rect && RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint)) {
      return &(*graphic)->gameObject();
    }
  }
  return nullptr;
}

void UIEventSystem::BeginFrame() {
  Engine::Current().System<detail::RectTransformSet>().LayOutChanged(RootCanvases());
  if (input_.touchCount() == 0) {
    ProcessMouse();
    return;
  }
  for (const Touch& touch : input_.touches()) {
    const auto pointer = pointers_.find(touch.fingerId);
    switch (touch.phase) {
      case TouchPhase::Began:
        Press(touch.fingerId, touch.position);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (pointer != pointers_.end()) Move(pointer->second, touch.position);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        Release(touch.fingerId, touch.position, touch.phase == TouchPhase::Ended);
        break;
    }
  }
}

void UIEventSystem::ProcessMouse() {
  const Vector2 position = input_.mousePosition();
  // Down and up can fall in the same frame: the press then comes first, no move is sent, and the
  // release below ends it at once.
  if (input_.GetMouseButtonDown(0)) {
    Press(kMousePointerId, position);
  } else if (auto pointer = pointers_.find(kMousePointerId); pointer != pointers_.end()) {
    Move(pointer->second, position);
  }
  if (input_.GetMouseButtonUp(0)) Release(kMousePointerId, position, true);
}

void UIEventSystem::Press(int pointerId, Vector2 position) {
  // A pointer that goes down again without a release (a lost event) ends first.
  if (pointers_.contains(pointerId)) Release(pointerId, position, false);
  Pointer& pointer = pointers_[pointerId];
  PointerEventData& data = pointer.data;
  data.pointerId = pointerId;
  data.position = position;
  data.pressPosition = position;

  GameObject* hit = RaycastTopmost(position);
  // Compares handler objects rather than the hit itself, so a press on a child of the selected
  // object keeps the selection. This only clears; a new selection is left to handlers, as in
  // InputField::OnPointerDown.
  if (FindHandler<ISelectHandler>(hit) != currentSelectedGameObject()) {
    SetSelectedGameObject(nullptr);
  }
  GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
  // With no down handler, the click handler's object is remembered instead, so that Release can
  // click it.
  if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit);
  data.pointerPress = pressed;
  data.pointerDrag = FindHandler<IDragHandler>(hit);
  Deliver<IPointerDownHandler>(
      pressed, [&data](IPointerDownHandler& handler) { handler.OnPointerDown(data); });
}

void UIEventSystem::Move(Pointer& pointer, Vector2 position) {
  PointerEventData& data = pointer.data;
  data.delta = position - data.position;
  data.position = position;
  GameObject* dragTarget = data.pointerDrag.get();
  if (!dragTarget) return;
  // Measured from the press point, not from the last move: with a threshold of 10 and a press at
  // (100, 100), a move to (103, 104) is 5 away and starts nothing; the next to (106, 108) is 10
  // away and starts the drag with a delta of (3, 4).
  if (!data.dragging && glm::distance(data.pressPosition, position) >= dragThreshold_) {
    data.dragging = true;
    Deliver<IBeginDragHandler>(dragTarget,
                               [&data](IBeginDragHandler& handler) { handler.OnBeginDrag(data); });
    // When both targets are one object, it keeps its press and may still get a click after the
    // drag.
    if (GameObject* pressed = data.pointerPress.get(); pressed != data.pointerDrag.get()) {
      Deliver<IPointerUpHandler>(
          pressed, [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
      pointer.eligibleForClick = false;
      data.pointerPress = nullptr;
    }
  }
  if (data.dragging && data.delta != Vector2{0.0f}) {
    Deliver<IDragHandler>(data.pointerDrag.get(),
                          [&data](IDragHandler& handler) { handler.OnDrag(data); });
  }
}

void UIEventSystem::Release(int pointerId, Vector2 position, bool click) {
  const auto found = pointers_.find(pointerId);
  if (found == pointers_.end()) return;
  // Taken out of the map before any handler runs, so the pointer no longer counts as down and its
  // data stays valid throughout.
  Pointer pointer = std::move(found->second);
  pointers_.erase(found);
  PointerEventData& data = pointer.data;
  data.delta = position - data.position;
  data.position = position;

  GameObject* pressed = data.pointerPress.get();
  Deliver<IPointerUpHandler>(pressed,
                             [&data](IPointerUpHandler& handler) { handler.OnPointerUp(data); });
  // The up handlers may have destroyed the press target.
  pressed = data.pointerPress.get();
  // The raycast is repeated at the release point and must lead to the same object, though not to
  // the same graphic. A press target without a click handler gets no click, and neither does a
  // parent that has one.
  if (click && pointer.eligibleForClick && pressed &&
      FindHandler<IPointerClickHandler>(RaycastTopmost(position)) == pressed) {
    Deliver<IPointerClickHandler>(
        pressed, [&data](IPointerClickHandler& handler) { handler.OnPointerClick(data); });
  }
  // Runs for canceled touches as well, so a drag that began is also ended.
  if (data.dragging) {
    Deliver<IEndDragHandler>(data.pointerDrag.get(),
                             [&data](IEndDragHandler& handler) { handler.OnEndDrag(data); });
  }
}

}  // namespace engine
