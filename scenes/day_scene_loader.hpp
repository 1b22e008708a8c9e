#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/data_file.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// The shipped data file of Day_Scene, as messages name it. Its text is
/// compiled into the program, so a run needs no source tree.
inline constexpr const char* kDaySceneDataFile = "scenes/data/day_scene.json";

/// A data file read, parsed and validated in full.
struct DaySceneLoad {
  /// Set only when the file has no fault at all: a file with one fault is
  /// never used, so no scene is ever built from half of it.
  std::optional<DaySceneData> data;
  /// One line per fault: "<file>: <entry>: <fault>".
  std::vector<std::string> errors;
};

/// Parses and validates `text`, naming it `fileName` in messages. Parsing
/// faults are all reported; the validation runs once the file parses.
[[nodiscard]] DaySceneLoad LoadDaySceneData(std::string_view text, const std::string& fileName);
/// Reads the file first; a file that is missing, is not a regular file, is
/// bigger than kMaxDataFileBytes or cannot be read is one fault.
[[nodiscard]] DaySceneLoad LoadDaySceneFile(const std::filesystem::path& file);
/// The shipped file.
[[nodiscard]] DaySceneLoad LoadBuiltInDayScene();
/// The text of the shipped file.
[[nodiscard]] std::string_view BuiltInDaySceneText();

}  // namespace busdrive::scenes
