/*
 * Turns JSON text into a DaySceneData and gathers faults in the DataReader instead of stopping at
 * the first. The text first becomes a JSON tree, while JsonPlace follows along to locate errors
 * that come without a position; a failure at that stage ends the read. Section readers then walk
 * the tree, each filling its own part of the output and leaving fields alone when their section is
 * absent. Success is judged by whether the reader's fault count grew, so the helpers return no
 * status and a problem that is not passed to Fault goes unnoticed.
 */
#include "scenes/day_scene_parser.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "scenes/scenery_data_parser.hpp"

namespace busdrive::scenes {
namespace {

using nlohmann::json;

// The text of a JSON error without the library's "[json.exception...] " prefix.
std::string WithoutPrefix(const json::exception& error) {
  // For example "[json.exception.out_of_range.406] number overflow" becomes "number overflow". A
  // text that does not start with the prefix is returned whole, even if it holds "] " further on.
  std::string text = error.what();
  if (const auto end = text.find("] "); text.starts_with("[json.exception") && end != text.npos) {
    text.erase(0, end + 2);
  }
  return text;
}

/// Follows where the parser is in the document, so that an error the
/// library raises without a place (a number beyond the range of a double)
/// can still be named: "routes[2].checkpointSpacing" (items counted from 0).
class JsonPlace {
 public:
  // The callback holds a pointer to this object, so the JsonPlace must stay where it is until the
  // parse ends. It also means the library may copy the callback freely: the copies share one set
  // of frames.
  json::parser_callback_t Callback() {
    return [this](int, json::parse_event_t event, json& parsed) {
      switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
          frames_.push_back({event == json::parse_event_t::array_start, {}, 0});
          break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
          // The container is popped before ItemDone, so that it counts as one finished item of its
          // parent array. The other way round, the count would go to the frame about to be
          // dropped.
          if (!frames_.empty()) frames_.pop_back();
          ItemDone();
          break;
        case json::parse_event_t::key:
          // The key stays in its frame until the next key replaces it, so it names the value now
          // being read.
          if (!frames_.empty() && parsed.is_string())
            frames_.back().key = parsed.get<std::string>();
          break;
        case json::parse_event_t::value:
          ItemDone();
          break;
      }
      // Returning true keeps the value; false would make the library drop it from the tree.
      return true;
    };
  }

  /// The value being read, or "file" at the top level.
  [[nodiscard]] std::string Path() const {
    // Frames run from the outermost container inwards. With the root object at key "routes", an
    // array with two items done and an object at key "checkpointSpacing", the result is
    // "routes[2].checkpointSpacing". An object whose first key has not been read adds nothing.
    std::string path;
    for (const Frame& frame : frames_) {
      if (frame.array) {
        path += fmt::format("[{}]", frame.itemsDone);
      } else if (!frame.key.empty()) {
        path += (path.empty() ? "" : ".") + frame.key;
      }
    }
    return path.empty() ? "file" : path;
  }

 private:
  struct Frame {
    // Selects which of the other two fields counts: itemsDone for an array, key for an object.
    bool array = false;
    std::string key;
    // The number of finished items is also the index, from 0, of the item being read.
    std::size_t itemsDone = 0;
  };

  void ItemDone() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().itemsDone;
  }

  std::vector<Frame> frames_;
};

// "stop group 2", or "stop group 2 "Market"" when it carries a name.
std::string Label(std::string_view kind, std::size_t index, const json& entry) {
  // Entries are counted from 1 here, unlike the places JsonPlace gives, so index 1 reads as "stop
  // group 2".
  std::string label = fmt::format("{} {}", kind, index + 1);
  // ReadList asks for a label before it knows the item is an object, because it needs one to
  // report an item that is not.
  if (!entry.is_object()) return label;
  for (const char* key : {"name", "template"}) {
    // A key that is absent, not a string or empty falls through to the next one; with neither
    // usable, the number alone identifies the entry. Buses are the entries read with a "template".
    if (const auto name = entry.find(key);
        name != entry.end() && name->is_string() && !name->get_ref<const std::string&>().empty()) {
      return label + fmt::format(" \"{}\"", name->get<std::string>());
    }
  }
  return label;
}

