/*
 * Prints and parses numbers with the separators, signs and symbols of one process-wide current
 * culture. Floating-point output expands the value to exact decimal digits, rounds those digits
 * and then lays them out, so a half is judged on the value really stored. Parsing checks the
 * culture's characters and, for floats, rewrites the text in the plain syntax std::from_chars
 * reads. The current culture has no lock here, so it must not be set while another thread formats
 * or parses.
 */
#include "platform/text/number_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

/// A non-negative decimal d1.d2d3... x 10^exponent, with no leading or trailing
/// zeros in `digits`.
/// Empty `digits` means zero.
struct Decimal {
  // Most significant digit first, as characters: 1250 is "125" with exponent 3.
  std::string digits;
  int exponent = 0;
};

// Significant digits that make std::to_chars print a value exactly: a float's
// exact decimal expansion has at most 112 of them, a double's at most 767.
constexpr int kExactFloatDigits = 120;
constexpr int kExactDoubleDigits = 770;

/// The exact decimal expansion of a finite, positive value.
Decimal ExactDecimal(double magnitude, int precision) {
  // The largest precision passed is 770, which needs at most 777 characters: the leading digit,
  // the point, 770 digits and an exponent such as e-308.
  std::array<char, kExactDoubleDigits + 16> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, precision);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  // "d.ddddde+XX" or "de+XX".
  const std::size_t e = text.find('e');
  Decimal decimal;
  for (char c : text.substr(0, e)) {
    if (c != '.') decimal.digits.push_back(c);
  }
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  // std::from_chars takes a leading minus but not a plus, so "+02" would fail to parse as it
  // stands.
  if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  decimal.exponent = exponent;
  while (!decimal.digits.empty() && decimal.digits.back() == '0') decimal.digits.pop_back();
  return decimal;
}

/// Keeps `keep` significant digits, rounding the exact value half away from zero:
/// since the digits are exact, "the first dropped digit is 5 or more" is that rule.
Decimal RoundHalfAwayFromZero(Decimal value, long long keep) {
  const auto size = static_cast<long long>(value.digits.size());
  if (keep >= size) return value;
  // The first digit then lies too low for rounding to reach the last kept place: 0.04 with no
  // decimals has exponent -2 and keep -1, so it becomes zero.
  if (keep < 0) return {};
  // With keep 0 the first digit alone decides: 0.5 with no decimals drops its '5', rounds up from
  // no digits and becomes 1.
  const bool up = value.digits[static_cast<std::size_t>(keep)] >= '5';
  value.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    // Carries through nines from the right: 1.299 kept to 3 digits goes from "129" to "120" to
    // "130", and the zero is stripped below.
    auto it = value.digits.rbegin();
    for (; it != value.digits.rend() && *it == '9'; ++it) *it = '0';
    // Reached when the kept digits were all nines or there were none; the new leading 1 stands one
    // power higher.
    if (it == value.digits.rend()) {
      value.digits.insert(value.digits.begin(), '1');  // 9.99 -> 10.0
      ++value.exponent;
    } else {
      ++*it;
    }
  }
  while (!value.digits.empty() && value.digits.back() == '0') value.digits.pop_back();
  if (value.digits.empty()) value.exponent = 0;
  return value;
}

/// The digit of 10^power in `value`.
char DigitAt(const Decimal& value, int power) {
  // The first digit stands at 10^exponent, so the index grows as the power falls: in 12.5 ("125",
  // exponent 1) power -1 is index 2, the '5'. Powers beyond the stored digits read as zero.
  const long long index = static_cast<long long>(value.exponent) - power;
  if (index < 0 || index >= static_cast<long long>(value.digits.size())) return '0';
  return value.digits[static_cast<std::size_t>(index)];
}

