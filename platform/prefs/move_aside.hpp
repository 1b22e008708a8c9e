#pragma once

// Moving a file that is not a preference store out of the way. Internal to
// platform/prefs.

#include <filesystem>
#include <string>
#include <variant>

namespace engine::detail {

/// Renames `file` to `<file>.damaged-YYYYMMDD-HHMMSS` (local time; `-2`, `-3`...
/// when taken; never replacing a file), with SQLite's companions (-journal,
/// -wal, -shm) alongside, so that a fresh file never picks up a journal of the
/// old one. Returns the new path, or why the file could not be moved.
[[nodiscard]] std::variant<std::filesystem::path, std::string> MoveAside(
    const std::filesystem::path& file);

}  // namespace engine::detail
