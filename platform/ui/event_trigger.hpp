#pragma once

#include <array>
#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/ui/pointer_events.hpp"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

/// Hands the pointer events of its object to listeners added at run time, for
/// components that react to another object's pointers (a steering wheel to
/// its wheel graphic). It handles every pointer event, so its object is also
/// the drag target of presses on it.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  using Handler = std::function<void(const PointerEventData&)>;

  /// Listens to one kind of event until the connection goes.
  Connection Subscribe(EventTriggerType type, Handler handler);

  void OnPointerDown(const PointerEventData& eventData) override {
    Raise(EventTriggerType::PointerDown, eventData);
  }
  void OnPointerUp(const PointerEventData& eventData) override {
    Raise(EventTriggerType::PointerUp, eventData);
  }
  void OnPointerClick(const PointerEventData& eventData) override {
    Raise(EventTriggerType::PointerClick, eventData);
  }
  void OnBeginDrag(const PointerEventData& eventData) override {
    Raise(EventTriggerType::BeginDrag, eventData);
  }
  void OnDrag(const PointerEventData& eventData) override {
    Raise(EventTriggerType::Drag, eventData);
  }
  void OnEndDrag(const PointerEventData& eventData) override {
    Raise(EventTriggerType::EndDrag, eventData);
  }

 private:
  void Raise(EventTriggerType type, const PointerEventData& eventData) {
    events_[static_cast<std::size_t>(type)].Invoke(eventData);
  }

  std::array<Event<const PointerEventData&>, 6> events_;
};

}  // namespace engine