/// Writes the integer part and `fractionDigits` decimals of `value`.
void AppendFixed(std::string& out, const Decimal& value, int fractionDigits, char separator) {
  // Values below 1 still need a zero before the separator. For 0.05 ("5", exponent -2) the loop
  // below then adds '0' and '5'.
  if (value.digits.empty() || value.exponent < 0) {
    out.push_back('0');
  } else {
    for (int power = value.exponent; power >= 0; --power) out.push_back(DigitAt(value, power));
  }
  if (fractionDigits > 0) {
    out.push_back(separator);
    for (int power = -1; power >= -fractionDigits; --power) out.push_back(DigitAt(value, power));
  }
}

/// The decimal digits of |value| (works for the most negative value too).
std::string MagnitudeDigits(long long value) {
  std::array<char, 24> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string digits(buffer.data(), result.ptr);
  // Erasing the sign afterwards avoids negating the lowest long long, whose magnitude does not fit
  // the type.
  if (value < 0) digits.erase(0, 1);
  return digits;
}

// Adds the sign last, so that padding and grouping never count it as a digit.
std::string Signed(long long value, std::string magnitude) {
  if (value < 0) magnitude.insert(magnitude.begin(), NumberFormat::CurrentCulture().negativeSign);
  return magnitude;
}

// Gives nullopt for a finite value. The formatters call this first because the exact expansion
// needs finite input.
std::optional<std::string> NonFinite(double value) {
  const Culture& culture = NumberFormat::CurrentCulture();
  if (std::isnan(value)) return culture.nanSymbol;
  if (std::isinf(value)) {
    return value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
  }
  return std::nullopt;
}

// White space allowed around a number: space and \t \n \v \f \r.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

Culture& Current() {
  // Built on first use, so it is ready even when a static initialiser elsewhere formats a number.
  static Culture culture = Culture::English();
  return culture;
}

}  // namespace

const Culture& Culture::English() {
  static const Culture culture{.name = "en-US"};
  return culture;
}

const Culture& Culture::Turkish() {
  static const Culture culture{.name = "tr-TR", .decimalSeparator = ',', .groupSeparator = '.'};
  return culture;
}

const Culture& Culture::Invariant() {
  static const Culture culture{.name = ""};
  return culture;
}

std::optional<Culture> Culture::Find(std::string_view name) {
  if (EqualsIgnoringCase(name, "en-US") || EqualsIgnoringCase(name, "en")) return English();
  if (EqualsIgnoringCase(name, "tr-TR") || EqualsIgnoringCase(name, "tr")) return Turkish();
  if (name.empty() || EqualsIgnoringCase(name, "invariant")) return Invariant();
  return std::nullopt;
}

const Culture& NumberFormat::CurrentCulture() { return Current(); }

// Assigns into the one shared object, so the caller's culture need not outlive the call, but
// references obtained earlier from CurrentCulture show the new contents.
void NumberFormat::SetCurrentCulture(const Culture& culture) { Current() = culture; }

std::string NumberFormat::Int(long long value) { return Signed(value, MagnitudeDigits(value)); }

std::string NumberFormat::Grouped(long long value) {
  const std::string digits = MagnitudeDigits(value);
  std::string grouped;
  grouped.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before a digit when the count from it to the end is a multiple of three: in
    // 1234567 at i = 1 and i = 4, giving groups 1, 234 and 567. The i > 0 test keeps one off the
    // front of 123.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(CurrentCulture().groupSeparator);
    grouped.push_back(digits[i]);
  }
  return Signed(value, std::move(grouped));
}

std::string NumberFormat::Padded(long long value, int digits) {
  std::string magnitude = MagnitudeDigits(value);
  // The width counts digits only: -7 padded to 3 gives 007 behind the sign. A longer number is
  // never cut.
  const auto width = static_cast<std::size_t>(std::max(digits, 1));
  if (magnitude.size() < width) magnitude.insert(0, width - magnitude.size(), '0');
  return Signed(value, std::move(magnitude));
}

