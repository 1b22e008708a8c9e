#pragma once

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_transform.hpp"

/// The on-screen steering wheel: turned by dragging a pointer round its
/// centre, held at ±`maximumSteeringAngle`, and back to the middle at
/// `wheelReleasedSpeed` once let go. Angles in degrees, positive to the right.
class SteeringWheel : public engine::Component {
 public:
  /// Pointers closer than this to the centre (pixels) do not turn the wheel.
  static constexpr float kDeadRadius = 20.0f;

  /// The drawn wheel graphic.
  engine::Ref<engine::Graphic> UI_Element;
  engine::Ref<engine::RectTransform> rectT;
  /// The wheel's centre in screen pixels.
  engine::Vector2 centerPoint{0.0f};
  float maximumSteeringAngle = 200.0f;
  /// Degrees per second back to the centre.
  float wheelReleasedSpeed = 200.0f;
  float wheelAngle = 0.0f;
  float wheelPrevAngle = 0.0f;
  bool wheelBeingHeld = false;

  /// `wheelAngle` / `maximumSteeringAngle`: -1..1.
  [[nodiscard]] float GetClampedValue() const;
  [[nodiscard]] float GetAngle() const { return wheelAngle; }

  void PressEvent(const engine::PointerEventData& eventData);
  void DragEvent(const engine::PointerEventData& eventData);
  void ReleaseEvent(const engine::PointerEventData& eventData);

  void Start() override;
  void Update() override;

 private:
  /// Unsigned degrees between up and the pointer as seen from the centre.
  [[nodiscard]] float AngleOf(engine::Vector2 position) const;

  engine::Connection pressed_;
  engine::Connection dragged_;
  engine::Connection released_;
};
