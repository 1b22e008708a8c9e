#include "save/utf8.hpp"

#include <cstdint>

namespace Korvane::Utils {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The accepted range of the second byte of a sequence led by `lead`
// (Unicode table 3-7); later continuation bytes are always 80..BF.
struct SecondByteRange {
  std::uint8_t low;
  std::uint8_t high;
};

constexpr SecondByteRange SecondRange(std::uint8_t lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};  // no overlong three-byte forms
    case 0xED:
      return {0x80, 0x9F};  // no surrogates
    case 0xF0:
      return {0x90, 0xBF};  // no overlong four-byte forms
    case 0xF4:
      return {0x80, 0x8F};  // nothing above U+10FFFF
    default:
      return {0x80, 0xBF};
  }
}

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
constexpr int SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::string ReplaceInvalidUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    const int length = SequenceLength(lead);
    if (length == 0) {
      text += kReplacement;
      ++at;
      continue;
    }
    // Take continuation bytes while they fit; a misfit ends the sequence
    // and is looked at again as a possible lead.
    int taken = 1;
    while (taken < length && at + taken < bytes.size()) {
      const auto next = static_cast<std::uint8_t>(bytes[at + taken]);
      const SecondByteRange range = taken == 1 ? SecondRange(lead) : SecondByteRange{0x80, 0xBF};
      if (next < range.low || next > range.high) break;
      ++taken;
    }
    if (taken == length) {
      text.append(bytes.substr(at, length));
    } else {
      text += kReplacement;
    }
    at += taken;
  }
  return text;
}

}  // namespace Korvane::Utils
