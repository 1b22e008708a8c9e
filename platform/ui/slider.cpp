/*
 * Holds a value between two limits and moves it by code or pointer. Changes to the value go
 * through Set, which constrains, compares, stores and then notifies; a new limit or rounding mode
 * sends the current value through it again. A pointer position becomes a local point, then a
 * fraction of the width, then a value.
 */
#include "platform/ui/slider.hpp"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/core/debug_log.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rect_transform_utility.hpp"

namespace engine {

namespace {

bool RefusedLimit(const Slider& slider, float value) {
  if (!std::isnan(value)) return false;
  Debug::LogWarning(fmt::format("Slider \"{}\": NaN is not a limit", slider.name()));
  return true;
}

}  // namespace

void Slider::SetMinValue(float value) {
  if (RefusedLimit(*this, value)) return;
  minValue_ = value;
  Set(value_, true);
}

void Slider::SetMaxValue(float value) {
  if (RefusedLimit(*this, value)) return;
  maxValue_ = value;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

float Slider::Constrained(float value) const {
  // Limits may cross, and std::clamp needs its low bound first: a minimum of 10 with a maximum of
  // 2 clamps to 2..10.
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  value = std::clamp(value, low, high);
  // nearbyint rounds halves to even under the default rounding mode.
  return wholeNumbers_ ? std::nearbyint(value) : value;
}

void Slider::Set(float value, bool notify) {
  if (std::isnan(value)) {
    Debug::LogWarning(fmt::format("Slider \"{}\": NaN is not a value", name()));
    return;
  }
  const float constrained = Constrained(value);
  // Compared after constraining, so dragging on past an end of the slider raises no further
  // events.
  if (constrained == value_) return;
  value_ = constrained;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
  return minValue_ == maxValue_ ? 0.0f : InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float fraction) {
  // Limits 10 and 20 with fraction 0.25 give 12.5. Crossed limits run downwards: 10 and 2 give 8.
  SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(fraction));
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  SetFromPointer(eventData);
}

void Slider::OnDrag(const PointerEventData& eventData) { SetFromPointer(eventData); }

void Slider::SetFromPointer(const PointerEventData& eventData) {
  if (!IsInteractable()) return;
  RectTransform* rect = GetComponent<RectTransform>();
  Vector2 local;
  if (!rect || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                   *rect, eventData.position, eventData.pressEventCamera, local)) {
    return;
  }
  const Rect area = rect->rect();
  if (area.width == 0.0f) return;
  // Local x is measured from the pivot, so the left edge is subtracted first. With width 200 and a
  // centred pivot the edge is -100, and local x 50 gives 0.75.
  SetNormalizedValue((local.x - area.x) / area.width);
}

}  // namespace engine
