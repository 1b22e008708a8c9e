/*
 * Checks that parsed scene data fits together: list lengths, places on the town's ground, names
 * that refer to other entries, time limits, rewards, parking room and map cameras. The limits are
 * checked first and end the run when broken; after that the checks report their faults and carry
 * on, so one run can show many. Levels name their stops, groups and routes, and these names are
 * resolved through an Index of pointers into the data. The result depends only on whether the
 * reader's fault count grew, as in the parser.
 */
#include "scenes/day_scene_validator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "scenes/bay_layout.hpp"
#include "scenes/scenery_data_validator.hpp"

namespace busdrive::scenes {
namespace {

// Counts from 1 like the parser's labels, so index 1 with the name "Market" gives: stop group 2
// "Market". An entry without a name is known by its number alone.
std::string Entry(std::string_view kind, std::size_t index, const std::string& name) {
  return name.empty() ? fmt::format("{} {}", kind, index + 1)
                      : fmt::format("{} {} \"{}\"", kind, index + 1, name);
}

// Reports every name given to more than one entry of a kind.
template <class Items, class NameOf>
void CheckUnique(DataReader& reader, std::string_view kind, const Items& items, NameOf nameOf) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& name = nameOf(items[i]);
    // insert reports false when the name was there already, so the first user of a name gets no
    // fault and each later one does: for A, B, A only the third entry is reported. Empty names
    // count as equal too.
    if (!seen.insert(name).second) {
      reader.Fault(Entry(kind, i, name),
                   "the name is already used by another " + std::string(kind));
    }
  }
}

// Looks entries up by name. The pointers are not owned: they point into the vectors of the
// DaySceneData it was built from, and hold only while that data lives and its lists do not change.
struct Index {
  std::map<std::string, const StopData*> stops;
  std::map<std::string, const StopGroupData*> groups;
  std::map<std::string, const RouteData*> routes;
};

Index IndexOf(const DaySceneData& data) {
  Index index;
  for (const StopGroupData& group : data.stopGroups) {
    // emplace keeps the first entry when a name repeats, so references go to that one; CheckUnique
    // reports the repeat.
    index.groups.emplace(group.name, &group);
    // Stops of all groups share one map, since a level names a stop without its group. That is why
    // stop names must be unique across the groups.
    for (const StopData& stop : group.stops) index.stops.emplace(stop.name, &stop);
  }
  for (const RouteData& route : data.routes) index.routes.emplace(route.name, &route);
  return index;
}

// A list longer than kMaxListItems (or `most`).
void CheckLength(DataReader& reader, std::string_view entry, std::string_view key,
                 std::size_t length, std::size_t most = kMaxListItems) {
  // A list of exactly `most` items still passes.
  if (length > most) {
    reader.Fault(entry, fmt::format("\"{}\" has {} items; at most {}", key, length, most));
  }
}

void CheckCount(DataReader& reader, std::string_view entry, std::string_view key, int count) {
  // Only the upper end is tested: the counts passed in come from ReadPositive, which covers zero
  // and below.
  if (count > kMaxCount) {
    reader.Fault(entry, fmt::format("\"{}\" is {}; at most {}", key, count, kMaxCount));
  }
}

// Every list and count of the file within its limit; false when one is not.
bool CheckLimits(const DaySceneData& data, DataReader& reader) {
  // The function's own starting count, so that its result tells of the limits only and not of
  // earlier faults.
  const std::size_t faultsBefore = reader.errors().size();
  const TownData& town = data.town;
  if (town.groundSize.x > kMaxTownSize || town.groundSize.y > kMaxTownSize) {
    reader.Fault("town", fmt::format("\"groundSize\" {} x {} m is bigger than {} m a side",
                                     town.groundSize.x, town.groundSize.y, kMaxTownSize));
  }
  // Roads have a limit of their own, kMaxRoads, instead of the general one for lists.
  CheckLength(reader, "town", "avenues", town.avenues.size(), kMaxRoads);
  CheckLength(reader, "town", "streets", town.streets.size(), kMaxRoads);
  CheckLength(reader, "town", "buildingHeights", town.buildingHeights.size());
  CheckCount(reader, "town", "buildingsPerSide", town.buildingsPerSide);
  CheckCount(reader, "bay", "passengers", data.bay.passengers);
  CheckLength(reader, "top level", "stopGroups", data.stopGroups.size());
  for (std::size_t i = 0; i < data.stopGroups.size(); ++i) {
    const StopGroupData& group = data.stopGroups[i];
    CheckLength(reader, Entry("stop group", i, group.name), "stops", group.stops.size());
  }
  CheckLength(reader, "top level", "routes", data.routes.size());
  for (std::size_t i = 0; i < data.routes.size(); ++i) {
    CheckLength(reader, Entry("route", i, data.routes[i].name), "path", data.routes[i].path.size());
  }
  CheckLength(reader, "top level", "levels", data.levels.size());
  CheckLength(reader, "top level", "endlessLevels", data.endlessLevels.size());
  CheckLength(reader, "top level", "buses", data.buses.size());
  if (data.picker.metresPerWaypoint > kMaxMetresPerWaypoint) {
    reader.Fault("picker", fmt::format("\"metresPerWaypoint\" is {}; at most {}",
                                       data.picker.metresPerWaypoint, kMaxMetresPerWaypoint));
  }
  // Only the upper end belongs here; an amount below zero is reported at the end of
  // ValidateDaySceneData and does not hold back the other checks.
  if (data.coinsToStart > kMaxCoins) {
    reader.Fault("wallet",
                 fmt::format("\"coinsToStart\" is {}; at most {}", data.coinsToStart, kMaxCoins));
  }
  return reader.errors().size() == faultsBefore;
}

