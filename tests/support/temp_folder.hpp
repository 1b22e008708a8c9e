#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

/// A fresh, empty folder under the system's temporary directory, removed with
/// everything in it when the object goes out of scope. Each instance gets its own
/// name (process id, a counter and random bits), so parallel test processes never
/// share one.
class TempFolder {
 public:
  /// `label` becomes part of the folder name, to tell leftovers apart.
  explicit TempFolder(std::string_view label = "test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  /// `path() / relative`.
  [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }

 private:
  std::filesystem::path path_;
  bool created_ = false;
};

/// Whole-file helpers for tests (binary, no newline translation). ReadFileBytes
/// fails the current test (and returns "") when the file cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace testing_support
