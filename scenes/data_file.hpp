#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace busdrive::scenes {

/// Reads a data file whole into `text` with the guards every data file gets:
/// it must exist, be a regular file (a folder, a device or a pipe is refused;
/// /dev/zero never ends) and hold at most kMaxDataFileBytes. Returns the
/// fault as "<file>: file: <why>", or none when `text` holds the file.
[[nodiscard]] std::optional<std::string> ReadDataFile(const std::filesystem::path& file,
                                                      std::string& text);

}  // namespace busdrive::scenes
