#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace busdrive::scenes {

/// The largest data file a load reads; a bigger one is refused unread.
inline constexpr std::uintmax_t kMaxDataFileBytes = 16u << 20;

/// A data file's whole text, or why it could not be had.
struct DataFileText {
  std::optional<std::string> text;
  /// "<file>: file: <why>" when there is no text.
  std::string fault;
};

/// Reads `file`, refusing unread one that is missing, is not a regular file
/// (a directory, a device, a pipe: /dev/zero never ends) or is bigger than
/// kMaxDataFileBytes.
[[nodiscard]] DataFileText ReadDataFile(const std::filesystem::path& file);

}  // namespace busdrive::scenes
