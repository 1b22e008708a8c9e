/*
 * Draws the visible state of UI controls as ImGui shapes sized from the control's box, and handles
 * the pop-up rows of an expanded choice list. The Paint functions keep no state and multiply their
 * fixed colours by the caller's tint. An OpenList works out its rows once, when constructed;
 * Paint, RowAt and Press then share that layout, so the row that lights up under the pointer is
 * also the one that a press picks.
 */
#include "platform/window/ui_controls.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/dropdown.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"
#include "platform/window/ui_text.hpp"

namespace engine {
namespace {

const Color kMarkColor{0.12f, 0.12f, 0.14f, 1.0f};
const Color kTrackColor{0.0f, 0.0f, 0.0f, 0.35f};
const Color kFillColor{0.25f, 0.6f, 1.0f, 1.0f};
const Color kHandleColor{0.95f, 0.95f, 0.97f, 1.0f};
const Color kRowColor{0.97f, 0.97f, 0.98f, 1.0f};
const Color kChosenRowColor{0.8f, 0.88f, 1.0f, 1.0f};
const Color kHoveredRowColor{0.65f, 0.78f, 1.0f, 1.0f};

Color Tinted(const Color& color, const Color& tint) {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace

ImU32 ToImColor(const Color& color) {
  const auto channel = [](float value) {
    // NaN is replaced first because std::clamp would let it through and rounding it has no defined
    // result. Rounding is to nearest: 0.5 gives 127.5 and so 128.
    return static_cast<int>(
        std::lround(std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f) * 255.0f));
  };
  return IM_COL32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

void PaintToggleMark(ImDrawList& list, const UiBox& box, const Toggle& toggle, const Color& tint) {
  const float side = std::min(box.width(), box.height()) * 0.6f;
  // The margin above the mark is reused on its left. A box 160 wide and 20 high gives a side of 12
  // and an inset of 4.
  const float inset = (box.height() - side) * 0.5f;
  const ImVec2 min{box.min.x + inset, box.min.y + inset};
  const ImVec2 max{min.x + side, min.y + side};
  list.AddRectFilled(min, max, ToImColor(Tinted(kHandleColor, tint)), side * 0.15f);
  list.AddRect(min, max, ToImColor(Tinted(kMarkColor, tint)), side * 0.15f, 0,
               std::max(1.0f, side * 0.08f));
  if (!toggle.isOn()) return;
  const ImVec2 tick[] = {{min.x + side * 0.2f, min.y + side * 0.52f},
                         {min.x + side * 0.42f, min.y + side * 0.75f},
                         {min.x + side * 0.8f, min.y + side * 0.25f}};
  list.AddPolyline(tick, 3, ToImColor(Tinted(kMarkColor, tint)), 0, std::max(1.5f, side * 0.14f));
}

void PaintSliderMarks(ImDrawList& list, const UiBox& box, const Slider& slider, const Color& tint) {
  // The track's ends are drawn in by the handle's radius, so the handle stays inside the box at
  // both extremes. For a box from x = 0 to 200, 20 high, the radius is 8 and the track runs from 8
  // to 192; a normalized value of 0.25 puts the handle at 54.
  const float radius = box.height() * 0.4f;
  const float left = box.min.x + radius;
  const float right = box.max.x - radius;
  const float middle = (box.min.y + box.max.y) * 0.5f;
  const float half = box.height() * 0.15f;
  const float at = left + (right - left) * slider.normalizedValue();
  list.AddRectFilled({left, middle - half}, {right, middle + half},
                     ToImColor(Tinted(kTrackColor, tint)), half);
  list.AddRectFilled({left, middle - half}, {at, middle + half},
                     ToImColor(Tinted(kFillColor, tint)), half);
  // Drawn after the track and the fill so that it covers the place where they meet.
  list.AddCircleFilled({at, middle}, radius, ToImColor(Tinted(kHandleColor, tint)));
  list.AddCircle({at, middle}, radius, ToImColor(Tinted(kMarkColor, tint)), 0,
                 std::max(1.0f, radius * 0.12f));
}

void PaintDropdownArrow(ImDrawList& list, const UiBox& box, const Color& tint) {
  const float size = box.height() * 0.3f;
  // Centred half a box height from the right edge, which leaves equal room above, below and beside
  // it. With y running down, the third corner is the lowest and the arrow points down.
  const ImVec2 center{box.max.x - box.height() * 0.5f, (box.min.y + box.max.y) * 0.5f};
  list.AddTriangleFilled({center.x - size, center.y - size * 0.5f},
                         {center.x + size, center.y - size * 0.5f},
                         {center.x, center.y + size * 0.5f}, ToImColor(Tinted(kMarkColor, tint)));
}

void PaintCaret(ImDrawList& list, ImVec2 at, float pixels, const Color& color, double seconds) {
  // Half a second on, half a second off.
  if (std::fmod(seconds, 1.0) >= 0.5) return;
  // The bar starts one caret width to the right of `at`, which leaves a gap after the last glyph.
  // It is at least a pixel wide, so small text still gets a visible one.
  const float width = std::max(1.0f, pixels * 0.06f);
  list.AddRectFilled({at.x + width, at.y}, {at.x + width * 2.0f, at.y + pixels}, ToImColor(color));
}

OpenList::OpenList(Dropdown& dropdown, const UiBox& box, float screenHeight)
    : dropdown_(dropdown),
      rowHeight_(box.height()),
      count_(static_cast<int>(dropdown.options().size())) {
  const float height = rowHeight_ * static_cast<float>(count_);
  // Under the box unless that runs off the bottom of the screen and there is room above.
  const bool above = box.max.y + height > screenHeight && box.min.y - height >= 0.0f;
  const float top = above ? box.min.y - height : box.max.y;
  rows_ = {{box.min.x, top}, {box.max.x, top + height}};
}

int OpenList::RowAt(ImVec2 point) const {
  // A row height of zero is turned away here because the next step divides by it.
  if (!rows_.Contains(point) || rowHeight_ <= 0.0f) return -1;
  const int row = static_cast<int>((point.y - rows_.min.y) / rowHeight_);
  // Contains accepts the bottom edge, where the division gives one row too many: with four rows of
  // 30, an offset of 120 gives 4, brought back to 3. For an empty list this yields -1, the same as
  // a miss.
  return std::min(row, count_ - 1);
}

void OpenList::Paint(ImDrawList& list, const FontSet& fonts, ImVec2 pointer) const {
  const Dropdown* dropdown = dropdown_.get();
  // The list refers to its choice list without owning it, so the control may be gone by the time
  // of painting or of a press.
  if (!dropdown) return;
  const int hovered = RowAt(pointer);
  const float pixels = rowHeight_ * 0.5f;
  for (int row = 0; row < count_; ++row) {
    const ImVec2 min{rows_.min.x, rows_.min.y + rowHeight_ * static_cast<float>(row)};
    const ImVec2 max{rows_.max.x, min.y + rowHeight_};
    // The pointer's row takes precedence over the chosen one, so a row that is both shows the
    // hover colour.
    const Color& fill = row == hovered             ? kHoveredRowColor
                        : row == dropdown->value() ? kChosenRowColor
                                                   : kRowColor;
    list.AddRectFilled(min, max, ToImColor(fill));
    list.AddRect(min, max, ToImColor(kTrackColor));
    const float padding = rowHeight_ * 0.25f;
    // The row count dates from construction, so the options must not have shrunk since then.
    const std::string& option = dropdown->options()[static_cast<std::size_t>(row)].text;
    const ImVec2 textMin{min.x + padding, min.y};
    const ImVec2 textMax{max.x - padding, max.y};
    const FittedText layout = FitText(option, {textMax.x - textMin.x, textMax.y - textMin.y},
                                      pixels, pixels * 0.5f, true, FontMeasure(fonts));
    DrawText(list, fonts, option, layout, textMin, textMax, TextAnchor::MiddleLeft,
             ToImColor(kMarkColor));
  }
}

void OpenList::Press(ImVec2 point) const {
  Dropdown* dropdown = dropdown_.get();
  if (!dropdown) return;
  // The value is set before the list is hidden. A miss leaves the value as it was, and the list
  // closes in both cases.
  if (const int row = RowAt(point); row >= 0) dropdown->SetValue(row);
  dropdown->Hide();
}

bool OpenList::isOpen() const {
  const Dropdown* dropdown = dropdown_.get();
  // A choice list that was disabled while expanded counts as closed, so it no longer takes
  // presses.
  return dropdown && dropdown->isActiveAndEnabled() && dropdown->isExpanded();
}

}  // namespace engine
