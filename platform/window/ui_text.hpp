#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include <imgui.h>

#include "platform/ui/graphic.hpp"
#include "platform/ui/text_fit.hpp"

namespace engine {

/// The UI's typeface, baked into the current ImGui context's font atlas at a
/// few sizes so that any text size scales a bake down, never far up.
class FontSet {
 public:
  /// Bake sizes in pixels.
  static constexpr std::array<float, 3> kBakedSizes{20.0f, 40.0f, 80.0f};
  /// Where Debian's fonts-dejavu-core puts the typeface.
  static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  /// Adds the fonts to the current context's atlas (before it is built). A
  /// file that cannot be read is logged, and ImGui's built-in font stands in.
  explicit FontSet(const std::filesystem::path& file = kDefaultFontFile);

  /// The bake to draw `pixels` high text from: the smallest at least that large.
  [[nodiscard]] ImFont* Pick(float pixels) const;

 private:
  std::array<ImFont*, kBakedSizes.size()> fonts_{};
};

/// Widths of the typeface's glyphs at a size, measured on the bake it is drawn from.
class FontMeasure final : public TextMeasure {
 public:
  explicit FontMeasure(const FontSet& fonts) : fonts_(fonts) {}
  [[nodiscard]] float Width(std::string_view text, float pixels) const override;

 private:
  const FontSet& fonts_;
};

/// Draws UTF-8 `text`, laid out by FitText with a FontMeasure of `fonts`, in
/// the box (ImGui coordinates: `min` upper left, `max` lower right), placed
/// by `alignment`; lines beyond the box still draw. Returns where a caret
/// after the last character goes (the top of that line).
ImVec2 DrawText(ImDrawList& list, const FontSet& fonts, std::string_view text,
                const FittedText& layout, ImVec2 min, ImVec2 max, TextAnchor alignment,
                ImU32 color);

}  // namespace engine
