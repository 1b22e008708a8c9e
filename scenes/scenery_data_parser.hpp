#pragma once

#include <nlohmann/json_fwd.hpp>

#include "scenes/data_reader.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// Reads the optional top-level section "scenery" of a Day_Scene file into
/// `out` (left empty when the section is absent), reporting each fault of
/// it to `reader`. The format: scenes/README.md.
void ReadSceneryData(DataReader& reader, const nlohmann::json& root,
                     std::optional<SceneryData>& out);

}  // namespace busdrive::scenes
