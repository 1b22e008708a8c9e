#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Number conventions of a culture: the separators, signs and symbols the game's
/// number formats use.
struct Culture {
  std::string name;
  char decimalSeparator = '.';
  char groupSeparator = ',';
  char negativeSign = '-';
  char positiveSign = '+';
  std::string nanSymbol = "NaN";
  std::string positiveInfinitySymbol = "Infinity";
  std::string negativeInfinitySymbol = "-Infinity";

  static const Culture& English();    // "en-US": 1,234.5
  static const Culture& Turkish();    // "tr-TR": 1.234,5
  static const Culture& Invariant();  // "": like English
  /// Looks a culture up by name ("en-US", "en", "tr-TR", "tr", "" or "invariant"),
  /// ignoring ASCII case; nullopt when unknown.
  static std::optional<Culture> Find(std::string_view name);

  bool operator==(const Culture&) const = default;
};

/// The game's number formats, the texts it writes and reads, in one place. Each
/// follows the current culture; the invariant culture gives the same texts as English.
///
/// Floats print with at most 7 significant digits, and negative zero or a negative
/// value that rounds to zero prints without a sign.
/// Rounding: the exact binary value is rounded half away from zero (so 2.5 -> "3" and
/// 0.125 -> "0.13", where printf would give "2" and "0.12"; 1.005, whose exact value is
/// 1.00499999..., gives "1.00").
/// Nothing here reads the C or C++ global locale: digits come from std::to_chars /
/// std::from_chars, so a program that changes its locale gets the same texts.
/// Not thread-safe: set the culture on the main thread before formatting.
class NumberFormat {
 public:
  /// The culture used by every call; English unless set.
  static const Culture& CurrentCulture();
  static void SetCurrentCulture(const Culture& culture);

  /// "{0}" of an integer: 9 -> "9", -12 -> "-12".
  [[nodiscard]] static std::string Int(long long value);
  /// "N0": digit grouping by the culture, 1234567 -> "1,234,567", -1234 -> "-1,234".
  [[nodiscard]] static std::string Grouped(long long value);
  /// "{0:00}"-style zero padding to `digits` digits: (5, 2) -> "05", (-5, 2) -> "-05",
  /// (123, 2) -> "123". `digits` below 1 counts as 1.
  [[nodiscard]] static std::string Padded(long long value, int digits);
  /// "{0}" of a float: the general form with at most 7 significant digits and no
  /// trailing zeros: 0.1f -> "0.1", 1/3f -> "0.3333333", 100 -> "100". Scientific form
  /// ("1E+07", "1.5E-05": at least two exponent digits) when the decimal exponent of
  /// the rounded value is 7 or more, or -5 or less (so 0.0001 -> "0.0001").
  /// NaN and infinities print as the culture's symbols.
  [[nodiscard]] static std::string General(float value);
  /// "f<n>"/"F<n>": fixed decimals, no grouping: (2.5, 0) -> "3", (0.125, 2) -> "0.13".
  /// `decimals` is clamped to 0..99.
  [[nodiscard]] static std::string Fixed(double value, int decimals);

  /// Culture-aware parsing of a whole text; nullopt when it does not parse or does
  /// not fit. Surrounding white space (space, \t \n \v \f \r) is allowed, and a leading
  /// sign; nothing else may follow the number.
  /// ParseInt: optional sign then ASCII digits ("1e3", "1.0", "1,000" fail).
  [[nodiscard]] static std::optional<int> ParseInt(std::string_view text);
  /// ParseFloat: [sign]digits[<decimal separator>digits][(e|E)[sign]digits], or the
  /// culture's NaN / infinity symbols; the result is the float nearest to the text.
  /// Overflow (beyond float's range) fails; a value too small for a float reads as
  /// zero. Group separators are not accepted, so "1.5" under Turkish is an error
  /// rather than 15.
  [[nodiscard]] static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace engine
