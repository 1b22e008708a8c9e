#pragma once

#include <cstddef>

#include "scenes/data_reader.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// How far a route's first and last path points may lie from the bays of the
/// level's start and end stops, in metres.
inline constexpr float kRouteToStopTolerance = 3.0f;

/// Limits of what a scene may hold, so that no value of a data file can make
/// the game build a town it cannot hold or count beyond its integers.
inline constexpr float kMaxTownSize = 10000.0f;  // metres along either side
inline constexpr std::size_t kMaxListItems = 256;
inline constexpr std::size_t kMaxRoads = 64;  // avenues, and streets
inline constexpr int kMaxCount = 16;          // buildings per side, passengers per bay
inline constexpr double kMaxCheckpointsPerRoute = 500;
inline constexpr float kMaxTimeLimitMinutes = 600.0f;
inline constexpr int kMaxCoins = 1000000;  // a level's reward, the starting balance
inline constexpr int kMaxMetresPerWaypoint = 1000;

/// Checks that the content of a parsed Day_Scene file fits together and can be
/// played, reporting each fault to `reader`:
/// - a stop group with fewer than two stops; names of stops, groups, routes or
///   bus templates used twice;
/// - no numbered level; a level whose start or end stop or route does not
///   exist, whose start and end are the same stop, or whose route does not
///   begin and end at those stops' bays;
/// - an endless level whose group does not exist or does not hold its start stop;
/// - a route without any `Point` checkpoint (no leg as long as its spacing);
/// - a time limit of zero or below zero, a coin reward below zero, a negative
///   starting balance;
/// - roads not in ascending order; no bus template; a bus that cannot park
///   in the bays (see SlackOf);
/// - anything beyond the limits above: a town side, a list (stop groups, stops
///   of a group, routes, points of a path, levels, endless levels, buses,
///   building heights) or a count; a route whose spacing gives more
///   checkpoints; a time limit or coin amount; a road, stop, path point or
///   spawn outside the town's ground (x and z within half its size of 0).
/// The limits are checked before anything is counted from the values.
/// Returns whether the content had no fault.
bool ValidateDaySceneData(const DaySceneData& data, DataReader& reader);

}  // namespace busdrive::scenes