// The town is centred on 0 and groundSize is its full side, so a side of 200 m allows -100 to 100,
// edges included. The y of a Vector2 is the z of the ground.
bool InTown(const TownData& town, engine::Vector2 point) {
  return std::fabs(point.x) <= town.groundSize.x * 0.5f &&
         std::fabs(point.y) <= town.groundSize.y * 0.5f;
}

void CheckInTown(const TownData& town, DataReader& reader, std::string_view entry,
                 std::string_view what, engine::Vector2 point) {
  if (InTown(town, point)) return;
  reader.Fault(entry, fmt::format("{} ({}, {}) lies outside the town: x must be within {} m and z "
                                  "within {} m of 0",
                                  what, point.x, point.y, town.groundSize.x * 0.5f,
                                  town.groundSize.y * 0.5f));
}

// Roads, stops, paths and spawns on the town's ground.
void CheckPlaces(const DaySceneData& data, DataReader& reader) {
  const TownData& town = data.town;
  // Avenues are measured against the x side of the ground and streets against the z side. The loop
  // leaves a list at its first road outside, so each list gets at most one fault.
  for (const auto& [key, roads, half] :
       {std::tuple{"avenues", &town.avenues, town.groundSize.x * 0.5f},
        {"streets", &town.streets, town.groundSize.y * 0.5f}}) {
    for (float road : *roads) {
      if (std::fabs(road) <= half) continue;
      reader.Fault("town", fmt::format("\"{}\" has a road at {} m, outside the town (within {} m "
                                       "of 0)",
                                       key, road, half));
      break;
    }
  }
  // Runs on across the groups instead of starting again in each, which matches the numbering in
  // CheckStopGroups. After a group of three stops, the first stop of the next group is "stop 4".
  std::size_t stopIndex = 0;
  for (const StopGroupData& group : data.stopGroups) {
    for (const StopData& stop : group.stops) {
      CheckInTown(town, reader, Entry("stop", stopIndex++, stop.name), "its bay",
                  stop.bay.position);
    }
  }
  for (std::size_t i = 0; i < data.routes.size(); ++i) {
    const RouteData& route = data.routes[i];
    for (std::size_t point = 0; point < route.path.size(); ++point) {
      // Unlike the roads, each point outside is reported, with its number counted from 1.
      CheckInTown(town, reader, Entry("route", i, route.name),
                  fmt::format("\"path\" point {}", point + 1), route.path[point]);
    }
  }
  for (const auto& [kind, levels] :
       {std::pair{"level", &data.levels}, {"endless level", &data.endlessLevels}}) {
    for (std::size_t i = 0; i < levels->size(); ++i) {
      CheckInTown(town, reader, fmt::format("{} {}", kind, i + 1), "its spawn",
                  (*levels)[i].spawn.position);
    }
  }
  CheckInTown(town, reader, "top level", "\"defaultSpawn\"", data.defaultSpawn.position);
}

// How many checkpoints the route's spacing gives, counted without the int
// conversions of the layout, so that any spacing can be judged.
double CheckpointsOf(const RouteData& route) {
  // Each leg is rounded down on its own and its remainder is not carried over: with a spacing of
  // 10 m, legs of 25 m and 9 m give 2 + 0 = 2, although the path is 34 m long. A tiny spacing can
  // give a count far beyond an int, which a double still holds and compares.
  double count = 0.0;
  // Written as leg + 1 < size because size - 1 would wrap round to a huge number for an empty
  // path.
  for (std::size_t leg = 0; leg + 1 < route.path.size(); ++leg) {
    const double dx = double{route.path[leg + 1].x} - route.path[leg].x;
    const double dz = double{route.path[leg + 1].y} - route.path[leg].y;
    count += std::floor(std::hypot(dx, dz) / route.checkpointSpacing);
  }
  return count;
}

