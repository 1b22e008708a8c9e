#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/app/temporary_folder.hpp"

namespace testing_support {

/// The runtime's temporary folder, named "busdrive-<label>-" and six random
/// characters; a folder that cannot be made fails the current test.
class TempFolder : public engine::TemporaryFolder {
 public:
  explicit TempFolder(std::string_view label = "test");
};

/// Whole-file helpers for tests (binary, no newline translation). ReadFileBytes
/// fails the current test (and returns "") when the file cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace testing_support
