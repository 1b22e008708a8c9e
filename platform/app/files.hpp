#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Folders on the device (the save folder, the player's picture folders).
/// Failures are logged with the path and the system's reason; nothing throws.
class Directory {
 public:
  [[nodiscard]] static bool Exists(const std::filesystem::path& folder);
  /// Creates the folder and any missing parents; true when it exists afterwards.
  static bool CreateDirectory(const std::filesystem::path& folder);
  /// Full paths (the folder joined with each name) of the regular files directly
  /// in the folder, sorted by name so that "the first file" is the same on every
  /// file system. A missing or unreadable folder gives an empty list (logged).
  [[nodiscard]] static std::vector<std::string> GetFiles(const std::filesystem::path& folder);
  /// As above, only names ending in `extension` (".png"), ignoring case.
  [[nodiscard]] static std::vector<std::string> GetFiles(const std::filesystem::path& folder,
                                                         std::string_view extension);
  /// A new, empty folder in the system's temporary folder, named `prefix`
  /// and six random characters; only this process can enter it. nullopt
  /// (logged) when it cannot be made. The caller removes it.
  [[nodiscard]] static std::optional<std::filesystem::path> CreateTemporary(
      std::string_view prefix);
};

/// Whole-file reads and writes (binary, no newline translation). Failures are
/// logged with the path and the system's reason; nothing throws.
class File {
 public:
  /// True for an existing regular file.
  [[nodiscard]] static bool Exists(const std::filesystem::path& file);
  [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ReadAllBytes(
      const std::filesystem::path& file);
  [[nodiscard]] static std::optional<std::string> ReadAllText(const std::filesystem::path& file);
  /// Creates or replaces the file; its folder must exist.
  static bool WriteAllBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
  static bool WriteAllText(const std::filesystem::path& file, std::string_view text);
};

}  // namespace engine
