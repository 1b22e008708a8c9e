/*
 * Turns the yard's JSON text into either a complete `DriftSceneData` or a list of faults, never
 * both. The work runs in stages: parse the text, read the fields, then check values against each
 * other. All stages report to one `DataReader`, and each starts only while it holds no fault, so
 * the later ones can rely on what came before. Within reading and checking, a fault does not end
 * the stage, so one load can report several.
 */
#include <fmt/format.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "drift_scene_builtin.hpp"
#include "scenes/data_reader.hpp"
#include "scenes/drift_scene_data.hpp"

namespace busdrive::scenes {
namespace {

using nlohmann::json;

// Returns null both for a missing member and for one that is not an object, and callers then skip
// that section. A value such as 5 for "yard" is reported here, so they need not add a fault.
const json* Object(DataReader& reader, const json& root, std::string_view key) {
  const json* member = reader.Member(root, key, "top level");
  if (member && !member->is_object()) {
    reader.Fault(key, fmt::format("must be an object, not {}", DescribeJson(*member)));
    return nullptr;
  }
  return member;
}

// Both values use the plain `Read`, because zero and negative coordinates and headings are valid.
void ReadPose(DataReader& reader, const json& object, std::string_view entry, GroundPose& out) {
  reader.Read(object, "position", entry, out.position);
  reader.Read(object, "heading", entry, out.heading);
}

void Parse(const json& root, DataReader& reader, DriftSceneData& out) {
  if (const json* yard = Object(reader, root, "yard")) {
    reader.ReadPositive(*yard, "size", "yard", out.yardSize);
    reader.ReadPositive(*yard, "wallHeight", "yard", out.wallHeight);
  }
  if (const json* lanes = reader.Array(root, "lanes", "top level")) {
    for (std::size_t i = 0; i < lanes->size(); ++i) {
      // Lanes are numbered from 1 in messages, here and in `Validate`, so index 0 is reported as
      // "lane 1".
      const std::string entry = fmt::format("lane {}", i + 1);
      LaneData lane;
      reader.Read((*lanes)[i], "from", entry, lane.from);
      reader.Read((*lanes)[i], "to", entry, lane.to);
      reader.ReadPositive((*lanes)[i], "width", entry, lane.width);
      // A lane with a fault is added too; that does no harm, as the whole result is dropped once
      // the reader holds a fault.
      out.lanes.push_back(lane);
    }
  }
  if (const json* spawn = Object(reader, root, "spawn"))
    ReadPose(reader, *spawn, "spawn", out.spawn);
  if (const json* bay = Object(reader, root, "parkingBay")) {
    ReadPose(reader, *bay, "parkingBay", out.parkingBay.pose);
    reader.ReadPositive(*bay, "size", "parkingBay", out.parkingBay.size);
  }
  if (const json* camera = Object(reader, root, "camera")) {
    reader.ReadPositive(*camera, "fieldOfView", "camera", out.fieldOfView);
  }
  reader.Read(root, "cabCamera", "top level", out.cabCamera);
  if (const json* orbit = Object(reader, root, "orbitCamera")) {
    OrbitCameraData& data = out.orbitCamera;
    for (const auto& [key, field] : {std::pair{"distance", &data.distance},
                                     {"minDistance", &data.minDistance},
                                     {"maxDistance", &data.maxDistance},
                                     {"pinchSpeed", &data.pinchSpeed}}) {
      reader.ReadPositive(*orbit, key, "orbitCamera", *field);
    }
    // Kept out of the loop above because an offset may be zero or negative.
    reader.Read(*orbit, "yOffset", "orbitCamera", data.yOffset);
  }
}

void Validate(const DriftSceneData& data, DataReader& reader) {
  const engine::Vector2 half = data.yardSize * 0.5f;
  // Points on the edge count as inside: in a yard of 160 x 100 m, [80, -50] passes and [80.5, 0]
  // is a fault.
  const auto inside = [&](engine::Vector2 point, const std::string& entry, std::string_view what) {
    if (std::abs(point.x) > half.x || std::abs(point.y) > half.y) {
      reader.Fault(entry, fmt::format("{} [{}, {}] lies outside the yard of {} x {} m", what,
                                      point.x, point.y, data.yardSize.x, data.yardSize.y));
    }
  };
  for (std::size_t i = 0; i < data.lanes.size(); ++i) {
    inside(data.lanes[i].from, fmt::format("lane {}", i + 1), "its start");
    inside(data.lanes[i].to, fmt::format("lane {}", i + 1), "its end");
  }
  inside(data.spawn.position, "spawn", "the truck");
  inside(data.parkingBay.pose.position, "parkingBay", "the bay");
  const OrbitCameraData& orbit = data.orbitCamera;
  // Limits in the wrong order leave no distance that fits, so they share the one fault. With
  // limits 8 and 24, a distance of 30 fails and 24 passes.
  if (orbit.minDistance > orbit.maxDistance || orbit.distance < orbit.minDistance ||
      orbit.distance > orbit.maxDistance) {
    reader.Fault("orbitCamera", fmt::format("distance {} must lie within minDistance {} and "
                                            "maxDistance {}",
                                            orbit.distance, orbit.minDistance, orbit.maxDistance));
  }
}

}  // namespace

DriftSceneLoad LoadDriftSceneData(std::string_view text, const std::string& fileName) {
  DataReader reader(fileName);
  DriftSceneData data;
  DriftSceneLoad load;
  json root;
  try {
    root = json::parse(text);
  } catch (const json::exception& error) {
    reader.Fault("file", fmt::format("malformed JSON: {}", error.what()));
  }
  // After failed parsing `root` is still null, so the error check comes first; otherwise malformed
  // text would earn a second, misleading fault.
  if (reader.errors().empty() && !root.is_object()) {
    reader.Fault("top level", fmt::format("must be an object, not {}", DescribeJson(root)));
  }
  if (reader.errors().empty()) Parse(root, reader, data);
  if (reader.errors().empty()) Validate(data, reader);
  if (reader.errors().empty()) load.data = std::move(data);
  load.errors = reader.errors();
  return load;
}

// The file name only labels the messages; the text comes from the program itself and no file is
// opened.
DriftSceneLoad LoadBuiltInDriftScene() {
  return LoadDriftSceneData(BuiltInDriftSceneText(), kDriftSceneDataFile);
}

std::string_view BuiltInDriftSceneText() {
  // `sizeof` gives the text's length only while `kDriftSceneJson` is an array of bytes; for a
  // pointer it would give the pointer's size.
  return {reinterpret_cast<const char*>(detail::kDriftSceneJson), sizeof(detail::kDriftSceneJson)};
}

}  // namespace busdrive::scenes
