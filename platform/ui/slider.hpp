#pragma once

#include "platform/ui/selectable.hpp"

namespace engine {

/// A value between two limits, set by code or by pressing and dragging along
/// the slider's rectangle from left (minValue) to right (maxValue).
class Slider : public Selectable, public IDragHandler {
 public:
  [[nodiscard]] float minValue() const { return minValue_; }
  [[nodiscard]] float maxValue() const { return maxValue_; }
  /// Changing a limit clamps the value again (notifying when it moves); NaN
  /// limits are refused (logged).
  void SetMinValue(float value);
  void SetMaxValue(float value);
  /// Values are rounded to whole numbers (halves to even).
  [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);

  /// Always between the limits (the lower of the two first, should they cross).
  [[nodiscard]] float value() const { return value_; }
  /// Clamps (and rounds) and raises `onValueChanged` when the value changes;
  /// NaN is refused (logged).
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// The value as a fraction of the range, 0..1 (0 for an empty range).
  [[nodiscard]] float normalizedValue() const;
  void SetNormalizedValue(float fraction);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;

  Event<float> onValueChanged;

 private:
  [[nodiscard]] float Constrained(float value) const;
  void SetFromPointer(const PointerEventData& eventData);
  void Set(float value, bool notify);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace engine
