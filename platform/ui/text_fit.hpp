#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace engine {

/// How wide a run of UTF-8 text is, in pixels, at a font size of `pixels`.
/// The window's painter measures its typeface's glyphs; code without a window
/// (the layout checks) uses FixedAdvanceMeasure.
class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  [[nodiscard]] virtual float Width(std::string_view text, float pixels) const = 0;
};

/// Every glyph (code point) `advance` times the font size wide. At 0.6 it is
/// at least as wide as the UI typeface for digits, capitals and ordinary words
/// (only runs of the widest capitals, such as "WM", are wider).
class FixedAdvanceMeasure final : public TextMeasure {
 public:
  static constexpr float kDefaultAdvance = 0.6f;

  explicit FixedAdvanceMeasure(float advance = kDefaultAdvance) : advance_(advance) {}
  [[nodiscard]] float Width(std::string_view text, float pixels) const override;

 private:
  float advance_;
};

/// One line of laid-out text: bytes [begin, end) of the text and its width.
struct TextLine {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0.0f;
};

/// Text laid out in a box: the font size it is drawn at (one line is that
/// high), its lines, and whether they fit the box.
struct FittedText {
  float pixels = 0.0f;
  std::vector<TextLine> lines;
  bool fits = false;

  [[nodiscard]] float height() const { return pixels * static_cast<float>(lines.size()); }
};

/// Splits `text` at its line breaks and, within `width`, between words. A
/// word wider than the width stays whole on a line of its own (and overflows).
/// Empty text is one empty line. No line starts or ends with a space.
[[nodiscard]] std::vector<TextLine> WrapText(std::string_view text, float pixels, float width,
                                             const TextMeasure& measure);

/// Lays `text` out in a box of `box` pixels at `pixels`; with `bestFit`, at the
/// largest whole size from `pixels` down to `minPixels` at which it fits (the
/// smallest when none does). It fits when every line is within the width and
/// the lines within the height.
[[nodiscard]] FittedText FitText(std::string_view text, Vector2 box, float pixels, float minPixels,
                                 bool bestFit, const TextMeasure& measure);

class Text;

/// `text` laid out as it is drawn in a box of `box` screen pixels on a canvas
/// that draws `scale` screen pixels per unit: its font size, best fit and
/// smallest size scaled.
[[nodiscard]] FittedText FitText(const Text& text, Vector2 box, float scale,
                                 const TextMeasure& measure);

}  // namespace engine
