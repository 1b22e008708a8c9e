#pragma once

#include <imgui.h>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

namespace engine {

class Dropdown;
class FontSet;
class Slider;
class Toggle;

/// An axis-aligned box in ImGui's coordinates (y down).
struct UiBox {
  ImVec2 min;
  ImVec2 max;
  [[nodiscard]] float width() const { return max.x - min.x; }
  [[nodiscard]] float height() const { return max.y - min.y; }
  [[nodiscard]] bool Contains(ImVec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
};

[[nodiscard]] ImU32 ToImColor(const Color& color);

// The controls keep their state in fields, not in child graphics, so the
// painter draws the state over the control's own graphic: `tint` multiplies
// these marks as it does the graphic (greyed when not interactable).

/// A check box at the left of the toggle's box, ticked while on.
void PaintToggleMark(ImDrawList& list, const UiBox& box, const Toggle& toggle, const Color& tint);
/// A track across the slider's box, filled up to its value, and a handle there.
void PaintSliderMarks(ImDrawList& list, const UiBox& box, const Slider& slider, const Color& tint);
/// An arrow at the right of a choice list's box.
void PaintDropdownArrow(ImDrawList& list, const UiBox& box, const Color& tint);
/// A caret at `at` (the top of a text line `pixels` high), blinking with `seconds`.
void PaintCaret(ImDrawList& list, ImVec2 at, float pixels, const Color& color, double seconds);

/// The options of an expanded choice list, drawn as rows under (or, with no
/// room, over) its box, on top of every canvas.
class OpenList {
 public:
  /// Lays out the rows for a box `screenHeight` pixels from the screen's bottom edge.
  OpenList(Dropdown& dropdown, const UiBox& box, float screenHeight);

  /// The row under `point` (ImGui coordinates), or -1.
  [[nodiscard]] int RowAt(ImVec2 point) const;
  /// The rows with their texts; the chosen one and the one under `pointer` marked.
  void Paint(ImDrawList& list, const FontSet& fonts, ImVec2 pointer) const;
  /// A press: picks the row under `point` or, anywhere else, closes the list.
  void Press(ImVec2 point) const;
  /// Whether its choice list is still alive and expanded.
  [[nodiscard]] bool isOpen() const;

 private:
  Ref<Dropdown> dropdown_;
  UiBox rows_;
  float rowHeight_;
  int count_;
};

}  // namespace engine
