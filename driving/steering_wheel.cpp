/*
 * Turns pointer movement round a wheel graphic into a steering angle. Start hooks the graphic's
 * press, drag and release events and measures its centre; the drag handler then adds up angle
 * changes between events. Update draws the angle and, while nobody holds the wheel, runs it back
 * to zero. Readers poll the angle or its share of the maximum.
 */
#include "driving/steering_wheel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/event_trigger.hpp"

// An angle of 100 with a maximum of 200 gives 0.5; the maximum must not be zero.
float SteeringWheel::GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }

// Directly right and directly left both give 90, so DragEvent has to work out the side itself.
float SteeringWheel::AngleOf(engine::Vector2 position) const {
  const engine::Vector2 toPointer = position - centerPoint;
  return engine::Angle({0.0f, 1.0f, 0.0f}, {toPointer.x, toPointer.y, 0.0f});
}

void SteeringWheel::Start() {
  if (!UI_Element) return;
  rectT = UI_Element->rectTransform();
  engine::GameObject& graphic = UI_Element->gameObject();
  auto* trigger = graphic.GetComponent<engine::EventTrigger>();
  if (!trigger) trigger = &graphic.AddComponent<engine::EventTrigger>();
  // The handlers capture this component, so the connections are kept as members beside the state
  // they change.
  pressed_ = trigger->Subscribe(engine::EventTriggerType::PointerDown,
                                [this](const engine::PointerEventData& data) { PressEvent(data); });
  dragged_ = trigger->Subscribe(engine::EventTriggerType::Drag,
                                [this](const engine::PointerEventData& data) { DragEvent(data); });
  released_ =
      trigger->Subscribe(engine::EventTriggerType::PointerUp,
                         [this](const engine::PointerEventData& data) { ReleaseEvent(data); });
  if (!rectT) return;
  rectT->RefreshChain();
  // The limits start inverted so that the first corner replaces them all.
  float left = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  float bottom = left;
  float top = right;
  for (const engine::Vector3& corner : rectT->GetWorldCorners()) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    bottom = std::min(bottom, corner.y);
    top = std::max(top, corner.y);
  }
  // The middle of the bounding box does not depend on the pivot. It is measured only here, so a
  // graphic moved later keeps the old centre.
  centerPoint = {left + (right - left) * 0.5f, top - (top - bottom) * 0.5f};
}

void SteeringWheel::PressEvent(const engine::PointerEventData& eventData) {
  wheelBeingHeld = true;
  // Taking the reference angle here keeps the wheel from jumping to the pointer when it is
  // grabbed.
  wheelPrevAngle = AngleOf(eventData.position);
}

void SteeringWheel::DragEvent(const engine::PointerEventData& eventData) {
  const float angle = AngleOf(eventData.position);
  if (glm::length(eventData.position - centerPoint) > kDeadRadius) {
    // Clockwise movement raises the unsigned angle on the right and lowers it on the left, hence
    // the opposite signs: 30 to 50 on the right and 50 to 30 on the left both add 20.
    if (eventData.position.x > centerPoint.x) {
      wheelAngle += angle - wheelPrevAngle;
    } else {
      wheelAngle -= angle - wheelPrevAngle;
    }
  }
  wheelAngle = std::clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  // Updated inside the dead radius too, so leaving it does not add the whole angle passed there.
  wheelPrevAngle = angle;
}

void SteeringWheel::ReleaseEvent(const engine::PointerEventData& eventData) {
  // Counts the last movement before letting go.
  DragEvent(eventData);
  wheelBeingHeld = false;
}

void SteeringWheel::Update() {
  if (!wheelBeingHeld && std::abs(wheelAngle) > 1e-6f) {
    const float step = wheelReleasedSpeed * engine::Time::deltaTime();
    // At 200 degrees per second and 0.02 s the step is 4, so 10 goes to 6, 2 and then exactly 0
    // without swinging past.
    if (std::abs(wheelAngle) > step) {
      wheelAngle -= std::copysign(step, wheelAngle);
    } else {
      wheelAngle = 0.0f;
    }
  }
  if (UI_Element) UI_Element->transform().SetLocalEulerAngles({0.0f, 0.0f, -wheelAngle});
}
