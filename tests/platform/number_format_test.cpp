/*
 * Checks number formatting and parsing against tables of expected texts, then against the C
 * library on many generated floats. The current culture is static state that formatting and
 * parsing both read, so a test has to set it before the call it is meant to affect. Formatting
 * works from the exact binary value and rounds ties away from zero, so some results differ from
 * what the decimal literal suggests. A failed parse shows as an empty optional.
 */
#include "platform/text/number_format.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

/// Every test starts in English and leaves the culture as it found it.
class NumberFormatTest : public ::testing::Test {
 protected:
  // The culture outlives the test object, so a test that stops in Turkish would otherwise pass its
  // decimal comma on to the next one.
  void SetUp() override { NumberFormat::SetCurrentCulture(Culture::English()); }
  void TearDown() override { NumberFormat::SetCurrentCulture(Culture::English()); }
};

struct IntCase {
  long long value;
  const char* english;
  const char* turkish;
};

TEST_F(NumberFormatTest, IntAndGrouped) {
  const IntCase ints[] = {
      {9, "9", "9"},
      {0, "0", "0"},
      {-12, "-12", "-12"},
      {1234567, "1234567", "1234567"},
      {LLONG_MIN, "-9223372036854775808", "-9223372036854775808"},
  };
  // The sign takes no part in grouping, so -999 gets no separator while 1000 gets its first.
  // LLONG_MIN has a magnitude one above LLONG_MAX, so simply negating it as a long long would
  // overflow.
  const IntCase grouped[] = {
      {0, "0", "0"},
      {999, "999", "999"},
      {1000, "1,000", "1.000"},
      {1234567, "1,234,567", "1.234.567"},
      {-1234567, "-1,234,567", "-1.234.567"},
      {-999, "-999", "-999"},
      {100000, "100,000", "100.000"},
      {LLONG_MAX, "9,223,372,036,854,775,807", "9.223.372.036.854.775.807"},
      {LLONG_MIN, "-9,223,372,036,854,775,808", "-9.223.372.036.854.775.808"},
  };
  for (const IntCase& c : ints) {
    NumberFormat::SetCurrentCulture(Culture::English());
    EXPECT_EQ(NumberFormat::Int(c.value), c.english);
    NumberFormat::SetCurrentCulture(Culture::Turkish());
    EXPECT_EQ(NumberFormat::Int(c.value), c.turkish);
  }
  for (const IntCase& c : grouped) {
    NumberFormat::SetCurrentCulture(Culture::English());
    EXPECT_EQ(NumberFormat::Grouped(c.value), c.english);
    NumberFormat::SetCurrentCulture(Culture::Turkish());
    EXPECT_EQ(NumberFormat::Grouped(c.value), c.turkish);
    // The invariant culture groups like English, so it shares that column.
    NumberFormat::SetCurrentCulture(Culture::Invariant());
    EXPECT_EQ(NumberFormat::Grouped(c.value), c.english);
  }
}

TEST_F(NumberFormatTest, Padded) {
  struct Case {
    long long value;
    int digits;
    const char* expected;
  };
  // The digit count is a minimum that leaves out the sign: -5 to 2 digits gives -05, and 123 to 2
  // digits keeps all its digits. A count of 0 still prints the number.
  const Case cases[] = {
      {5, 2, "05"}, {0, 2, "00"}, {59, 2, "59"}, {123, 2, "123"},   {-5, 2, "-05"},   {7, 3, "007"},
      {7, 0, "7"},  {7, 1, "7"},  {0, 1, "0"},   {-123, 2, "-123"}, {42, 5, "00042"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NumberFormat::Padded(c.value, c.digits), c.expected)
        << c.value << " to " << c.digits << " digits";
  }
}

// The text column is used for the Turkish table as well, where it holds texts with a decimal
// comma.
struct FloatCase {
  float value;
  const char* english;
};

