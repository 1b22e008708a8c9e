/*
 * Turns scene text, taken from a file on disk or from the bytes built into the program, into a
 * result holding either the data or its fault lines. Both sources go through the same parsing and
 * validation.
 */
#include "scenes/day_scene_loader.hpp"

#include "day_scene_builtin.hpp"
#include "scenes/data_file.hpp"
#include "scenes/data_reader.hpp"
#include "scenes/day_scene_parser.hpp"
#include "scenes/day_scene_validator.hpp"

namespace busdrive::scenes {

DaySceneLoad LoadDaySceneData(std::string_view text, const std::string& fileName) {
  DataReader reader(fileName);
  DaySceneData data;
  DaySceneLoad load;
  // The && keeps half-read data from the validator: it runs only after a parse without faults.
  if (ParseDaySceneData(text, reader, data) && ValidateDaySceneData(data, reader)) {
    load.data = std::move(data);
  }
  load.errors = reader.errors();
  return load;
}

DaySceneLoad LoadDaySceneFile(const std::filesystem::path& file) {
  const DataFileText read = ReadDataFile(file);
  if (!read.text) return {std::nullopt, {read.fault}};
  return LoadDaySceneData(*read.text, file.string());
}

DaySceneLoad LoadBuiltInDayScene() {
  return LoadDaySceneData(BuiltInDaySceneText(), kDaySceneDataFile);
}

std::string_view BuiltInDaySceneText() {
  return {reinterpret_cast<const char*>(detail::kDaySceneJson), sizeof(detail::kDaySceneJson)};
}

}  // namespace busdrive::scenes
