/*
 * Checks a parsed SceneryData against fixed limits, its own cross-references and the town's
 * layout, and changes none of it. CheckLimits runs first and ends the validation if it finds a
 * fault; after that the lamps and water, the facades and props, and the roads are checked in turn,
 * each going on after a fault so that one run reports many. The only shared state is the reader's
 * error list.
 */
#include "scenes/scenery_data_validator.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "scenes/day_scene_validator.hpp"

namespace busdrive::scenes {
namespace {

// The fault text in CheckFacadesAndProps spells these kinds out again, so a new kind has to be
// added in both places.
constexpr const char* kPropKinds[] = {"windmill", "fan", "sign"};
// CheckRoadLook repeats these names in its fault text; keep the two in step.
constexpr const char* kMarkings[] = {"none", "dashed", "solid", "edges"};

// The array's length is deduced, so extending a list needs no separate count. The comparison is by
// content and exact: "Fan" doesn't match "fan".
template <std::size_t N>
bool OneOf(const std::string& text, const char* const (&names)[N]) {
  return std::find(std::begin(names), std::end(names), text) != std::end(names);
}

// Takes a zero-based index and the same kind words as the parser's labels: ("water", 2) gives
// "scenery, water 3".
std::string Numbered(std::string_view kind, std::size_t index) {
  return fmt::format("scenery, {} {}", kind, index + 1);
}

// Limits the magnitude, so the allowed range is -most to most with both ends included: for 3600, a
// value of -3600 passes and -4000 is a fault.
void CheckAtMost(DataReader& reader, std::string_view entry, std::string_view key, float value,
                 float most) {
  if (std::fabs(value) > most) {
    reader.Fault(entry, fmt::format("\"{}\" of {} is beyond {}", key, value, most));
  }
}

// The ground is centred on the origin, so half its size is the limit on each side. On a ground of
// 200 by 100, (-100, 50) is still inside and (0, 51) is not. The test asks for "inside" and
// reports everything else, so a NaN coordinate, which fails every comparison, is reported too.
void CheckPlace(const TownData& town, DataReader& reader, std::string_view entry,
                engine::Vector2 point) {
  if (std::fabs(point.x) <= town.groundSize.x * 0.5f &&
      std::fabs(point.y) <= town.groundSize.y * 0.5f) {
    return;
  }
  reader.Fault(entry, fmt::format("its position ({}, {}) lies outside the town", point.x, point.y));
}

void CheckFlare(DataReader& reader, std::string_view entry, const FlareData& flare) {
  CheckAtMost(reader, entry, "size", flare.size, kMaxFlareSize);
  CheckAtMost(reader, entry, "brightness", flare.brightness, kMaxFlareBrightness);
}

// Returns true when this call added no fault. ValidateSceneryData uses that to stop before the
// loops that walk the lists item by item, so an overlong list gives one fault instead of possibly
// thousands.
bool CheckLimits(const SceneryData& scenery, DataReader& reader) {
  // The reader may already hold faults from parsing, so success is judged by the growth of the
  // list and not by its being empty.
  const std::size_t faultsBefore = reader.errors().size();
  const auto length = [&](std::string_view entry, std::string_view key, std::size_t size) {
    if (size > kMaxListItems) {
      reader.Fault(entry, fmt::format("\"{}\" has {} items; at most {}", key, size, kMaxListItems));
    }
  };
  length("scenery, \"lamps\"", "places", scenery.lamps.places.size());
  length("scenery", "water", scenery.water.size());
  length("scenery", "props", scenery.props.size());
  length("scenery, \"roads\"", "asphalts", scenery.roads.asphalts.size());
  length("scenery, \"roads\"", "pieces", scenery.roads.pieces.size());
  // Naming std::pair in the first element fixes the type, which lets the others be plain braces.
  for (const auto& [key, level] : {std::pair{"flares", scenery.quality.flares},
                                   {"lightShafts", scenery.quality.lightShafts},
                                   {"facades", scenery.quality.facades},
                                   {"mirror", scenery.quality.mirror}}) {
    // Both ends are valid levels: with a maximum of 16, level 16 passes while 17 and -1 are
    // faults.
    if (level < 0 || level > kMaxQualityLevelIndex) {
      reader.Fault("scenery, \"quality\"", fmt::format("\"{}\" is {}; it must be 0 to {}", key,
                                                       level, kMaxQualityLevelIndex));
    }
  }
  return reader.errors().size() == faultsBefore;
}

void CheckLampsAndWater(const DaySceneData& data, const SceneryData& scenery, DataReader& reader) {
  CheckFlare(reader, "scenery, \"sunFlare\"", scenery.sunFlare);
  const LampsData& lamps = scenery.lamps;
  const char* entry = "scenery, \"lamps\"";
  CheckFlare(reader, "scenery, \"lamps\", \"flare\"", lamps.flare);
  for (const auto& [key, value] : {std::pair{"height", lamps.height},
                                   {"shaftLength", lamps.shaftLength},
                                   {"shaftRadius", lamps.shaftRadius}}) {
    CheckAtMost(reader, entry, key, value, kMaxSceneryLength);
  }
  // Both light intensities share the cap of the flares' brightness.
  CheckAtMost(reader, entry, "intensity", lamps.intensity, kMaxFlareBrightness);
  CheckAtMost(reader, entry, "shaftIntensity", lamps.shaftIntensity, kMaxFlareBrightness);
  if (lamps.onBelowSunIntensity < 0.0f) {
    reader.Fault(entry,
                 fmt::format("\"onBelowSunIntensity\" below zero ({})", lamps.onBelowSunIntensity));
  }
  for (std::size_t i = 0; i < lamps.places.size(); ++i) {
    CheckPlace(data.town, reader, Numbered("lamp", i), lamps.places[i].position);
  }
  // Names must differ among the waters. The first one to use a name keeps it and each later one is
  // reported; two empty names clash like any others.
  std::set<std::string> names;
  for (std::size_t i = 0; i < scenery.water.size(); ++i) {
    const WaterData& water = scenery.water[i];
    const std::string label = Numbered("water", i);
    CheckPlace(data.town, reader, label, water.position);
    if (!names.insert(water.name).second) {
      reader.Fault(label,
                   fmt::format("the name \"{}\" is already used by another water", water.name));
    }
    // The component with the larger magnitude stands for both. For (-12, 3) this checks 12, which
    // is beyond 10; without the fabs the maximum would be 3 and the speed would pass.
    CheckAtMost(reader, label, "scrollSpeed",
                std::max(std::fabs(water.scrollSpeed.x), std::fabs(water.scrollSpeed.y)),
                kMaxScrollSpeed);
    CheckAtMost(reader, label, "waveLength", water.waveLength, kMaxSceneryLength);
    if (water.size.x > data.town.groundSize.x || water.size.y > data.town.groundSize.y) {
      reader.Fault(label, "\"size\" is larger than the town");
    }
  }
}

void CheckFacadesAndProps(const DaySceneData& data, const SceneryData& scenery,
                          DataReader& reader) {
  const FacadeData& facades = scenery.facades;
  const char* entry = "scenery, \"facades\"";
  CheckAtMost(reader, entry, "windowSpacing",
              std::max(facades.windowSpacing.x, facades.windowSpacing.y), kMaxSceneryLength);
  CheckAtMost(reader, entry, "depth", facades.depth, kMaxSceneryLength);
  // The window has to fit its cell on both axes; equal sizes pass. A spacing of (3, 3) with a size
  // of (2, 3.5) fails on y. Since the spacing is capped above, this also bounds the window size,
  // which has no limit of its own.
  if (facades.windowSize.x > facades.windowSpacing.x ||
      facades.windowSize.y > facades.windowSpacing.y) {
    reader.Fault(entry, "a \"windowSize\" is larger than its \"windowSpacing\"");
  }
  for (std::size_t i = 0; i < scenery.props.size(); ++i) {
    const PropData& prop = scenery.props[i];
    const std::string label = Numbered("prop", i);
    if (!OneOf(prop.kind, kPropKinds)) {
      reader.Fault(label, fmt::format("\"kind\" \"{}\" is not \"windmill\", \"fan\" or \"sign\"",
                                      prop.kind));
    }
    CheckPlace(data.town, reader, label, prop.place.position);
    // A negative speed is allowed down to the same magnitude, so props can turn either way.
    CheckAtMost(reader, label, "degreesPerSecond", prop.degreesPerSecond, kMaxPropDegreesPerSecond);
  }
}

// Checks the part that the default look and the pieces have in common. `asphalts` must already
// hold every declared name, so CheckRoads fills it before the first call.
void CheckRoadLook(const std::set<std::string>& asphalts, DataReader& reader,
                   const std::string& entry, const RoadLookData& look) {
  if (!asphalts.contains(look.asphalt)) {
    reader.Fault(entry, fmt::format("its asphalt \"{}\" does not exist", look.asphalt));
  }
  if (!OneOf(look.markings, kMarkings)) {
    reader.Fault(entry, fmt::format("\"markings\" \"{}\" is not \"none\", \"dashed\", \"solid\" "
                                    "or \"edges\"",
                                    look.markings));
  }
}

void CheckRoads(const DaySceneData& data, const RoadsData& roads, DataReader& reader) {
  const char* entry = "scenery, \"roads\"";
  // With no asphalts the default look is reported as well, because no name it gives can exist.
  if (roads.asphalts.empty()) reader.Fault(entry, "\"asphalts\" is empty");
  std::set<std::string> asphalts;
  for (std::size_t i = 0; i < roads.asphalts.size(); ++i) {
    if (!asphalts.insert(roads.asphalts[i].name).second) {
      reader.Fault(Numbered("asphalt", i),
                   fmt::format("the name \"{}\" is already used by another asphalt",
                               roads.asphalts[i].name));
    }
  }
  // Ties the line sizes to the town's own road: on a road 8 m wide, lines and edge insets may be
  // at most 2 m.
  const float quarter = data.town.roadWidth * 0.25f;
  CheckAtMost(reader, entry, "lineWidth", roads.lineWidth, quarter);
  CheckAtMost(reader, entry, "edgeInset", roads.edgeInset, quarter);
  CheckAtMost(reader, entry, "dashLength", roads.dashLength, kMaxSceneryLength);
  CheckAtMost(reader, entry, "gapLength", roads.gapLength, kMaxSceneryLength);
  CheckRoadLook(asphalts, reader, "scenery, \"roads\", \"default\"", roads.standard);
  // Keyed by road kind and position together, so an avenue at 40 and a street at 40 are two
  // different pieces.
  std::set<std::pair<std::string, float>> listed;
  for (std::size_t i = 0; i < roads.pieces.size(); ++i) {
    const RoadLookData& piece = roads.pieces[i];
    const std::string label = Numbered("road piece", i);
    CheckRoadLook(asphalts, reader, label, piece);
    // Picks the town's list for this kind of road, or null for an unknown kind. The chain below
    // then reports at most one fault per piece: unknown kind, no such road, or listed before. The
    // position is compared exactly, without tolerance, so the file must give the same number as
    // the town's list. Only pieces that exist are entered in `listed`.
    const std::vector<float>* lines = piece.road == "avenue"   ? &data.town.avenues
                                      : piece.road == "street" ? &data.town.streets
                                                               : nullptr;
    if (!lines) {
      reader.Fault(label,
                   fmt::format("\"road\" \"{}\" is not \"avenue\" or \"street\"", piece.road));
    } else if (std::find(lines->begin(), lines->end(), piece.at) == lines->end()) {
      reader.Fault(label, fmt::format("the town has no {} at {} m", piece.road, piece.at));
    } else if (!listed.insert({piece.road, piece.at}).second) {
      reader.Fault(label, fmt::format("the {} at {} m is already listed", piece.road, piece.at));
    }
  }
}

}  // namespace

// Needs the town data to be filled in already, since positions, water sizes and road pieces are
// measured against it.
void ValidateSceneryData(const DaySceneData& data, DataReader& reader) {
  if (!data.scenery) return;
  const SceneryData& scenery = *data.scenery;
  if (!CheckLimits(scenery, reader)) return;
  CheckLampsAndWater(data, scenery, reader);
  CheckFacadesAndProps(data, scenery, reader);
  CheckRoads(data, scenery.roads, reader);
}

}  // namespace busdrive::scenes