// Prints at most seven significant digits, without trailing zeros. Widening to double is exact, so
// the digits are those of the float itself: 0.1f is 0.10000000149..., which rounds to the single
// digit 1 at exponent -1.
std::string NumberFormat::General(float value) {
  if (auto symbol = NonFinite(value)) return *symbol;
  if (value == 0.0f) return "0";  // negative zero too prints without a sign

  const Culture& culture = CurrentCulture();
  const Decimal rounded = RoundHalfAwayFromZero(
      ExactDecimal(std::fabs(static_cast<double>(value)), kExactFloatDigits), 7);
  std::string out;
  if (value < 0) out.push_back(culture.negativeSign);

  // Read after rounding, which can raise it: 0.0001f is stored as 9.99999974...e-5 but rounds to 1
  // at exponent -4, and so keeps the plain form.
  const int exponent = rounded.exponent;
  if (exponent >= 7 || exponent < -4) {
    // A nonzero value keeps at least one digit through rounding, so front() is valid here.
    out.push_back(rounded.digits.front());
    if (rounded.digits.size() > 1) {
      out.push_back(culture.decimalSeparator);
      out.append(rounded.digits, 1, std::string::npos);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? culture.negativeSign : culture.positiveSign);
    const std::string exponentDigits = MagnitudeDigits(exponent);
    // The exponent has at least two digits: ten million ends in 07.
    if (exponentDigits.size() < 2) out.push_back('0');
    out += exponentDigits;
  } else {
    // The power of the last kept digit: 12.5 gives 1 - 3 + 1 = -1, so one decimal. For 1200 ("12",
    // exponent 3) it is 2, so there are no decimals and AppendFixed fills in the zeros.
    const int lowestPower = exponent - static_cast<int>(rounded.digits.size()) + 1;
    AppendFixed(out, rounded, std::max(0, -lowestPower), culture.decimalSeparator);
  }
  return out;
}

// Rounds the stored value, not the number as written in source: 2.675 is held slightly below that
// and gives 2.67 at two decimals, while 0.125 is held exactly and gives 0.13.
std::string NumberFormat::Fixed(double value, int decimals) {
  if (auto symbol = NonFinite(value)) return *symbol;
  decimals = std::clamp(decimals, 0, 99);
  const Culture& culture = CurrentCulture();

  Decimal rounded;
  // Zero skips the expansion, which needs a positive value, and leaves the digits empty.
  if (value != 0.0) {
    // The digit count follows from the exponent: 12.345 with one decimal keeps 1 + 1 + 1 = 3
    // digits, giving 12.3.
    const Decimal exact = ExactDecimal(std::fabs(value), kExactDoubleDigits);
    // Keep the digits down to the power 10^-decimals.
    rounded = RoundHalfAwayFromZero(exact, static_cast<long long>(exact.exponent) + 1 + decimals);
  }
  std::string out;
  // A value that rounds to zero prints without a sign.
  if (value < 0 && !rounded.digits.empty()) out.push_back(culture.negativeSign);
  AppendFixed(out, rounded, decimals, culture.decimalSeparator);
  return out;
}

// Takes white space around an optional culture sign and digits only. A group separator, a sign
// alone or a value outside int gives nullopt.
std::optional<int> NumberFormat::ParseInt(std::string_view text) {
  const Culture& culture = CurrentCulture();
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && text.front() == culture.negativeSign) {
    negative = true;
    text.remove_prefix(1);
  } else if (!text.empty() && text.front() == culture.positiveSign) {
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;

  // One more than the largest int, because that magnitude is valid after a minus sign. The loop
  // lets it through, and the positive case is refused afterwards.
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  long long magnitude = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > kLimit) return std::nullopt;  // stop before long long could overflow
  }
  if (negative) return static_cast<int>(-magnitude);
  if (magnitude == kLimit) return std::nullopt;
  return static_cast<int>(magnitude);
}

