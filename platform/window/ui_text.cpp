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

struct Line {
  const char* begin;
  const char* end;
  float width;
};

/// Splits at line breaks and, within the width, at words. Empty text is one empty line.
std::vector<Line> WrapLines(const ImFont& font, float pixels, std::string_view text, float width) {
  const float scale = pixels / font.FontSize;
  std::vector<Line> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t breakAt = std::min(text.find('\n', start), text.size());
    const char* cursor = text.data() + start;
    const char* const paragraphEnd = text.data() + breakAt;
    do {
      const char* lineEnd = width > 0.0f
                                ? font.CalcWordWrapPositionA(scale, cursor, paragraphEnd, width)
                                : paragraphEnd;
      // A word longer than the width still takes at least one (UTF-8) character.
      if (lineEnd == cursor && cursor < paragraphEnd) {
        do {
          ++lineEnd;
        } while (lineEnd < paragraphEnd && (static_cast<unsigned char>(*lineEnd) & 0xC0) == 0x80);
      }
      const ImVec2 size = font.CalcTextSizeA(pixels, FLT_MAX, 0.0f, cursor, lineEnd);
      lines.push_back({cursor, lineEnd, size.x});
      cursor = lineEnd;
      while (cursor < paragraphEnd && *cursor == ' ') ++cursor;  // no line starts with a space
    } while (cursor < paragraphEnd);
    if (breakAt == text.size()) return lines;
    start = breakAt + 1;
  }
}

/// 0 for the start (left or top), 0.5 for the middle, 1 for the end.
ImVec2 AnchorShare(TextAnchor alignment) {
  const int index = static_cast<int>(alignment);
  return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace

FontSet::FontSet(const std::filesystem::path& file) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
  for (std::size_t i = 0; i < kBakedSizes.size(); ++i) {
    if (kBakedSizes[i] >= pixels) return fonts_[i];
  }
  return fonts_.back();
}

ImVec2 DrawText(ImDrawList& list, const FontSet& fonts, std::string_view text, ImVec2 min,
                ImVec2 max, float pixels, TextAnchor alignment, ImU32 color) {
  ImFont& font = *fonts.Pick(pixels);
  const std::vector<Line> lines = WrapLines(font, pixels, text, max.x - min.x);
  const ImVec2 share = AnchorShare(alignment);
  const float lineHeight = pixels;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  float y = min.y + (max.y - min.y - blockHeight) * share.y;
  ImVec2 caret{min.x + (max.x - min.x) * share.x, y};
  for (const Line& line : lines) {
    const float x = min.x + (max.x - min.x - line.width) * share.x;
    list.AddText(&font, pixels, {x, y}, color, line.begin, line.end);
    caret = {x + line.width, y};
    y += lineHeight;
  }
  return caret;
}

}  // namespace engine