// A named object section of the top level, or null (reported).
const json* Section(DataReader& reader, const json& root, std::string_view key) {
  // Null comes from the lookup or from the type check below. Callers skip the section either way
  // and go on with the next.
  const json* section = reader.Member(root, key, "top level");
  if (section && !section->is_object()) {
    reader.Fault(key, fmt::format("must be an object, not {}", DescribeJson(*section)));
    return nullptr;
  }
  return section;
}

void ReadPose(DataReader& reader, const json& object, std::string_view key, std::string_view entry,
              GroundPose& out) {
  const json* pose = reader.Member(object, key, entry);
  if (!pose) return;
  // The key joins the label, so a fault inside a stop's pose names the stop as well as its "bay".
  const std::string label = fmt::format("{}, \"{}\"", entry, key);
  reader.Read(*pose, "position", label, out.position);
  reader.Read(*pose, "heading", label, out.heading);
}

// Every item of the array `key` of `object`, read by `read(item, label)`.
template <class Item, class ReadItem>
void ReadList(DataReader& reader, const json& object, std::string_view key, std::string_view entry,
              std::string_view kind, std::vector<Item>& out, ReadItem read) {
  const json* items = reader.Array(object, key, entry);
  if (!items) return;
  // Cleared only once the array has been found, so otherwise the list keeps what it held.
  out.clear();
  for (std::size_t i = 0; i < items->size(); ++i) {
    const json& item = (*items)[i];
    const std::string label = Label(kind, i, item);
    // A skipped item makes the output shorter than the array, and later entries move down by one.
    // The labels still use the position in the file, and the fault makes the whole parse fail.
    if (!item.is_object()) {
      reader.Fault(label, fmt::format("must be an object, not {}", DescribeJson(item)));
      continue;
    }
    out.push_back(read(item, label));
  }
}

void ReadTown(DataReader& reader, const json& root, TownData& town) {
  const json* section = Section(reader, root, "town");
  if (!section) return;
  reader.ReadPositive(*section, "groundSize", "town", town.groundSize);
  reader.ReadPositive(*section, "roadWidth", "town", town.roadWidth);
  reader.Read(*section, "avenues", "town", town.avenues);
  reader.Read(*section, "streets", "town", town.streets);
  reader.ReadPositive(*section, "buildingSetback", "town", town.buildingSetback);
  reader.ReadPositive(*section, "buildingsPerSide", "town", town.buildingsPerSide);
  reader.ReadPositive(*section, "buildingGap", "town", town.buildingGap);
  // The values are checked only when the list itself was read, so an unreadable list is not also
  // called empty. The loop stops at the first bad height, giving one fault for the list however
  // many are wrong.
  if (reader.Read(*section, "buildingHeights", "town", town.buildingHeights)) {
    for (float height : town.buildingHeights) {
      if (height <= 0.0f) {
        reader.Fault("town", "\"buildingHeights\" must all be above zero");
        break;
      }
    }
    if (town.buildingHeights.empty()) reader.Fault("town", "\"buildingHeights\" is empty");
  }
}

void ReadBay(DataReader& reader, const json& root, BayData& bay) {
  const json* section = Section(reader, root, "bay");
  if (!section) return;
  reader.ReadPositive(*section, "length", "bay", bay.length);
  reader.ReadPositive(*section, "width", "bay", bay.width);
  reader.ReadPositive(*section, "cornerSize", "bay", bay.cornerSize);
  reader.ReadPositive(*section, "endSize", "bay", bay.endSize);
  reader.ReadPositive(*section, "volumeHeight", "bay", bay.volumeHeight);
  reader.ReadPositive(*section, "passengers", "bay", bay.passengers);
}

void ReadCheckpoints(DataReader& reader, const json& root, CheckpointData& checkpoints) {
  const json* section = Section(reader, root, "checkpoints");
  if (!section) return;
  reader.ReadPositive(*section, "size", "checkpoints", checkpoints.size);
  reader.Read(*section, "passedColor", "checkpoints", checkpoints.passedColor);
}