// Walks the text once with i: sign, integer digits, separator, fraction digits, exponent. Whatever
// is left over after that rejects the whole text, including group separators and inner spaces.
std::optional<float> NumberFormat::ParseFloat(std::string_view text) {
  const Culture& culture = CurrentCulture();
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (text == culture.nanSymbol) return std::numeric_limits<float>::quiet_NaN();
  if (text == culture.positiveInfinitySymbol) return std::numeric_limits<float>::infinity();
  if (text == culture.negativeInfinitySymbol) return -std::numeric_limits<float>::infinity();

  std::size_t i = 0;
  // Takes start by value, so it still marks the beginning of the run after the loop has moved i.
  const auto digitsFrom = [&](std::size_t start) {
    while (i < text.size() && IsDigit(text[i])) ++i;
    return text.substr(start, i - start);
  };
  bool negative = false;
  if (text[i] == culture.negativeSign) {
    negative = true;
    ++i;
  } else if (text[i] == culture.positiveSign) {
    ++i;
  }
  const std::string_view integerDigits = digitsFrom(i);
  std::string_view fractionDigits;
  if (i < text.size() && text[i] == culture.decimalSeparator) {
    ++i;
    fractionDigits = digitsFrom(i);
  }
  // One side may be missing: with '.' as the separator, ".5" and "5." both parse, but "." alone
  // does not.
  if (integerDigits.empty() && fractionDigits.empty()) return std::nullopt;

  // Clamped: any exponent this large overflows or underflows whatever the digits.
  constexpr long long kExponentClamp = 100'000'000;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponentNegative = false;
    if (i < text.size() && text[i] == culture.negativeSign) {
      exponentNegative = true;
      ++i;
    } else if (i < text.size() && text[i] == culture.positiveSign) {
      ++i;
    }
    const std::string_view exponentDigits = digitsFrom(i);
    if (exponentDigits.empty()) return std::nullopt;
    // Clamping at every digit keeps the sum at or below 10^9 + 9, however long the exponent is.
    for (char c : exponentDigits) exponent = std::min(exponent * 10 + (c - '0'), kExponentClamp);
    if (exponentNegative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  // Rebuilt in the one syntax std::from_chars reads (no locale involved).
  std::string canonical;
  // Under the Turkish culture "1,5e2" is rebuilt as "1.5e2".
  canonical.reserve(text.size() + 16);
  if (negative) canonical.push_back('-');
  canonical += integerDigits.empty() ? std::string_view("0") : integerDigits;
  if (!fractionDigits.empty()) {
    canonical.push_back('.');
    canonical += fractionDigits;
  }
  canonical.push_back('e');
  if (exponent < 0) canonical.push_back('-');
  canonical += MagnitudeDigits(exponent);

  float value = 0.0f;
  const auto result = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value,
                                      std::chars_format::general);
  if (result.ptr != canonical.data() + canonical.size()) return std::nullopt;
  // Overflow and underflow share this code and leave value unset, so the digits must tell them
  // apart.
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range either way: decide by the decimal exponent of the first nonzero digit.
    long long scientificExponent = exponent;
    // Leading zeros do not count: 0012e40 has two integer digits that matter, so 40 + 2 - 1 = 41,
    // an overflow.
    const std::size_t firstInteger = integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos) {
      scientificExponent += static_cast<long long>(integerDigits.size() - firstInteger) - 1;
    } else if (const std::size_t firstFraction = fractionDigits.find_first_not_of('0');
               firstFraction != std::string_view::npos) {
      // The first fraction digit stands at 10^-1: 0.001e-50 has two zeros before its 1, so -50 - 3
      // = -53, which reads as zero.
      scientificExponent -= static_cast<long long>(firstFraction) + 1;
    }
    // Out-of-range values are either huge or far below 1, so the sign of the exponent is enough to
    // decide.
    if (scientificExponent >= 0) return std::nullopt;  // overflow
    return negative ? -0.0f : 0.0f;                    // underflow reads as zero
  }
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace engine
