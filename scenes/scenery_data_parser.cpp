/*
 * Turns the JSON of the "scenery" section into a SceneryData, passing faults to the DataReader and
 * reading on after them. ReadSceneryData creates the result and hands its parts, by reference, to
 * one function per subsection; ReadItems runs a callback over each list. A subsection that yields
 * no object leaves its part as constructed. Upper limits, duplicate names and references to the
 * town are left to ValidateSceneryData, which works on the finished structure.
 */
#include "scenes/scenery_data_parser.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <string>

namespace busdrive::scenes {
namespace {

using nlohmann::json;

// The object `key` of `parent`, or null (reported).
// Every object item of the array `key`, read by `read(item, label)`.
template <class Item, class ReadItem>
void ReadItems(DataReader& reader, const json& parent, std::string_view key, std::string_view entry,
               std::string_view kind, std::vector<Item>& out, ReadItem read) {
  // Without an array, `out` keeps what it held. The callback is called only inside this loop, so
  // callers can pass lambdas that capture their locals by reference.
  const json* items = reader.Array(parent, key, entry);
  if (!items) return;
  for (std::size_t i = 0; i < items->size(); ++i) {
    // Labels count from one, as a person counts entries in the file: index 0 of the lamps gives
    // "scenery, lamp 1".
    const std::string label = fmt::format("scenery, {} {}", kind, i + 1);
    // An item of another type is reported and skipped rather than ending the list, so one run can
    // report the faults of the later items too. `read` can therefore rely on getting an object.
    if (!(*items)[i].is_object()) {
      reader.Fault(label, fmt::format("must be an object, not {}", DescribeJson((*items)[i])));
      continue;
    }
    out.push_back(read((*items)[i], label));
  }
}

// Serves both the sun's flare and the lamps' flare, which differ only in `parent` and `key`. The
// label is built from both: entry `scenery, "lamps"` with key `flare` gives `scenery, "lamps",
// "flare"`, the same text the validator uses for that flare.
void ReadFlare(DataReader& reader, const json& parent, std::string_view key, std::string_view entry,
               FlareData& out) {
  const json* flare = reader.Object(parent, key, entry);
  if (!flare) return;
  const std::string label = fmt::format("{}, \"{}\"", entry, key);
  reader.ReadPositive(*flare, "brightness", label, out.brightness);
  reader.ReadPositive(*flare, "size", label, out.size);
  reader.Read(*flare, "color", label, out.color);
}

// Writes straight into `out` instead of building a new LampsData, so an absent "lamps" object
// leaves the whole structure as the caller constructed it.
void ReadLamps(DataReader& reader, const json& section, LampsData& out) {
  const json* lamps = reader.Object(section, "lamps", "scenery");
  if (!lamps) return;
  const char* entry = "scenery, \"lamps\"";
  reader.ReadPositive(*lamps, "height", entry, out.height);
  reader.ReadPositive(*lamps, "intensity", entry, out.intensity);
  reader.Read(*lamps, "color", entry, out.color);
  // This threshold goes through the plain Read; its sign is checked in the validator, where zero
  // passes and a negative value is a fault.
  reader.Read(*lamps, "onBelowSunIntensity", entry, out.onBelowSunIntensity);
  reader.Read(*lamps, "nightSky", entry, out.nightSky);
  ReadFlare(reader, *lamps, "flare", entry, out.flare);
  reader.ReadPositive(*lamps, "shaftLength", entry, out.shaftLength);
  reader.ReadPositive(*lamps, "shaftRadius", entry, out.shaftRadius);
  reader.ReadPositive(*lamps, "shaftIntensity", entry, out.shaftIntensity);
  ReadItems(reader, *lamps, "places", entry, "lamp", out.places,
            [&](const json& item, const std::string& label) {
              GroundPose place;
              reader.Read(item, "position", label, place.position);
              reader.Read(item, "heading", label, place.heading);
              return place;
            });
}

// Starts from a default WaterData for each item, so nothing carries over from one water to the
// next.
WaterData ReadWater(DataReader& reader, const json& item, const std::string& label) {
  WaterData water;
  reader.Read(item, "name", label, water.name);
  reader.Read(item, "position", label, water.position);
  reader.ReadPositive(item, "size", label, water.size);
  // Uses the plain Read because either component may be negative, which scrolls the other way; the
  // validator limits the absolute value.
  reader.Read(item, "scrollSpeed", label, water.scrollSpeed);
  reader.ReadPositive(item, "waveLength", label, water.waveLength);
  reader.Read(item, "deepColor", label, water.deepColor);
  reader.Read(item, "shallowColor", label, water.shallowColor);
  return water;
}

void ReadFacades(DataReader& reader, const json& section, FacadeData& out) {
  const json* facades = reader.Object(section, "facades", "scenery");
  if (!facades) return;
  const char* entry = "scenery, \"facades\"";
  reader.ReadPositive(*facades, "windowSpacing", entry, out.windowSpacing);
  reader.ReadPositive(*facades, "windowSize", entry, out.windowSize);
  reader.ReadPositive(*facades, "depth", entry, out.depth);
  reader.Read(*facades, "windowColor", entry, out.windowColor);
  reader.Read(*facades, "interiorColor", entry, out.interiorColor);
}

// Shared by the default look and the single road pieces. Only a piece says which road it belongs
// to, so for the default `onePiece` is false and the keys "road" and "at" are not looked at, even
// if the file has them.
RoadLookData ReadRoadLook(DataReader& reader, const json& item, const std::string& label,
                          bool onePiece) {
  RoadLookData look;
  if (onePiece) {
    reader.Read(item, "road", label, look.road);
    reader.Read(item, "at", label, look.at);
  }
  reader.Read(item, "asphalt", label, look.asphalt);
  reader.Read(item, "markings", label, look.markings);
  return look;
}

void ReadRoads(DataReader& reader, const json& section, RoadsData& out) {
  const json* roads = reader.Object(section, "roads", "scenery");
  if (!roads) return;
  const char* entry = "scenery, \"roads\"";
  // Looks refer to these asphalts by name only. Whether a name exists is not checked here, so the
  // order of "asphalts", "default" and "pieces" in the file doesn't matter.
  ReadItems(reader, *roads, "asphalts", entry, "asphalt", out.asphalts,
            [&](const json& item, const std::string& label) {
              AsphaltData asphalt;
              reader.Read(item, "name", label, asphalt.name);
              reader.Read(item, "color", label, asphalt.color);
              return asphalt;
            });
  reader.Read(*roads, "lineColor", entry, out.lineColor);
  reader.ReadPositive(*roads, "lineWidth", entry, out.lineWidth);
  reader.ReadPositive(*roads, "dashLength", entry, out.dashLength);
  reader.ReadPositive(*roads, "gapLength", entry, out.gapLength);
  reader.ReadPositive(*roads, "edgeInset", entry, out.edgeInset);
  // The default look is replaced as a whole when the object is present; otherwise `out.standard`
  // stays as constructed.
  if (const json* standard = reader.Object(*roads, "default", entry)) {
    out.standard = ReadRoadLook(reader, *standard, "scenery, \"roads\", \"default\"", false);
  }
  ReadItems(reader, *roads, "pieces", entry, "road piece", out.pieces,
            [&](const json& item, const std::string& label) {
              return ReadRoadLook(reader, item, label, true);
            });
}

}  // namespace

// A filled `out` means only that a section object was found, not that it is free of faults; those
// have to be looked up in `reader`.
void ReadSceneryData(DataReader& reader, const json& root, std::optional<SceneryData>& out) {
  // Cleared first, so that a reused `out` can't keep an earlier file's scenery on the early
  // returns below.
  out.reset();
  if (!root.is_object() || !root.contains("scenery")) return;
  const json& section = root.at("scenery");
  if (!section.is_object()) {
    reader.Fault("scenery", fmt::format("must be an object, not {}", DescribeJson(section)));
    return;
  }
  // Created before any field is read, so an empty section `{}` still counts as having scenery,
  // made of default values.
  SceneryData& data = out.emplace();
  if (const json* quality = reader.Object(section, "quality", "scenery")) {
    const char* entry = "scenery, \"quality\"";
    reader.Read(*quality, "flares", entry, data.quality.flares);
    reader.Read(*quality, "lightShafts", entry, data.quality.lightShafts);
    reader.Read(*quality, "facades", entry, data.quality.facades);
    reader.Read(*quality, "mirror", entry, data.quality.mirror);
  }
  ReadFlare(reader, section, "sunFlare", "scenery", data.sunFlare);
  ReadLamps(reader, section, data.lamps);
  ReadItems(
      reader, section, "water", "scenery", "water", data.water,
      [&](const json& item, const std::string& label) { return ReadWater(reader, item, label); });
  ReadFacades(reader, section, data.facades);
  ReadItems(reader, section, "props", "scenery", "prop", data.props,
            [&](const json& item, const std::string& label) {
              PropData prop;
              reader.Read(item, "kind", label, prop.kind);
              reader.Read(item, "position", label, prop.place.position);
              reader.Read(item, "heading", label, prop.place.heading);
              reader.Read(item, "degreesPerSecond", label, prop.degreesPerSecond);
              return prop;
            });
  ReadRoads(reader, section, data.roads);
}

}  // namespace busdrive::scenes
