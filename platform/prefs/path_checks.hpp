#pragma once

// Internal to platform/prefs.

#include <filesystem>
#include <optional>

namespace engine::detail {

/// The folder itself, or the nearest of its parents that exists, when that is
/// not a folder: the file that keeps the folder from being made or used.
[[nodiscard]] std::optional<std::filesystem::path> FileInTheWay(
    const std::filesystem::path& folder);

}  // namespace engine::detail