void CheckTown(const TownData& town, DataReader& reader) {
  for (const auto& [key, roads] :
       {std::pair{"avenues", &town.avenues}, {"streets", &town.streets}}) {
    // Equal neighbours pass is_sorted, so adjacent_find looks for them separately: 0, 50, 50 is
    // refused, and the order must be strictly ascending. Looking at neighbours is enough because
    // in a sorted list equal values stand side by side.
    if (roads->size() < 2) {
      reader.Fault("town", fmt::format("\"{}\" needs at least two roads", key));
    } else if (!std::is_sorted(roads->begin(), roads->end()) ||
               std::adjacent_find(roads->begin(), roads->end()) != roads->end()) {
      reader.Fault("town", fmt::format("\"{}\" must be in ascending order", key));
    }
  }
}

void CheckStopGroups(const DaySceneData& data, DataReader& reader) {
  for (std::size_t i = 0; i < data.stopGroups.size(); ++i) {
    const StopGroupData& group = data.stopGroups[i];
    if (group.stops.size() < 2) {
      reader.Fault(Entry("stop group", i, group.name),
                   fmt::format("has {} stop{}; a group needs at least two", group.stops.size(),
                               group.stops.size() == 1 ? "" : "s"));
    }
  }
  // With no groups the loop above has nothing to report, so the empty list needs its own fault.
  if (data.stopGroups.empty()) reader.Fault("top level", "\"stopGroups\" is empty");
  CheckUnique(reader, "stop group", data.stopGroups,
              [](const StopGroupData& group) -> const std::string& { return group.name; });
  // Gathers the stops of all groups into one list, so that a name used in two different groups is
  // found as well. Pointers avoid copying the stops.
  std::vector<const StopData*> stops;
  for (const StopGroupData& group : data.stopGroups) {
    for (const StopData& stop : group.stops) stops.push_back(&stop);
  }
  CheckUnique(reader, "stop", stops,
              [](const StopData* stop) -> const std::string& { return stop->name; });
}

void CheckRoutes(const DaySceneData& data, DataReader& reader) {
  for (std::size_t i = 0; i < data.routes.size(); ++i) {
    const RouteData& route = data.routes[i];
    // The count is a sum of whole numbers, so comparing it with 0 is exact. Zero does not mean a
    // short route: legs of 8 m and 9 m with a spacing of 10 m give none, though together they are
    // 17 m.
    const double checkpoints = CheckpointsOf(route);
    if (checkpoints > kMaxCheckpointsPerRoute) {
      reader.Fault(Entry("route", i, route.name),
                   fmt::format("its \"checkpointSpacing\" of {} m gives {:.3g} checkpoints; a "
                               "route may have at most {}",
                               route.checkpointSpacing, checkpoints, kMaxCheckpointsPerRoute));
    } else if (checkpoints == 0) {
      reader.Fault(Entry("route", i, route.name),
                   fmt::format("has no Point checkpoint: no leg is as long as its "
                               "\"checkpointSpacing\" of {} m",
                               route.checkpointSpacing));
    }
  }
  CheckUnique(reader, "route", data.routes,
              [](const RouteData& route) -> const std::string& { return route.name; });
}

// The route's end at `point` must lie in the bay of `stop`.
void CheckRouteEnd(DataReader& reader, const std::string& entry, const RouteData& route,
                   engine::Vector2 point, const StopData& stop, std::string_view which) {
  // Measured as a circle around the bay's position; the bay's heading and size play no part. A
  // distance equal to the tolerance passes.
  const float distance = glm::length(point - stop.bay.position);
  if (distance > kRouteToStopTolerance) {
    reader.Fault(entry, fmt::format("route \"{}\" {} {:.1f} m away from the bay of its {} stop "
                                    "\"{}\" (at most {} m)",
                                    route.name, which == "start" ? "begins" : "ends", distance,
                                    which, stop.name, kRouteToStopTolerance));
  }
}

