#pragma once

#include <string_view>

#include "scenes/data_reader.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// Reads the text of a Day_Scene data file into `out`: malformed JSON, and
/// fields that are missing, of the wrong type or out of range (sizes at or
/// below zero, a path of fewer than two points), are reported to `reader`.
/// Whether the content fits together (references, routes, clocks) is the
/// validator's job. Returns whether the file read without a fault.
bool ParseDaySceneData(std::string_view text, DataReader& reader, DaySceneData& out);

}  // namespace busdrive::scenes
