#include "scenes/day_scene_validator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "scenes/bay_layout.hpp"
#include "scenes/route_layout.hpp"

namespace busdrive::scenes {
namespace {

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
    if (!seen.insert(name).second) {
      reader.Fault(Entry(kind, i, name),
                   "the name is already used by another " + std::string(kind));
    }
  }
}

struct Index {
  std::map<std::string, const StopData*> stops;
  std::map<std::string, const StopGroupData*> groups;
  std::map<std::string, const RouteData*> routes;
};

Index IndexOf(const DaySceneData& data) {
  Index index;
  for (const StopGroupData& group : data.stopGroups) {
    index.groups.emplace(group.name, &group);
    for (const StopData& stop : group.stops) index.stops.emplace(stop.name, &stop);
  }
  for (const RouteData& route : data.routes) index.routes.emplace(route.name, &route);
  return index;
}

void CheckTown(const TownData& town, DataReader& reader) {
  for (const auto& [key, roads] :
       {std::pair{"avenues", &town.avenues}, {"streets", &town.streets}}) {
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
  if (data.stopGroups.empty()) reader.Fault("top level", "\"stopGroups\" is empty");
  CheckUnique(reader, "stop group", data.stopGroups,
              [](const StopGroupData& group) -> const std::string& { return group.name; });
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
    if (CountCheckpoints(route) == 0) {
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
  const auto stop = [&](const std::string& name, std::string_view which) -> const StopData* {
    const auto found = index.stops.find(name);
    if (found != index.stops.end()) return found->second;
    reader.Fault(entry, fmt::format("its {} stop \"{}\" does not exist", which, name));
    return nullptr;
  };
  const StopData* start = stop(level.start, "start");
  const StopData* end = stop(level.end, "end");
  if (start && start == end) {
    reader.Fault(entry, fmt::format("starts and ends at the same stop \"{}\"", level.start));
  }
  const auto route = index.routes.find(level.route);
  if (route == index.routes.end()) {
    reader.Fault(entry, fmt::format("its route \"{}\" does not exist", level.route));
  } else if (route->second->path.size() >= 2) {
    if (start)
      CheckRouteEnd(reader, entry, *route->second, route->second->path.front(), *start, "start");
    if (end) CheckRouteEnd(reader, entry, *route->second, route->second->path.back(), *end, "end");
  }
  if (level.minutes < 0.0f || level.seconds < 0.0f) {
    reader.Fault(entry, fmt::format("time limit below zero ({} minutes, {} seconds)", level.minutes,
                                    level.seconds));
  } else if (level.minutes == 0.0f && level.seconds == 0.0f) {
    reader.Fault(entry, "time limit is zero (0 minutes, 0 seconds)");
  }
  if (level.coins < 0) {
    reader.Fault(entry, fmt::format("coin reward below zero ({})", level.coins));
  }
}

// An endless level starts while its state already counts parking, so a bus
// spawned touching a bay would have its boarding count-down cancelled there.
void CheckSpawnClearOfBays(const DaySceneData& data, const LevelData& level,
                           const std::string& entry, DataReader& reader) {
  for (const StopGroupData& group : data.stopGroups) {
    for (const StopData& stop : group.stops) {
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
  if (data.levels.empty()) reader.Fault("top level", "\"levels\" is empty");
  for (std::size_t i = 0; i < data.levels.size(); ++i) {
    CheckLevel(data.levels[i], fmt::format("level {}", i + 1), index, reader);
  }
  for (std::size_t i = 0; i < data.endlessLevels.size(); ++i) {
    const LevelData& level = data.endlessLevels[i];
    const std::string entry = fmt::format("endless level {}", i + 1);
    CheckLevel(level, entry, index, reader);
    CheckSpawnClearOfBays(data, level, entry, reader);
    const auto group = index.groups.find(level.group);
    if (group == index.groups.end()) {
      reader.Fault(entry, fmt::format("its stop group \"{}\" does not exist", level.group));
      continue;
    }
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
  if (tallest != town.buildingHeights.end() && height <= *tallest) {
    reader.Fault(entry, fmt::format("\"height\" {} m is not above the tallest building ({} m)",
                                    height, *tallest));
  }
}

void CheckMaps(const DaySceneData& data, DataReader& reader) {
  const MinimapData& minimap = data.minimap;
  CheckMapCamera(data.town, minimap.height, "minimap", reader);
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

bool ValidateDaySceneData(const DaySceneData& data, DataReader& reader) {
  const std::size_t faultsBefore = reader.errors().size();
  CheckTown(data.town, reader);
  CheckStopGroups(data, reader);
  CheckRoutes(data, reader);
  CheckLevels(data, IndexOf(data), reader);
  CheckBuses(data, reader);
  CheckMaps(data, reader);
  if (data.coinsToStart < 0) {
    reader.Fault("wallet", fmt::format("\"coinsToStart\" below zero ({})", data.coinsToStart));
  }
  return reader.errors().size() == faultsBefore;
}

}  // namespace busdrive::scenes
