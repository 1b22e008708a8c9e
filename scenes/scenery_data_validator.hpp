#pragma once

#include "scenes/data_reader.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// Limits of the scenery effects, so that no value makes the front end draw
/// what it cannot or the props spin into a blur.
inline constexpr float kMaxPropDegreesPerSecond = 3600.0f;
inline constexpr float kMaxScrollSpeed = 10.0f;     // texture widths per second
inline constexpr float kMaxSceneryLength = 100.0f;  // lamp heights, shafts, windows, lines
inline constexpr float kMaxFlareSize = 1.0f;        // share of the screen's height
inline constexpr float kMaxFlareBrightness = 10.0f;
inline constexpr int kMaxQualityLevelIndex = 16;

/// Checks the scenery section of a parsed Day_Scene file, when there is one,
/// reporting each fault to `reader`:
/// - lists (lamps, water, props, asphalts, road pieces) longer than
///   kMaxListItems; a lamp, water or prop outside the town;
/// - a prop kind other than "windmill", "fan" and "sign"; a prop speed, a
///   scroll speed, a flare or a length beyond its limit; a quality level
///   below 0 or above kMaxQualityLevelIndex; a lamps' sun threshold below 0;
/// - a window larger than its cell of the facade;
/// - no asphalt; an asphalt name used twice; a road look whose asphalt does
///   not exist or whose markings are not "none", "dashed", "solid" or
///   "edges"; a road piece that is not an "avenue" or "street" of the town,
///   or is listed twice; lines wider than a quarter of the road.
void ValidateSceneryData(const DaySceneData& data, DataReader& reader);

}  // namespace busdrive::scenes
