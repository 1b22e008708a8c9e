/*
 * Loads a whole file into memory, checking its kind and size before opening it, and turns failed
 * checks and reads into messages carrying the path.
 */
#include "scenes/data_file.hpp"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace busdrive::scenes {

DataFileText ReadDataFile(const std::filesystem::path& file) {
  const auto refuse = [&](const std::string& why) {
    return DataFileText{std::nullopt, file.string() + ": file: " + why};
  };
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return refuse("does not exist");
  if (!std::filesystem::is_regular_file(status)) return refuse("is not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return refuse("cannot be read");
  if (size > kMaxDataFileBytes) {
    return refuse(fmt::format("is {} bytes; a data file may hold at most {} MiB", size,
                              kMaxDataFileBytes >> 20));
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  // A file that shrank after it was measured ends the read early and is refused, so a partial text
  // is not returned. An empty file passes and gives an empty text, not a fault.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
    return refuse("cannot be read");
  }
  return {std::move(text), {}};
}

}  // namespace busdrive::scenes