void CheckLevel(const LevelData& level, const std::string& entry, const Index& index,
                DataReader& reader) {
  // Finds a stop by name, or reports it and returns null. The checks further down skip a null
  // stop, so a wrong name causes one fault and not a string of them.
  const auto stop = [&](const std::string& name, std::string_view which) -> const StopData* {
    const auto found = index.stops.find(name);
    if (found != index.stops.end()) return found->second;
    reader.Fault(entry, fmt::format("its {} stop \"{}\" does not exist", which, name));
    return nullptr;
  };
  const StopData* start = stop(level.start, "start");
  const StopData* end = stop(level.end, "end");
  // Compares the entries and not the names. The test for null matters: when neither stop exists
  // both pointers are null, and they would otherwise count as the same stop.
  if (start && start == end) {
    reader.Fault(entry, fmt::format("starts and ends at the same stop \"{}\"", level.start));
  }
  const auto route = index.routes.find(level.route);
  if (route == index.routes.end()) {
    reader.Fault(entry, fmt::format("its route \"{}\" does not exist", level.route));
  } else if (route->second->path.size() >= 2) {
    // Only a path with at least two points gets here, so front() and back() exist and are separate
    // points. Each end is checked on its own, so one unknown stop does not hide a fault at the
    // other end.
    if (start)
      CheckRouteEnd(reader, entry, *route->second, route->second->path.front(), *start, "start");
    if (end) CheckRouteEnd(reader, entry, *route->second, route->second->path.back(), *end, "end");
  }
  // Both parts must be zero or more by themselves: 1 minute with -10 seconds is refused although
  // the sum is positive. One of them may be zero, but not both.
  if (level.minutes < 0.0f || level.seconds < 0.0f) {
    reader.Fault(entry, fmt::format("time limit below zero ({} minutes, {} seconds)", level.minutes,
                                    level.seconds));
  } else if (level.minutes == 0.0f && level.seconds == 0.0f) {
    reader.Fault(entry, "time limit is zero (0 minutes, 0 seconds)");
  }
  // Seconds may go past 59, so the limit applies to the total: 1 minute and 90 seconds count as
  // 2.5 minutes.
  if (level.minutes + level.seconds / 60.0f > kMaxTimeLimitMinutes) {
    reader.Fault(entry, fmt::format("time limit of {} minutes, {} seconds is above {} minutes",
                                    level.minutes, level.seconds, kMaxTimeLimitMinutes));
  }
  // A reward of zero is allowed.
  if (level.coins < 0) {
    reader.Fault(entry, fmt::format("coin reward below zero ({})", level.coins));
  } else if (level.coins > kMaxCoins) {
    reader.Fault(entry, fmt::format("coin reward of {} is above {}", level.coins, kMaxCoins));
  }
}

// An endless level starts while its state already counts parking, so a bus
// spawned touching a bay would have its boarding count-down cancelled there.
void CheckSpawnClearOfBays(const DaySceneData& data, const LevelData& level,
                           const std::string& entry, DataReader& reader) {
  for (const StopGroupData& group : data.stopGroups) {
    for (const StopData& stop : group.stops) {
      // Tries the buses in turn with the level's spawn as their pose and stops at the first that
      // meets this bay. A bay therefore gives at most one fault, even if several buses would touch
      // it.
      const auto bus = std::find_if(data.buses.begin(), data.buses.end(), [&](const BusData& b) {
        return MeetsBay(data.bay, stop.bay, b, level.spawn);
      });
      if (bus == data.buses.end()) continue;
      reader.Fault(entry, fmt::format("its spawn puts bus \"{}\" in the bay of stop \"{}\"; an "
                                      "endless level must start clear of every bay",
                                      bus->templateName, stop.name));
    }
  }
}

void CheckLevels(const DaySceneData& data, const Index& index, DataReader& reader) {
  // Ordinary levels are required, while an empty list of endless levels is accepted.
  if (data.levels.empty()) reader.Fault("top level", "\"levels\" is empty");
  for (std::size_t i = 0; i < data.levels.size(); ++i) {
    CheckLevel(data.levels[i], fmt::format("level {}", i + 1), index, reader);
  }
  for (std::size_t i = 0; i < data.endlessLevels.size(); ++i) {
    const LevelData& level = data.endlessLevels[i];
    const std::string entry = fmt::format("endless level {}", i + 1);
    // Endless levels must pass everything an ordinary level does, and then the rules on bays and
    // groups as well.
    CheckLevel(level, entry, index, reader);
    CheckSpawnClearOfBays(data, level, entry, reader);
    const auto group = index.groups.find(level.group);
    if (group == index.groups.end()) {
      reader.Fault(entry, fmt::format("its stop group \"{}\" does not exist", level.group));
      // Without the group there is no list of stops to look for the start in.
      continue;
    }
    // CheckLevel has reported an unknown start stop by now; going on would add a second fault for
    // the same wrong name.
    if (!index.stops.contains(level.start)) continue;  // reported already
    const auto& stops = group->second->stops;
    const bool startInGroup = std::any_of(
        stops.begin(), stops.end(), [&](const StopData& stop) { return stop.name == level.start; });
    if (!startInGroup) {
      reader.Fault(entry, fmt::format("its start stop \"{}\" is not a stop of its group \"{}\"",
                                      level.start, level.group));
    }
  }
}