StopGroupData ReadStopGroup(DataReader& reader, const json& item, const std::string& label) {
  StopGroupData group;
  reader.Read(item, "name", label, group.name);
  // The group's label becomes part of the kind, so the first stop of the second group is labelled
  // along the lines of "stop group 2 "Market", stop 1".
  ReadList(reader, item, "stops", label, fmt::format("{}, stop", label), group.stops,
           [&](const json& stop, const std::string& stopLabel) {
             StopData data;
             reader.Read(stop, "name", stopLabel, data.name);
             ReadPose(reader, stop, "bay", stopLabel, data.bay);
             return data;
           });
  return group;
}

RouteData ReadRoute(DataReader& reader, const json& item, const std::string& label) {
  RouteData route;
  reader.Read(item, "name", label, route.name);
  // The length is tested only after a successful read, so a missing path does not get a second
  // fault for being too short.
  if (reader.Read(item, "path", label, route.path) && route.path.size() < 2) {
    reader.Fault(label,
                 fmt::format("\"path\" needs at least two points, not {}", route.path.size()));
  }
  reader.ReadPositive(item, "checkpointSpacing", label, route.checkpointSpacing);
  return route;
}

LevelData ReadLevel(DataReader& reader, const json& item, const std::string& label, bool endless) {
  LevelData level;
  // The flag is the only difference between the two level lists: "group" is required of endless
  // levels, and for ordinary ones the field keeps its default.
  if (endless) reader.Read(item, "group", label, level.group);
  reader.Read(item, "start", label, level.start);
  reader.Read(item, "end", label, level.end);
  reader.Read(item, "route", label, level.route);
  // Time and coins do not go through ReadPositive because zero can be right: 0 minutes with 30
  // seconds is a valid limit. CheckLevel in the validator judges the signs and the total.
  reader.Read(item, "minutes", label, level.minutes);
  reader.Read(item, "seconds", label, level.seconds);
  reader.Read(item, "coins", label, level.coins);
  ReadPose(reader, item, "spawn", label, level.spawn);
  return level;
}

BusData ReadBus(DataReader& reader, const json& item, const std::string& label) {
  BusData bus;
  reader.Read(item, "template", label, bus.templateName);
  reader.ReadPositive(item, "bodySize", label, bus.bodySize);
  reader.Read(item, "paint", label, bus.paint);
  // Pairs each key with the field it fills, so that all of them share one rule: above zero. Only
  // the first entry spells out std::pair, from which the list's type is deduced; the fields must
  // therefore all have the same type.
  for (const auto& [key, field] : {
           std::pair{"groundClearance", &bus.groundClearance},
           {"mass", &bus.mass},
           {"centerOfMassHeight", &bus.centerOfMassHeight},
           {"frontAxle", &bus.frontAxle},
           {"rearAxle", &bus.rearAxle},
           {"track", &bus.track},
           {"wheelRadius", &bus.wheelRadius},
           {"wheelTop", &bus.wheelTop},
           {"suspensionDistance", &bus.suspensionDistance},
           {"suspensionSpring", &bus.suspensionSpring},
           {"suspensionDamper", &bus.suspensionDamper},
           {"tyreFriction", &bus.tyreFriction},
           {"motorTorque", &bus.motorTorque},
           {"brakeTorque", &bus.brakeTorque},
           {"topSpeed", &bus.topSpeed},
           {"maxSteerAngle", &bus.maxSteerAngle},
           {"highSpeedSteerAngle", &bus.highSpeedSteerAngle},
           {"fuelCapacity", &bus.fuelCapacity},
       }) {
    reader.ReadPositive(item, key, label, *field);
  }
  return bus;
}

void ReadScenery(DataReader& reader, const json& root, DaySceneData& out) {
  if (const json* camera = Section(reader, root, "camera")) {
    reader.ReadPositive(*camera, "fieldOfView", "camera", out.camera.fieldOfView);
    reader.ReadPositive(*camera, "distance", "camera", out.camera.distance);
    reader.ReadPositive(*camera, "height", "camera", out.camera.height);
  }
  if (const json* light = Section(reader, root, "light")) {
    reader.Read(*light, "intensity", "light", out.light.intensity);
    reader.Read(*light, "angles", "light", out.light.angles);
  }
  if (const json* wallet = Section(reader, root, "wallet")) {
    // Zero coins is a valid start, so the range is left to the validator, which refuses negative
    // amounts.
    reader.Read(*wallet, "coinsToStart", "wallet", out.coinsToStart);
  }
  if (const json* hud = Section(reader, root, "hud")) {
    reader.ReadPositive(*hud, "infoBoxCoolDownTime", "hud", out.infoBoxCoolDownTime);
  }
}

