#include "scenes/day_scene_loader.hpp"

#include <fstream>
#include <sstream>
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
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    return {std::nullopt, {file.string() + ": file: does not exist"}};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in || std::filesystem::is_directory(file, error)) {
    return {std::nullopt, {file.string() + ": file: cannot be read"}};
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadDaySceneData(text.str(), file.string());
}

DaySceneLoad LoadBuiltInDayScene() {
  return LoadDaySceneData(BuiltInDaySceneText(), kDaySceneDataFile);
}

std::string_view BuiltInDaySceneText() {
  return {reinterpret_cast<const char*>(detail::kDaySceneJson), sizeof(detail::kDaySceneJson)};
}

}  // namespace busdrive::scenes
