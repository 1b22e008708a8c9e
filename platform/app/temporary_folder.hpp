#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// A new, empty folder in the system's temporary folder (Directory::CreateTemporary),
/// removed with everything in it when the object goes out of scope.
class TemporaryFolder {
 public:
  /// `prefix` starts the folder's name, to tell leftovers apart. When the folder
  /// cannot be made (logged), `path()` is empty and nothing is removed.
  explicit TemporaryFolder(std::string_view prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  /// Empty when the folder could not be made.
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  /// `path() / relative`.
  [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
