#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/graphic.hpp"
#include "platform/ui/text_fit.hpp"

namespace {

using engine::FitText;
using engine::FixedAdvanceMeasure;
using engine::TextLine;
using engine::Vector2;

/// Advance 0.5: at 10 pixels every glyph is 5 wide.
const FixedAdvanceMeasure kHalf{0.5f};

std::vector<std::string> Lines(const std::string& text, const std::vector<TextLine>& lines) {
  std::vector<std::string> words;
  for (const TextLine& line : lines)
    words.push_back(text.substr(line.begin, line.end - line.begin));
  return words;
}

TEST(TextFitTest, FixedAdvanceCountsCodePointsNotBytes) {
  EXPECT_FLOAT_EQ(kHalf.Width("abc", 10.0f), 15.0f);
  EXPECT_FLOAT_EQ(kHalf.Width("\xC3\xBC\xC3\xA7", 10.0f), 10.0f) << "two letters of two bytes";
  EXPECT_FLOAT_EQ(kHalf.Width("", 10.0f), 0.0f);
}

TEST(TextFitTest, WrapsBetweenWordsWithinTheWidthTable) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one two three", 1000.0f, {"one two three"}},
      {"one two three", 35.0f, {"one two", "three"}},  // "one two" is 7 glyphs: 35
      {"one two three", 34.0f, {"one", "two", "three"}},
      {"  one   two  ", 1000.0f, {"one   two"}},  // no line starts or ends with spaces
      {"a\nb c", 1000.0f, {"a", "b c"}},          // line breaks stay
      {"", 100.0f, {""}},
      {"\n", 100.0f, {"", ""}},
      {"unbreakable word", 20.0f, {"unbreakable", "word"}},  // a long word stays whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(c.text, engine::WrapText(c.text, 10.0f, c.width, kHalf)), c.lines);
  }
}

TEST(TextFitTest, BestFitTakesTheLargestWholeSizeThatFitsTable) {
  struct Case {
    const char* text;
    Vector2 box;
    bool bestFit;
    float pixels;
    bool fits;
    std::size_t lines;
  };
  const Case cases[] = {
      {"12345678", {100, 30}, true, 20.0f, true, 1},    // 8 glyphs at 20 are 80 wide
      {"12345678", {60, 30}, true, 15.0f, true, 1},     // 60 / 8 / 0.5
      {"12345678", {60, 30}, false, 20.0f, false, 1},   // without best fit it overflows
      {"12345678", {20, 30}, true, 8.0f, false, 1},     // the smallest size cannot fit it
      {"aa bb cc dd", {50, 40}, true, 20.0f, true, 2},  // two lines of 40 at 20 high
      {"aa bb cc dd", {50, 30}, true, 15.0f, true, 2},  // 30 high: two lines of 15
      {"", {50, 0}, true, 8.0f, false, 1},              // an empty line is still a line high
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const engine::FittedText fitted = FitText(c.text, c.box, 20.0f, 8.0f, c.bestFit, kHalf);
    EXPECT_FLOAT_EQ(fitted.pixels, c.pixels);
    EXPECT_EQ(fitted.fits, c.fits);
    EXPECT_EQ(fitted.lines.size(), c.lines);
    if (c.fits) {
      for (const TextLine& line : fitted.lines) EXPECT_LE(line.width, c.box.x);
    }
  }
}

TEST(TextFitTest, ATextIsFittedAtItsCanvasScale) {
  engine::Text text;
  text.SetText("12345678");
  text.SetFontSize(40);
  text.SetResizeTextForBestFit(true);
  text.SetResizeTextMinSize(20);
  // Half scale: 20 pixels, shrunk to 15 to be 60 wide; never below 10 pixels.
  EXPECT_FLOAT_EQ(FitText(text, {60, 40}, 0.5f, kHalf).pixels, 15.0f);
  EXPECT_FLOAT_EQ(FitText(text, {10, 40}, 0.5f, kHalf).pixels, 10.0f);
  text.SetResizeTextForBestFit(false);
  EXPECT_FLOAT_EQ(FitText(text, {60, 40}, 0.5f, kHalf).pixels, 20.0f);
}

}  // namespace