void CheckBuses(const DaySceneData& data, DataReader& reader) {
  if (data.buses.empty()) reader.Fault("top level", "\"buses\" is empty");
  for (std::size_t i = 0; i < data.buses.size(); ++i) {
    const BusData& bus = data.buses[i];
    const ParkingSlack slack = SlackOf(data.bay, bus);
    // The tighter direction decides. With 0.80 m along and -0.20 m across, least is -0.20; the
    // message then shows it as 0.00 m "across the bay", since a negative distance would mean
    // nothing to the reader. When both are equal, the message names the direction along the bay.
    const float least = std::min(slack.along, slack.across);
    if (least < kMinParkingSlack) {
      reader.Fault(Entry("bus", i, bus.templateName),
                   fmt::format("cannot park in the bays: it would have to stand within {:.2f} m "
                               "of a bay's centre {} (at least {} m is needed)",
                               std::max(least, 0.0f),
                               slack.along <= slack.across ? "along the bay" : "across the bay",
                               kMinParkingSlack));
    }
  }
  CheckUnique(reader, "bus", data.buses,
              [](const BusData& bus) -> const std::string& { return bus.templateName; });
}

// A map camera below a rooftop would show the inside of the building.
void CheckMapCamera(const TownData& town, float height, std::string_view entry,
                    DataReader& reader) {
  const auto tallest = std::max_element(town.buildingHeights.begin(), town.buildingHeights.end());
  // max_element returns end() for an empty list, which must not be dereferenced. A camera exactly
  // level with the tallest roof is refused too.
  if (tallest != town.buildingHeights.end() && height <= *tallest) {
    reader.Fault(entry, fmt::format("\"height\" {} m is not above the tallest building ({} m)",
                                    height, *tallest));
  }
}

void CheckMaps(const DaySceneData& data, DataReader& reader) {
  const MinimapData& minimap = data.minimap;
  CheckMapCamera(data.town, minimap.height, "minimap", reader);
  // The default is compared only with limits that form a proper range. With minSize 200 and
  // maxSize 100 no default could pass, and a second fault would just follow from the first. A
  // default equal to either limit is accepted.
  if (minimap.minSize >= minimap.maxSize) {
    reader.Fault("minimap", fmt::format("\"minSize\" {} must be below \"maxSize\" {}",
                                        minimap.minSize, minimap.maxSize));
  } else if (minimap.defaultSize < minimap.minSize || minimap.defaultSize > minimap.maxSize) {
    reader.Fault("minimap", fmt::format("\"defaultSize\" {} is outside the zoom limits {} to {}",
                                        minimap.defaultSize, minimap.minSize, minimap.maxSize));
  }
  CheckMapCamera(data.town, data.picker.height, "picker", reader);
}

}  // namespace

// Expects data that parsed without a fault: CheckpointsOf, for one, divides by a spacing that the
// parser has required to be above zero.
bool ValidateDaySceneData(const DaySceneData& data, DataReader& reader) {
  const std::size_t faultsBefore = reader.errors().size();
  // Later checks loop over the lists and count from the values.
  if (!CheckLimits(data, reader)) return false;
  CheckPlaces(data, reader);
  CheckTown(data.town, reader);
  CheckStopGroups(data, reader);
  CheckRoutes(data, reader);
  // The index is a temporary that lasts until CheckLevels returns, which is as long as its
  // pointers are used. Repeated names do not stop the run, so the index may have been built from
  // data that has them.
  CheckLevels(data, IndexOf(data), reader);
  CheckBuses(data, reader);
  CheckMaps(data, reader);
  ValidateSceneryData(data, reader);
  // Completes the range begun in CheckLimits: zero up to kMaxCoins is accepted.
  if (data.coinsToStart < 0) {
    reader.Fault("wallet", fmt::format("\"coinsToStart\" below zero ({})", data.coinsToStart));
  }
  return reader.errors().size() == faultsBefore;
}

}  // namespace busdrive::scenes
