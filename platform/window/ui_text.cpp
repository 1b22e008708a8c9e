/*
 * Loads one typeface into ImGui's font atlas at several sizes, then measures and draws text from
 * those bakes. FontMeasure and DrawText both get their font from FontSet::Pick, so for one FontSet
 * and size a line is measured on the bake it is drawn with. The FontSet must outlive a
 * FontMeasure, which keeps a reference to it.
 */
#include "platform/window/ui_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/debug_log.hpp"

namespace engine {
namespace {

/// 0 for the start (left or top), 0.5 for the middle, 1 for the end.
ImVec2 AnchorShare(TextAnchor alignment) {
  // Anchors count row by row, three to a row: value 5 gives 5 % 3 = 2, share 1 across, and 5 / 3 =
  // 1, share 0.5 down.
  const int index = static_cast<int>(alignment);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace

FontSet::FontSet(const std::filesystem::path& file) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A missing file and an empty one both end up here.
  if (bytes.empty()) {
    Debug::LogWarning(
        fmt::format("UI font \"{}\" cannot be read; using the built-in font", file.string()));
    ImFont* fallback = atlas.AddFontDefault();
    fonts_.fill(fallback);
    return;
  }
  for (std::size_t i = 0; i < kBakedSizes.size(); ++i) {
    ImFontConfig config;
    // Each bake gets its own copy; the atlas frees it.
    void* data = IM_ALLOC(bytes.size());
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(data));
    config.FontDataOwnedByAtlas = true;
    fonts_[i] =
        atlas.AddFontFromMemoryTTF(data, static_cast<int>(bytes.size()), kBakedSizes[i], &config);
  }
}

ImFont* FontSet::Pick(float pixels) const {
  // The sizes must stay in ascending order for the first match to be the smallest: 24 pixels takes
  // the 40 bake. Above 80 the last bake is scaled up.
  for (std::size_t i = 0; i < kBakedSizes.size(); ++i) {
    if (kBakedSizes[i] >= pixels) return fonts_[i];
  }
  return fonts_.back();
}

float FontMeasure::Width(std::string_view text, float pixels) const {
  const ImFont& font = *fonts_.Pick(pixels);
  return font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

ImVec2 DrawText(ImDrawList& list, const FontSet& fonts, std::string_view text,
                const FittedText& layout, ImVec2 min, ImVec2 max, TextAnchor alignment,
                ImU32 color) {
  const float pixels = layout.pixels;
  ImFont& font = *fonts.Pick(pixels);
  const ImVec2 share = AnchorShare(alignment);
  float y = min.y + (max.y - min.y - layout.height()) * share.y;
  // A layout without lines leaves the caret at the anchor point.
  ImVec2 caret{min.x + (max.x - min.x) * share.x, y};
  for (const TextLine& line : layout.lines) {
    // Each line is aligned by its own width, while the block was placed vertically as a whole.
    const float x = min.x + (max.x - min.x - line.width) * share.x;
    const char* begin = text.data() + line.begin;
    list.AddText(&font, pixels, {x, y}, color, begin, text.data() + line.end);
    caret = {x + line.width, y};
    y += pixels;
  }
  return caret;
}

}  // namespace engine
