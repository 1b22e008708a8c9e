#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Utils {

/// Writes each byte as two upper-case hexadecimal digits, pairs joined by "-"
/// ({0x0A, 0xFF} -> "0A-FF"); no bytes give "".
[[nodiscard]] std::string ToHexPairs(std::span<const std::uint8_t> bytes);

/// Reads a text split at every "-" into one byte per piece, either letter
/// case. Throws CipherError when a piece is empty, not hexadecimal or above
/// 255; the message names the piece by position, never its content.
[[nodiscard]] std::vector<std::uint8_t> ParseHexPairs(std::string_view text);

}  // namespace Korvane::Utils
