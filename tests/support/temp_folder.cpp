/*
 * Lets a test make a temporary folder and read or write whole files, recording each failure
 * without ending the test, so the caller runs on after it.
 */
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace testing_support {

TempFolder::TempFolder(std::string_view label)
    : engine::TemporaryFolder("busdrive-" + std::string(label) + "-") {
  if (path().empty()) ADD_FAILURE() << "could not create a temporary folder for " << label;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "cannot read " << file;
    return {};
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  // An empty `bytes` still leaves an empty file, because opening with trunc creates or clears it.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

}  // namespace testing_support