TEST_F(NumberFormatTest, GeneralFloat) {
  // Results carry at most seven significant digits, without trailing zeros. The decimal exponent
  // after rounding picks the form: 1234567 has exponent 6 and stays fixed, while 12345678 has
  // exponent 7 and becomes 1.234568E+07. Negative zero prints without its sign.
  const FloatCase cases[] = {
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {100.0f, "100"},
      {1.0f, "1"},
      {1e7f, "1E+07"},
      {1.5e-5f, "1.5E-05"},
      {-0.0f, "0"},
      {0.0f, "0"},
      {-1.5f, "-1.5"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {16777216.0f, "1.677722E+07"},
      {0.0001f, "0.0001"},  // exponent -4: still fixed
      {0.00001f, "1E-05"},  // exponent -5: scientific
      {0.00012345f, "0.00012345"},
      {3.14159265f, "3.141593"},
      {123.456f, "123.456"},
      {0.3f, "0.3"},
      {1e-10f, "1E-10"},
      {-2.5e-7f, "-2.5E-07"},
      {1e38f, "1E+38"},
      {FLT_MAX, "3.402823E+38"},
      {FLT_MIN, "1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      // Ties on the exact value round away from zero (half-even would give ...66E+07).
      {12345665.0f, "1.234567E+07"},
      {12345675.0f, "1.234568E+07"},
      {0.99999994f, "0.9999999"},
      {1.9999999f, "2"},          // 1.99999988...: the carry runs through every digit
      {1e11f, "1E+11"},           // 99999997952: rounds up to the next power of ten
      {9.9999997e-5f, "0.0001"},  // the rounded value decides the form
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(NumberFormat::General(c.value), c.english) << "value " << c.value;
  }
}

TEST_F(NumberFormatTest, GeneralFloatTurkishUsesCommaEverywhere) {
  NumberFormat::SetCurrentCulture(Culture::Turkish());
  // Only the decimal separator differs from English here; the exponent form is the same, and
  // -1234.5 gets no group separator.
  const FloatCase cases[] = {
      {0.1f, "0,1"},
      {1.0f / 3.0f, "0,3333333"},
      {100.0f, "100"},
      {1e7f, "1E+07"},
      {1.5e-5f, "1,5E-05"},
      {-1234.5f, "-1234,5"},
      {12345678.0f, "1,234568E+07"},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(NumberFormat::General(c.value), c.english) << "value " << c.value;
  }
}

TEST_F(NumberFormatTest, FixedRoundsTheExactValueHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* english;
    const char* turkish;
  };
  // A tie exists only if the binary value holds it exactly. 0.125 does, so two decimals give 0.13;
  // 1.005 is stored slightly lower and gives 1.00. A negative number of decimals acts like 0, and
  // 1e20 is written out in full, with no exponent or grouping.
  const Case cases[] = {
      {2.5, 0, "3", "3"},
      {-2.5, 0, "-3", "-3"},
      {0.5, 0, "1", "1"},
      {1.5, 0, "2", "2"},
      {3.5, 0, "4", "4"},
      {2.4, 0, "2", "2"},
      {0.125, 2, "0.13", "0,13"},
      {-0.125, 2, "-0.13", "-0,13"},
      {1.005, 2, "1.00", "1,00"},  // exactly 1.00499999999999989...
      {1.0, 2, "1.00", "1,00"},
      {0.0, 0, "0", "0"},
      {0.0, 3, "0.000", "0,000"},
      {-0.0, 1, "0.0", "0,0"},
      {-0.001, 2, "0.00", "0,00"},  // rounds to zero: no sign
      {-0.005, 2, "-0.01", "-0,01"},
      {0.0004, 3, "0.000", "0,000"},
      {0.0005, 3, "0.001", "0,001"},  // 0.0005 is a little above half
      {9.995, 2, "9.99", "9,99"},     // 9.99499999999999957...
      {9.9999, 2, "10.00", "10,00"},
      {999.5, 0, "1000", "1000"},
      {1234567.891, 1, "1234567.9", "1234567,9"},
      {1e20, 2, "100000000000000000000.00", "100000000000000000000,00"},
      {12.5f, 0, "13", "13"},
      {7.0, -1, "7", "7"},
      {std::nan(""), 2, "NaN", "NaN"},
      {-std::numeric_limits<double>::infinity(), 0, "-Infinity", "-Infinity"},
  };
  for (const Case& c : cases) {
    NumberFormat::SetCurrentCulture(Culture::English());
    EXPECT_EQ(NumberFormat::Fixed(c.value, c.decimals), c.english)
        << c.value << " with " << c.decimals << " decimals";
    NumberFormat::SetCurrentCulture(Culture::Turkish());
    EXPECT_EQ(NumberFormat::Fixed(c.value, c.decimals), c.turkish)
        << c.value << " with " << c.decimals << " decimals";
  }
  NumberFormat::SetCurrentCulture(Culture::English());
  // The smallest positive double has its first nonzero digit in the 324th decimal place, so 99
  // decimals are all zero.
  EXPECT_EQ(NumberFormat::Fixed(5e-324, 99), "0." + std::string(99, '0'));
  EXPECT_EQ(NumberFormat::Fixed(DBL_MAX, 0).size(), 309u);
}

TEST_F(NumberFormatTest, ParseInt) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  // White space around the number is allowed, but the rest must be one optional sign followed
  // directly by digits. Leading zeros do not count towards overflow, while a value one past either
  // int limit is refused instead of wrapped or clamped.
  const Case cases[] = {
      {"9", 9},
      {"-12", -12},
      {"+7", 7},
      {"  42\t\n", 42},
      {"007", 7},
      {"-0", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"00000000000000000000000000001", 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"12a", std::nullopt},
      {"a12", std::nullopt},
      {"1 2", std::nullopt},
      {"- 5", std::nullopt},
      {"1.0", std::nullopt},
      {"1,000", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"--5", std::nullopt},
  };
  for (const Culture* culture : {&Culture::English(), &Culture::Turkish()}) {
    NumberFormat::SetCurrentCulture(*culture);
    for (const Case& c : cases) {
      EXPECT_EQ(NumberFormat::ParseInt(c.text), c.expected)
          << "'" << c.text << "' in " << culture->name;
    }
  }
  // The explicit length keeps the zero byte as a third character. Built from the plain literal,
  // the view would end after 12 and parse.
  EXPECT_EQ(NumberFormat::ParseInt(std::string_view("12\0", 3)), std::nullopt);
}

