/*
 * Feeds byte strings to ReplaceInvalidUtf8 and compares the text that comes back. Well-formed
 * sequences must pass unchanged, and each maximal ill-formed part must become one U+FFFD.
 */
#include "save/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Korvane::Utils::ReplaceInvalidUtf8;

// A macro, so that it joins its neighbours as a literal. Ending the literal there also keeps a
// following "b" out of the hex escape.
#define FFFD "\xEF\xBF\xBD"

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::string text;
};

TEST(ReplaceInvalidUtf8Test, KeepsWellFormedTextAndReplacesEachMaximalBadSubsequence) {
  // The count of marks matters: E0 80 AF gives three, since 80 may not follow E0, but E2 82 is a
  // good beginning cut short and gives one.
  const std::vector<Utf8Case> cases = {
      {"ascii", "TruckID 42", "TruckID 42"},
      {"two three and four bytes", "\xC3\xB6\xE2\x82\xAC\xF0\x9F\x9A\x8C",
       "\xC3\xB6\xE2\x82\xAC\xF0\x9F\x9A\x8C"},
      {"highest scalar", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"stray continuation", "a\x80z", "a" FFFD "z"},
      {"two stray continuations", "\x80\xBF", FFFD FFFD},
      {"overlong two bytes", "\xC0\xAF", FFFD FFFD},
      {"overlong three bytes", "\xE0\x80\xAF", FFFD FFFD FFFD},
      {"surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
      {"above U+10FFFF", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
      {"never a lead", "\xF5\xFF", FFFD FFFD},
      {"truncated at end", "ok\xE2\x82", "ok" FFFD},
      {"truncated before ascii", "\xF0\x9F\x9Az", FFFD "z"},
      {"truncated before lead", "\xC3\xC3\xB6", FFFD "\xC3\xB6"},
      // Unicode's own example of maximal subparts (chapter 3, U+FFFD substitution).
      {"unicode example", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" FFFD FFFD FFFD "b" FFFD "c" FFFD FFFD "d"},
  };
  for (const Utf8Case& testCase : cases) {
    SCOPED_TRACE(testCase.name);
    EXPECT_EQ(ReplaceInvalidUtf8(testCase.bytes), testCase.text);
  }
}

}  // namespace
