/*
 * Wraps text into lines and searches for a font size at which they fit a box. FitText tries sizes
 * through LayOut, which wraps with WrapText and checks both dimensions; WrapText hands each
 * paragraph to WrapParagraph. Widths come from the caller's TextMeasure. Lines store byte offsets
 * rather than characters, so they mean something only together with the text they were made from.
 */
#include "platform/ui/text_fit.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/graphic.hpp"

namespace engine {
namespace {

// Measures differ in their last bits; a line this much wider still fits.
constexpr float kSlack = 0.01f;

// UTF-8 continuation bytes have the form 10xxxxxx. Skipping them counts code points: the two bytes
// C3 A9 count once.
bool ContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

/// Wraps one paragraph, bytes [begin, end) of `text`, onto `lines`.
void WrapParagraph(std::string_view text, std::size_t begin, std::size_t end, float pixels,
                   float width, const TextMeasure& measure, std::vector<TextLine>& lines) {
  const auto skipSpaces = [&text, end](std::size_t at) {
    while (at < end && text[at] == ' ') ++at;
    return at;
  };
  const auto wordEnd = [&text, end](std::size_t at) {
    while (at < end && text[at] != ' ') ++at;
    return at;
  };
  std::size_t lineBegin = skipSpaces(begin);
  // An empty or all-space paragraph still yields a line, so blank lines keep their height.
  if (lineBegin == end) {
    lines.push_back({lineBegin, lineBegin, 0.0f});
    return;
  }
  std::size_t lineEnd = wordEnd(lineBegin);
  float lineWidth = measure.Width(text.substr(lineBegin, lineEnd - lineBegin), pixels);
  for (std::size_t next = skipSpaces(lineEnd); next < end; next = skipSpaces(lineEnd)) {
    const std::size_t nextEnd = wordEnd(next);
    // Measures the whole line from its start, so the spaces between words are included.
    const float joined = measure.Width(text.substr(lineBegin, nextEnd - lineBegin), pixels);
    if (joined <= width + kSlack) {
      lineWidth = joined;
    } else {
      // Ends at the last word that fitted, dropping the spaces after it. With 6 pixels per glyph
      // and width 20, "ab cd" would need 30, so it becomes bytes [0, 2) and [3, 5).
      lines.push_back({lineBegin, lineEnd, lineWidth});
      lineBegin = next;
      lineWidth = measure.Width(text.substr(next, nextEnd - next), pixels);
    }
    lineEnd = nextEnd;
  }
  lines.push_back({lineBegin, lineEnd, lineWidth});
}

FittedText LayOut(std::string_view text, Vector2 box, float pixels, const TextMeasure& measure) {
  FittedText fitted;
  fitted.pixels = pixels;
  fitted.lines = WrapText(text, pixels, box.x, measure);
  const bool narrow =
      std::all_of(fitted.lines.begin(), fitted.lines.end(),
                  [&box](const TextLine& line) { return line.width <= box.x + kSlack; });
  fitted.fits = narrow && fitted.height() <= box.y + kSlack;
  return fitted;
}

}  // namespace

float FixedAdvanceMeasure::Width(std::string_view text, float pixels) const {
  const auto glyphs =
      std::count_if(text.begin(), text.end(), [](char byte) { return !ContinuationByte(byte); });
  return static_cast<float>(glyphs) * advance_ * pixels;
}

std::vector<TextLine> WrapText(std::string_view text, float pixels, float width,
                               const TextMeasure& measure) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (true) {
    // With no break left, find returns npos and min turns it into the end of the text. A trailing
    // break adds one empty line: "a\n" gives two.
    const std::size_t breakAt = std::min(text.find('\n', start), text.size());
    WrapParagraph(text, start, breakAt, pixels, width, measure, lines);
    if (breakAt == text.size()) return lines;
    start = breakAt + 1;
  }
}

FittedText FitText(std::string_view text, Vector2 box, float pixels, float minPixels, bool bestFit,
                   const TextMeasure& measure) {
  FittedText fitted = LayOut(text, box, pixels, measure);
  if (!bestFit || fitted.fits) return fitted;
  // Whole sizes downwards: the first that fits is the largest.
  for (float size = std::floor(pixels); size >= minPixels; size -= 1.0f) {
    // A whole starting size was already tried above; 20.5 floors to 20, which is new and is tried.
    if (size >= pixels) continue;
    fitted = LayOut(text, box, size, measure);
    if (fitted.fits) return fitted;
  }
  // Taking the smaller of the two keeps the text from growing when the requested size is already
  // below the minimum. The result may still report that it does not fit.
  return LayOut(text, box, std::min(pixels, minPixels), measure);
}

FittedText FitText(const Text& text, Vector2 box, float scale, const TextMeasure& measure) {
  // Both sizes are scaled before the search, so its steps are whole screen pixels: font size 14 at
  // scale 1.5 starts from 21.
  return FitText(text.text(), box, static_cast<float>(text.fontSize()) * scale,
                 static_cast<float>(text.resizeTextMinSize()) * scale, text.resizeTextForBestFit(),
                 measure);
}

}  // namespace engine
