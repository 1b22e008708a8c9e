#pragma once

#include "scenes/data_reader.hpp"
#include "scenes/day_scene_data.hpp"

namespace busdrive::scenes {

/// How far a route's first and last path points may lie from the bays of the
/// level's start and end stops, in metres.
inline constexpr float kRouteToStopTolerance = 3.0f;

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
///   in the bays (see SlackOf).
/// Returns whether the content had no fault.
bool ValidateDaySceneData(const DaySceneData& data, DataReader& reader);

}  // namespace busdrive::scenes
