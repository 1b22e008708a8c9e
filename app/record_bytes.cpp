/*
 * Turns record fields into little-endian bytes and back, and frames a finished body with a mark, a
 * version, its size and a checksum. Numbers pass through the two Little methods, which fix the
 * byte order whatever the machine's own is. A reader keeps its first fault, after which further
 * reads give zero or empty text, so a decoder can read several fields in a row and test ok() once.
 */
#include "app/record_bytes.hpp"

#include <fmt/format.h>

#include <bit>
#include <cmath>

namespace busdrive {

std::uint32_t Crc32(const char* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<unsigned char>(data[i]);
    // `0u - (crc & 1u)` is all ones for a set low bit and 0 otherwise, so the polynomial is mixed
    // in only when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void ByteWriter::F32(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

void ByteWriter::Text(const std::string& text) {
  U16(static_cast<std::uint16_t>(text.size()));
  bytes_ += text;
}

void ByteWriter::Little(std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void ByteReader::Fail(std::string fault) {
  if (fault_.empty()) fault_ = std::move(fault);
}

std::uint64_t ByteReader::Little(int size, const char* what) {
  if (!ok()) return 0;
  if (left() < static_cast<std::size_t>(size)) {
    Fail(fmt::format("cut short in {}", what));
    return 0;
  }
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i) {
    // Going through unsigned char keeps a byte of 0x80 or more from spreading its sign; the bytes
    // 34 12 (hex) give 0x1234.
    value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
  }
  at_ += static_cast<std::size_t>(size);
  return value;
}

float ByteReader::F32(const std::string& what) {
  const float value = std::bit_cast<float>(U32(what.c_str()));
  if (ok() && !std::isfinite(value)) Fail(fmt::format("{} is not a finite number", what));
  return ok() ? value : 0.0f;
}

float ByteReader::F32In(const std::string& what, float low, float high) {
  const float value = F32(what);
  // Both bounds are allowed. A value outside them is still returned, so callers must test ok().
  if (ok() && (value < low || value > high)) {
    Fail(fmt::format("{} is {}, outside {} to {}", what, value, low, high));
  }
  return value;
}

std::string ByteReader::Text(const std::string& what, std::size_t longest) {
  const auto size = static_cast<std::size_t>(Little(2, what.c_str()));
  if (!ok()) return {};
  if (size > longest) {
    Fail(fmt::format("{} is {} bytes long, more than {}", what, size, longest));
    return {};
  }
  if (left() < size) {
    Fail(fmt::format("cut short in {}", what));
    return {};
  }
  std::string text = bytes_.substr(at_, size);
  at_ += size;
  return text;
}

std::uint32_t ByteReader::Count(const char* what, std::size_t smallest) {
  const std::uint32_t count = U32(what);
  // With 28-byte items and 100 bytes left, a count of 3 passes (84) and 4 fails (112), which
  // bounds the caller's loop by the real size.
  if (ok() && static_cast<std::uint64_t>(count) * smallest > left()) {
    Fail(fmt::format("{} says {}, more than the file holds", what, count));
    return 0;
  }
  return ok() ? count : 0;
}

std::string FramedFile(std::string_view magic, std::uint16_t version, const std::string& body) {
  ByteWriter file;
  file.bytes().append(magic.data(), magic.size());
  file.U16(version);
  file.U16(0);
  file.U32(static_cast<std::uint32_t>(body.size()));
  file.bytes() += body;
  file.U32(Crc32(body.data(), body.size()));
  return std::move(file.bytes());
}

}  // namespace busdrive
