/*
 * Turns bytes into hyphen-joined hexadecimal text and back. Writing gives fixed two-digit
 * upper-case pairs; reading is looser, as a piece may have one digit or many, so long as its value
 * fits a byte. What is written reads back as the same bytes, except that no bytes give an empty
 * text, which the reader rejects.
 */
#include "save/hex_pairs.hpp"

#include "save/cipher_error.hpp"

namespace Korvane::Utils {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

std::uint8_t ParsePiece(std::string_view piece, std::size_t index) {
  const std::string where = "cipher text piece " + std::to_string(index + 1);
  if (piece.empty()) throw CipherError(where + " is empty");
  int value = 0;
  for (const char digit : piece) {
    const int digitValue = HexValue(digit);
    if (digitValue < 0) throw CipherError(where + " is not hexadecimal");
    value = value * 16 + digitValue;
    // Leading zeros are allowed, so the bound is checked as the value grows.
    if (value > 0xFF) throw CipherError(where + " exceeds 255");
  }
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::string ToHexPairs(std::span<const std::uint8_t> bytes) {
  std::string text;
  if (bytes.empty()) return text;
  // Two digits a byte and a hyphen between neighbours: 3 bytes need 8 characters. With no bytes
  // the subtraction would wrap round, hence the early return.
  text.reserve(bytes.size() * 3 - 1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

std::vector<std::uint8_t> ParseHexPairs(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 3 + 1);
  std::size_t start = 0;
  while (true) {
    const std::size_t hyphen = text.find('-', start);
    const std::string_view piece = text.substr(
        start, hyphen == std::string_view::npos ? std::string_view::npos : hyphen - start);
    // A trailing hyphen leaves an empty last piece, so "0A-" throws for piece 2.
    bytes.push_back(ParsePiece(piece, bytes.size()));
    if (hyphen == std::string_view::npos) break;
    start = hyphen + 1;
  }
  return bytes;
}

}  // namespace Korvane::Utils
