#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace busdrive {

/// The bytes of a record file, or the fault, which names the file. A missing
/// file, one that is not a regular file and one of more than `largest` bytes
/// are refused unread; `what` names the kind in the fault ("a ghost").
[[nodiscard]] std::variant<std::string, std::string> ReadRecordFile(
    const std::filesystem::path& file, std::uintmax_t largest, std::string_view what);

/// Writes `bytes` beside `file` and renames them over it, so a write cut short
/// leaves the old file whole. The fault names the file and the system's reason.
[[nodiscard]] std::optional<std::string> ReplaceRecordFile(const std::filesystem::path& file,
                                                           const std::string& bytes,
                                                           std::string_view what);

}  // namespace busdrive
