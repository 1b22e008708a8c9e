#include "scenes/day_scene_loader.hpp"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

#include "day_scene_builtin.hpp"
#include "scenes/data_reader.hpp"
#include "scenes/day_scene_parser.hpp"
#include "scenes/day_scene_validator.hpp"

namespace busdrive::scenes {

DaySceneLoad LoadDaySceneData(std::string_view text, const std::string& fileName) {
  DataReader reader(fileName);
  DaySceneData data;
  DaySceneLoad load;
  if (ParseDaySceneData(text, reader, data) && ValidateDaySceneData(data, reader)) {
    load.data = std::move(data);
  }
  load.errors = reader.errors();
  return load;
}

DaySceneLoad LoadDaySceneFile(const std::filesystem::path& file) {
  const auto refuse = [&](const std::string& why) -> DaySceneLoad {
    return {std::nullopt, {file.string() + ": file: " + why}};
  };
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) return refuse("does not exist");
  // A directory, a device or a pipe is no data file, and /dev/zero never ends.
  if (!std::filesystem::is_regular_file(status)) return refuse("is not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return refuse("cannot be read");
  if (size > kMaxDataFileBytes) {
    return refuse(fmt::format("is {} bytes; a data file may hold at most {} MiB", size,
                              kMaxDataFileBytes >> 20));
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
    return refuse("cannot be read");
  }
  return LoadDaySceneData(text, file.string());
}

DaySceneLoad LoadBuiltInDayScene() {
  return LoadDaySceneData(BuiltInDaySceneText(), kDaySceneDataFile);
}

std::string_view BuiltInDaySceneText() {
  return {reinterpret_cast<const char*>(detail::kDaySceneJson), sizeof(detail::kDaySceneJson)};
}

}  // namespace busdrive::scenes
