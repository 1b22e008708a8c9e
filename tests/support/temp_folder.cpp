#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace testing_support {

TempFolder::TempFolder(std::string_view label) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = "busdrive-" + std::string(label) + "-" + std::to_string(::getpid()) +
                             "-" + std::to_string(counter++) + "-" + std::to_string(random());
    std::error_code error;
    // create_directory is false (no error) when the name is taken: try another.
    if (std::filesystem::create_directory(base / name, error)) {
      path_ = base / name;
      created_ = true;
      return;
    }
  }
  ADD_FAILURE() << "could not create a temporary folder under " << base;
  path_ = base / "busdrive-temp-folder-failed";  // not ours: never removed
}

TempFolder::~TempFolder() {
  if (!created_) return;
  std::error_code error;
  std::filesystem::remove_all(path_, error);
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
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

}  // namespace testing_support