TEST_F(NumberFormatTest, ParseFloatByCulture) {
  struct Case {
    const char* text;
    std::optional<float> english;
    std::optional<float> turkish;
  };
  const std::optional<float> fails;
  // Digits on one side of the decimal separator are enough, but an exponent needs at least one
  // digit. Values too small become zero, whereas values too large fail: 1e39 lies above FLT_MAX,
  // about 3.4e38. The very long exponent must end in failure too, not wrap round to a usable one.
  const Case cases[] = {
      {"1.5", 1.5f, fails},  // Turkish: '.' groups digits; not accepted
      {"1,5", fails, 1.5f},
      {"-2.25", -2.25f, fails},
      {"-2,25", fails, -2.25f},
      {"42", 42.0f, 42.0f},
      {" +3 ", 3.0f, 3.0f},
      {"1E+07", 1e7f, 1e7f},
      {"1.5E-05", 1.5e-5f, fails},
      {"1,5E-05", fails, 1.5e-5f},
      {"2e3", 2000.0f, 2000.0f},
      {".5", 0.5f, fails},
      {",5", fails, 0.5f},
      {"5.", 5.0f, fails},
      {"0.1", 0.1f, fails},
      {"3.4028234e38", FLT_MAX, fails},
      {"1e-50", 0.0f, 0.0f},  // too small: zero
      {"1e39", fails, fails},
      {"-1e39", fails, fails},
      {"1e99999999999999999999", fails, fails},
      {"", fails, fails},
      {" ", fails, fails},
      {".", fails, fails},
      {",", fails, fails},
      {"-", fails, fails},
      {"e5", fails, fails},
      {"1e", fails, fails},
      {"1e+", fails, fails},
      {"1.5x", fails, fails},
      {"x1.5", fails, fails},
      {"1.2.3", fails, fails},
      {"1,2,3", fails, fails},
      {"1 000", fails, fails},
      {"0x1p3", fails, fails},
      {"inf", fails, fails},
      {"infinity", fails, fails},
      {"1.5f", fails, fails},
  };
  for (const Case& c : cases) {
    NumberFormat::SetCurrentCulture(Culture::English());
    EXPECT_EQ(NumberFormat::ParseFloat(c.text), c.english) << "'" << c.text << "' in English";
    NumberFormat::SetCurrentCulture(Culture::Turkish());
    EXPECT_EQ(NumberFormat::ParseFloat(c.text), c.turkish) << "'" << c.text << "' in Turkish";
  }
  NumberFormat::SetCurrentCulture(Culture::English());
  EXPECT_TRUE(std::isnan(NumberFormat::ParseFloat("NaN").value_or(0.0f)));
  EXPECT_EQ(NumberFormat::ParseFloat("Infinity"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(NumberFormat::ParseFloat("-Infinity"), -std::numeric_limits<float>::infinity());
  // Negative zero compares equal to zero, so the sign bit is tested directly; the fallback of 1
  // has no sign bit and would fail the check.
  EXPECT_TRUE(std::signbit(NumberFormat::ParseFloat("-1e-60").value_or(1.0f)));
}

/// The float nearest to a decimal text, by the C library (an independent
/// implementation; the test process keeps the "C" locale for it).
float NearestFloat(std::string text) {
  // strtof in the C locale reads only a point. General writes no group separators, so a comma in
  // its text is the decimal one.
  for (char& c : text) {
    if (c == ',') c = '.';
  }
  return std::strtof(text.c_str(), nullptr);
}

TEST_F(NumberFormatTest, GeneralRoundTripsToTheNearestFloatOfItsText) {
  std::mt19937 random(20240611);
  std::vector<float> values = {0.1f,    1.0f / 3.0f, FLT_MAX,
                               FLT_MIN, -FLT_MAX,    std::numeric_limits<float>::denorm_min(),
                               1e7f,    1e-5f};
  // Random bit patterns spread the values over the whole exponent range, denormals included. NaN
  // is left out because it is unequal to itself, and infinity has no digits to compare. The fixed
  // seed repeats the same values in each run.
  while (values.size() < 30000) {
    const std::uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) values.push_back(value);
  }
  for (int i = -2000; i <= 2000; ++i) values.push_back(static_cast<float>(i) / 8.0f);

  for (const Culture* culture : {&Culture::English(), &Culture::Turkish()}) {
    NumberFormat::SetCurrentCulture(*culture);
    int failures = 0;
    for (float value : values) {
      const std::string text = NumberFormat::General(value);
      // Seven digits do not identify every float, so the parsed value may differ from the
      // original: 16777216 prints as 1.677722E+07 and reads back as 16777220. The check is
      // therefore against the text.
      const std::optional<float> parsed = NumberFormat::ParseFloat(text);
      // The text reads back as the float nearest to it, and prints the same again.
      const bool ok = parsed.has_value() && *parsed == NearestFloat(text) &&
                      NumberFormat::General(*parsed) == text;
      // The counter rises only on a mismatch, since && stops at a false left side. Details are
      // printed for the first ten.
      if (!ok && ++failures <= 10) {
        ADD_FAILURE() << "value " << value << " -> '" << text << "' -> "
                      << (parsed ? std::to_string(*parsed) : std::string("nothing"));
      }
    }
    EXPECT_EQ(failures, 0) << culture->name;
  }
}

TEST_F(NumberFormatTest, GeneralDigitsAgreeWithCorrectlyRoundedPrintf) {
  // printf("%.6e") rounds the exact value to 7 digits too, but ties to even; exact
  // ties are skipped here (the table above pins them).
  std::mt19937 random(7);
  int compared = 0;
  for (int i = 0; i < 50000; ++i) {
    const std::uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value) || value == 0.0f) continue;
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.60e", static_cast<double>(value));
    // Takes the digits after the seven kept ones, starting at the seventh decimal; a minus sign
    // shifts them by one place. For 12345665 the text begins 1.2345665, so the remainder is 5
    // followed by zeros, which is an exact tie.
    const std::string digits = std::string(exact).substr(exact[0] == '-' ? 9 : 8, 53);
    if (digits.find_first_not_of('0', 1) == std::string::npos && digits[0] == '5') continue;
    char seven[32];
    std::snprintf(seven, sizeof seven, "%.6e", static_cast<double>(value));
    EXPECT_EQ(NumberFormat::ParseFloat(NumberFormat::General(value)), std::strtof(seven, nullptr))
        << "value " << exact;
    ++compared;
  }
  // About one bit pattern in 256 is NaN or infinite, so far more than 40000 should remain; a
  // smaller count would mean that the loop skipped its work.
  EXPECT_GT(compared, 40000);
}

