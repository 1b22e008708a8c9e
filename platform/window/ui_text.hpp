#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include <imgui.h>

#include "platform/ui/graphic.hpp"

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

/// Draws UTF-8 `text` in the box (ImGui coordinates: `min` upper left, `max`
/// lower right), `pixels` high, wrapped at words to the box's width and
/// placed by `alignment`; lines beyond the box still draw. Returns where a
/// caret after the last character goes (the top of that line).
ImVec2 DrawText(ImDrawList& list, const FontSet& fonts, std::string_view text, ImVec2 min,
                ImVec2 max, float pixels, TextAnchor alignment, ImU32 color);

}  // namespace engine
