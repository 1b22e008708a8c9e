#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace busdrive {

/// CRC-32 (the polynomial of zip and PNG) of `size` bytes.
[[nodiscard]] std::uint32_t Crc32(const char* data, std::size_t size);

/// A whole file of the project's record formats: the `magic` mark, the
/// `version`, a reserved 0, the body's size, the body and its CRC-32.
[[nodiscard]] std::string FramedFile(std::string_view magic, std::uint16_t version,
                                     const std::string& body);

/// Little-endian fields, appended to a byte string.
class ByteWriter {
 public:
  void U8(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void U16(std::uint16_t value) { Little(value, 2); }
  void U32(std::uint32_t value) { Little(value, 4); }
  void U64(std::uint64_t value) { Little(value, 8); }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void F32(float value);
  /// A length of two bytes, then the bytes.
  void Text(const std::string& text);
  [[nodiscard]] std::string& bytes() { return bytes_; }

 private:
  void Little(std::uint64_t value, int size);
  std::string bytes_;
};

/// Reads little-endian fields from `bytes` between `begin` and `end`; the
/// first fault stops it (every later read gives 0) and is kept, naming the field.
class ByteReader {
 public:
  ByteReader(const std::string& bytes, std::size_t begin, std::size_t end)
      : bytes_(bytes), at_(begin), end_(end) {}

  [[nodiscard]] bool ok() const { return fault_.empty(); }
  [[nodiscard]] const std::string& fault() const { return fault_; }
  [[nodiscard]] std::size_t left() const { return end_ - at_; }
  void Fail(std::string fault);

  std::uint64_t Little(int size, const char* what);
  std::uint8_t U8(const char* what) { return static_cast<std::uint8_t>(Little(1, what)); }
  std::uint32_t U32(const char* what) { return static_cast<std::uint32_t>(Little(4, what)); }
  std::uint64_t U64(const char* what) { return Little(8, what); }
  std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }
  /// A finite float.
  float F32(const std::string& what);
  /// A finite float from `low` to `high`.
  float F32In(const std::string& what, float low, float high);
  /// Text of at most `longest` bytes.
  std::string Text(const std::string& what, std::size_t longest);
  /// A count of items of at least `smallest` bytes each, which the bytes left can hold.
  std::uint32_t Count(const char* what, std::size_t smallest);

 private:
  const std::string& bytes_;
  std::size_t at_;
  std::size_t end_;
  std::string fault_;
};

}  // namespace busdrive