/// A C++ locale whose numbers look German, to show nothing reads the global locale.
struct CommaNumbers : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(NumberFormatTest, GlobalLocaleDoesNotChangeResults) {
  // The locale counts references to the facet and deletes it with the last one, so the bare new
  // needs no delete.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
  EXPECT_EQ(NumberFormat::General(1.5f), "1.5");
  EXPECT_EQ(NumberFormat::Fixed(1234.5, 1), "1234.5");
  EXPECT_EQ(NumberFormat::Grouped(1234), "1,234");
  EXPECT_EQ(NumberFormat::ParseFloat("1.5"), 1.5f);
  EXPECT_EQ(NumberFormat::ParseFloat("1,5"), std::nullopt);
  // The expectations above do not end the test when they fail, so the old locale is restored
  // either way.
  std::locale::global(previous);
}

TEST_F(NumberFormatTest, CulturesByName) {
  EXPECT_EQ(Culture::Find("en-US"), Culture::English());
  // Letter case does not matter, and the language without a region is enough.
  EXPECT_EQ(Culture::Find("EN"), Culture::English());
  EXPECT_EQ(Culture::Find("tr-TR"), Culture::Turkish());
  EXPECT_EQ(Culture::Find("tr"), Culture::Turkish());
  EXPECT_EQ(Culture::Find(""), Culture::Invariant());
  EXPECT_EQ(Culture::Find("invariant"), Culture::Invariant());
  EXPECT_EQ(Culture::Find("xx-YY"), std::nullopt);
  EXPECT_EQ(NumberFormat::CurrentCulture(), Culture::English());
  NumberFormat::SetCurrentCulture(*Culture::Find("tr"));
  EXPECT_EQ(NumberFormat::CurrentCulture().decimalSeparator, ',');
}

}  // namespace
}  // namespace engine