void ReadMaps(DataReader& reader, const json& root, MinimapData& minimap, PickerData& picker) {
  if (const json* section = Section(reader, root, "minimap")) {
    // Each size is only checked on its own here; that minSize, defaultSize and maxSize agree with
    // each other is checked by CheckMaps in the validator.
    for (const auto& [key, field] : {
             std::pair{"height", &minimap.height},
             {"defaultSize", &minimap.defaultSize},
             {"minSize", &minimap.minSize},
             {"maxSize", &minimap.maxSize},
             {"zoomStep", &minimap.zoomStep},
             {"panStep", &minimap.panStep},
         }) {
      reader.ReadPositive(*section, key, "minimap", *field);
    }
  }
  if (const json* section = Section(reader, root, "picker")) {
    reader.ReadPositive(*section, "height", "picker", picker.height);
    reader.ReadPositive(*section, "viewSize", "picker", picker.viewSize);
    reader.ReadPositive(*section, "panStep", "picker", picker.panStep);
    reader.ReadPositive(*section, "metresPerWaypoint", "picker", picker.metresPerWaypoint);
  }
}

}  // namespace

bool ParseDaySceneData(std::string_view text, DataReader& reader, DaySceneData& out) {
  // Faults are compared with this count, so a reader that already holds some does not make a good
  // text fail.
  const std::size_t faultsBefore = reader.errors().size();
  json root;
  JsonPlace place;
  try {
    // The parse_error handler has to come first, since that type derives from json::exception and
    // the general handler would catch it too. After a throw, place still holds the containers that
    // were open, which is what lets Path name the spot of, say, a number like 1e999.
    root = json::parse(text, place.Callback());
  } catch (const json::parse_error& error) {
    // Its message gives the line and column already.
    reader.Fault("file", "malformed JSON: " + WithoutPrefix(error));
    return false;
  } catch (const json::exception& error) {
    reader.Fault(place.Path(), "unreadable JSON: " + WithoutPrefix(error));
    return false;
  }
  // A text such as "[]" or "3" is valid JSON but has no keys to look up. Stopping here gives one
  // fault instead of one per section.
  if (!root.is_object()) {
    reader.Fault("top level", fmt::format("must be an object, not {}", DescribeJson(root)));
    return false;
  }
  ReadTown(reader, root, out.town);
  ReadBay(reader, root, out.bay);
  ReadCheckpoints(reader, root, out.checkpoints);
  ReadList(reader, root, "stopGroups", "top level", "stop group", out.stopGroups,
           [&](const json& item, const std::string& label) {
             return ReadStopGroup(reader, item, label);
           });
  ReadList(
      reader, root, "routes", "top level", "route", out.routes,
      [&](const json& item, const std::string& label) { return ReadRoute(reader, item, label); });
  ReadList(reader, root, "levels", "top level", "level", out.levels,
           [&](const json& item, const std::string& label) {
             return ReadLevel(reader, item, label, false);
           });
  ReadList(reader, root, "endlessLevels", "top level", "endless level", out.endlessLevels,
           [&](const json& item, const std::string& label) {
             return ReadLevel(reader, item, label, true);
           });
  ReadPose(reader, root, "defaultSpawn", "top level", out.defaultSpawn);
  ReadList(
      reader, root, "buses", "top level", "bus", out.buses,
      [&](const json& item, const std::string& label) { return ReadBus(reader, item, label); });
  ReadScenery(reader, root, out);
  ReadMaps(reader, root, out.minimap, out.picker);
  ReadSceneryData(reader, root, out.scenery);
  // On false, out may be partly filled and must not be used.
  return reader.errors().size() == faultsBefore;
}

}  // namespace busdrive::scenes
