#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cmath>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "drift_scene_builtin.hpp"
#include "scenes/data_file.hpp"
#include "scenes/data_reader.hpp"
#include "scenes/day_scene_loader.hpp"
#include "scenes/drift_scene_data.hpp"

namespace busdrive::scenes {
namespace {

using nlohmann::json;

constexpr std::size_t kCorners = 4;
constexpr std::size_t kCoinRows = 4;

/// The member `key` when present (then it must be an object), else nullptr.
const json* Optional(DataReader& reader, const json& parent, std::string_view key,
                     std::string_view entry) {
  if (!parent.is_object() || !parent.contains(key)) return nullptr;
  return reader.Object(parent, key, entry);
}

void ReadPose(DataReader& reader, const json& object, std::string_view entry, GroundPose& out) {
  reader.Read(object, "position", entry, out.position);
  reader.Read(object, "heading", entry, out.heading);
}

void ReadBox(DataReader& reader, const json& object, std::string_view entry, GroundBox& out) {
  reader.Read(object, "center", entry, out.center);
  reader.ReadPositive(object, "size", entry, out.size);
}

void ParseVolumes(DataReader& reader, const json& bay, const std::string& entry,
                  BayVolumesData& out) {
  const json* volumes = Optional(reader, bay, "volumes", entry);
  if (!volumes) return;  // the validation names what is missing
  if (volumes->contains("corners")) {
    if (const json* corners = reader.Array(*volumes, "corners", entry)) {
      for (std::size_t i = 0; i < corners->size(); ++i) {
        GroundBox box;
        ReadBox(reader, (*corners)[i], fmt::format("{}: corner {}", entry, i + 1), box);
        out.corners.push_back(box);
      }
    }
  }
  for (const auto& [key, target] : {std::pair{"front", &out.front}, {"back", &out.back}}) {
    if (const json* box = Optional(reader, *volumes, key, entry)) {
      GroundBox read;
      ReadBox(reader, *box, fmt::format("{}: {} volume", entry, key), read);
      *target = read;
    }
  }
}

void ParseCheckpoints(DataReader& reader, const json& level, const std::string& entry,
                      std::vector<ChainPointData>& out) {
  const json* checkpoints = reader.Array(level, "checkpoints", entry);
  if (!checkpoints) return;
  for (std::size_t i = 0; i < checkpoints->size(); ++i) {
    const json& item = (*checkpoints)[i];
    const std::string where = fmt::format("{}: checkpoint {}", entry, i);
    ChainPointData checkpoint;
    reader.Read(item, "position", where, checkpoint.position);
    if (item.is_object() && item.contains("reverse")) {
      if (item["reverse"].is_boolean()) {
        checkpoint.reverse = item["reverse"].get<bool>();
      } else {
        reader.Fault(where, fmt::format("\"reverse\" must be true or false, not {}",
                                        DescribeJson(item["reverse"])));
      }
    }
    out.push_back(checkpoint);
  }
}

void ParseLevel(DataReader& reader, const json& level, const std::string& entry,
                DriftLevelData& out) {
  reader.Read(level, "name", entry, out.name);
  if (const json* spawn = reader.Object(level, "spawn", entry)) {
    ReadPose(reader, *spawn, entry + ": spawn", out.spawn);
  }
  if (const json* bay = reader.Object(level, "bay", entry)) {
    ReadPose(reader, *bay, entry + ": bay", out.bay.pose);
    reader.ReadPositive(*bay, "size", entry + ": bay", out.bay.size);
    ParseVolumes(reader, *bay, entry + ": bay", out.bay.volumes);
  }
  ParseCheckpoints(reader, level, entry, out.checkpoints);
  reader.Read(level, "cones", entry, out.cones);
  if (const json* cars = reader.Array(level, "cars", entry)) {
    for (std::size_t i = 0; i < cars->size(); ++i) {
      GroundPose car;
      ReadPose(reader, (*cars)[i], fmt::format("{}: car {}", entry, i + 1), car);
      out.cars.push_back(car);
    }
  }
  if (const json* trailer = Optional(reader, level, "trailer", entry)) {
    GroundPose pose;
    ReadPose(reader, *trailer, entry + ": trailer", pose);
    out.trailer = pose;
  }
  if (const json* zone = Optional(reader, level, "cameraZone", entry)) {
    CameraZoneData read;
    ReadPose(reader, *zone, entry + ": cameraZone", read.pose);
    reader.ReadPositive(*zone, "size", entry + ": cameraZone", read.size);
    out.cameraZone = read;
  }
  if (const json* clock = Optional(reader, level, "timeLimit", entry)) {
    TimeLimitData read;
    reader.Read(*clock, "minutes", entry + ": timeLimit", read.minutes);
    reader.Read(*clock, "seconds", entry + ": timeLimit", read.seconds);
    out.timeLimit = read;
  }
  if (level.is_object() && level.contains("coins")) {
    if (const json* coins = reader.Array(level, "coins", entry)) {
      out.coins.clear();
      for (const json& amount : *coins) {
        if (amount.is_number_integer()) {
          out.coins.push_back(amount.get<int>());
        } else {
          reader.Fault(entry,
                       fmt::format("coins must be whole numbers, not {}", DescribeJson(amount)));
        }
      }
    }
  }
}

void Parse(const json& root, DataReader& reader, DriftSceneData& out) {
  if (const json* yard = reader.Object(root, "yard", "top level")) {
    reader.ReadPositive(*yard, "size", "yard", out.yardSize);
    reader.ReadPositive(*yard, "wallHeight", "yard", out.wallHeight);
  }
  if (const json* lanes = reader.Array(root, "lanes", "top level")) {
    for (std::size_t i = 0; i < lanes->size(); ++i) {
      const std::string entry = fmt::format("lane {}", i + 1);
      LaneData lane;
      reader.Read((*lanes)[i], "from", entry, lane.from);
      reader.Read((*lanes)[i], "to", entry, lane.to);
      reader.ReadPositive((*lanes)[i], "width", entry, lane.width);
      out.lanes.push_back(lane);
    }
  }
  if (const json* camera = reader.Object(root, "camera", "top level")) {
    reader.ReadPositive(*camera, "fieldOfView", "camera", out.fieldOfView);
  }
  reader.Read(root, "cabCamera", "top level", out.cabCamera);
  if (const json* orbit = reader.Object(root, "orbitCamera", "top level")) {
    OrbitCameraData& data = out.orbitCamera;
    for (const auto& [key, field] : {std::pair{"distance", &data.distance},
                                     {"minDistance", &data.minDistance},
                                     {"maxDistance", &data.maxDistance},
                                     {"pinchSpeed", &data.pinchSpeed}}) {
      reader.ReadPositive(*orbit, key, "orbitCamera", *field);
    }
    reader.Read(*orbit, "yOffset", "orbitCamera", data.yOffset);
  }
  if (const json* hitch = Optional(reader, root, kConnectTriggerName, "top level")) {
    ConnectTriggerData read;
    reader.Read(*hitch, "center", kConnectTriggerName, read.center);
    reader.ReadPositive(*hitch, "size", kConnectTriggerName, read.size);
    out.connectTrigger = read;
  }
  if (const json* levels = reader.Array(root, "levels", "top level")) {
    for (std::size_t i = 0; i < levels->size(); ++i) {
      DriftLevelData level;
      const std::string name = (*levels)[i].is_object() && (*levels)[i].contains("name") &&
                                       (*levels)[i]["name"].is_string()
                                   ? fmt::format(" \"{}\"", (*levels)[i]["name"].get<std::string>())
                                   : std::string();
      ParseLevel(reader, (*levels)[i], fmt::format("level {}{}", i + 1, name), level);
      out.levels.push_back(std::move(level));
    }
  }
}

void ValidateLevel(const DriftSceneData& data, const DriftLevelData& level,
                   const std::string& entry, DataReader& reader) {
  const engine::Vector2 half = data.yardSize * 0.5f;
  const auto inside = [&](engine::Vector2 point, std::string_view what) {
    if (std::abs(point.x) > half.x || std::abs(point.y) > half.y) {
      reader.Fault(entry, fmt::format("{} [{}, {}] lies outside the yard of {} x {} m", what,
                                      point.x, point.y, data.yardSize.x, data.yardSize.y));
    }
  };
  inside(level.spawn.position, "the spawn");
  inside(level.bay.pose.position, "the bay");
  for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
    inside(level.checkpoints[i].position, fmt::format("checkpoint {}", i));
  }
  for (std::size_t i = 0; i < level.cones.size(); ++i) {
    inside(level.cones[i], fmt::format("cone {}", i + 1));
  }
  for (std::size_t i = 0; i < level.cars.size(); ++i) {
    inside(level.cars[i].position, fmt::format("car {}", i + 1));
  }
  if (level.trailer) inside(level.trailer->position, "the trailer");
  if (level.cameraZone) inside(level.cameraZone->pose.position, "the camera zone");

  const BayVolumesData& volumes = level.bay.volumes;
  std::vector<std::string> missing;
  if (volumes.corners.size() < kCorners) {
    missing.push_back(fmt::format("{} of its 4 corners", kCorners - volumes.corners.size()));
  }
  if (!volumes.front) missing.emplace_back("its front volume");
  if (!volumes.back) missing.emplace_back("its back volume");
  if (!missing.empty()) {
    reader.Fault(entry, fmt::format("the bay lacks {}; a bay needs its six volumes",
                                    fmt::join(missing, " and ")));
  } else if (volumes.corners.size() > kCorners) {
    reader.Fault(entry, fmt::format("the bay has {} corners; a bay has 4", volumes.corners.size()));
  }
  if (level.checkpoints.size() < 2) {
    reader.Fault(entry, fmt::format("has {} checkpoints; the chain needs its start and at least "
                                    "one to pass",
                                    level.checkpoints.size()));
  }
  if (level.coins.size() != kCoinRows) {
    reader.Fault(entry, fmt::format("coins has {} amounts; it needs one for 0, 1, 2 and 3 "
                                    "collisions",
                                    level.coins.size()));
  }
  if (level.timeLimit && level.timeLimit->minutes * 60.0f + level.timeLimit->seconds <= 0.0f) {
    reader.Fault(entry, "timeLimit leaves no time");
  }
  if (level.trailer && !data.connectTrigger) {
    reader.Fault(entry, fmt::format("has a trailer but the file has no \"{}\" for the truck to "
                                    "hitch it with",
                                    kConnectTriggerName));
  }
}

void Validate(const DriftSceneData& data, DataReader& reader) {
  if (data.levels.empty()) reader.Fault("levels", "there must be at least one level");
  for (std::size_t i = 0; i < data.lanes.size(); ++i) {
    const engine::Vector2 half = data.yardSize * 0.5f;
    for (const engine::Vector2 point : {data.lanes[i].from, data.lanes[i].to}) {
      if (std::abs(point.x) > half.x || std::abs(point.y) > half.y) {
        reader.Fault(fmt::format("lane {}", i + 1),
                     fmt::format("[{}, {}] lies outside the yard of {} x {} m", point.x, point.y,
                                 data.yardSize.x, data.yardSize.y));
      }
    }
  }
  for (std::size_t i = 0; i < data.levels.size(); ++i) {
    const DriftLevelData& level = data.levels[i];
    ValidateLevel(data, level, fmt::format("level {} \"{}\"", i + 1, level.name), reader);
  }
  const OrbitCameraData& orbit = data.orbitCamera;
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
  if (ParseDocument(text, reader, root)) Parse(root, reader, data);
  if (reader.errors().empty()) Validate(data, reader);
  if (reader.errors().empty()) load.data = std::move(data);
  load.errors = reader.errors();
  return load;
}

DriftSceneLoad LoadDriftSceneFile(const std::filesystem::path& file) {
  const DataFileText read = ReadDataFile(file);
  if (!read.text) return {std::nullopt, {read.fault}};
  return LoadDriftSceneData(*read.text, file.string());
}

DriftSceneLoad LoadBuiltInDriftScene() {
  return LoadDriftSceneData(BuiltInDriftSceneText(), kDriftSceneDataFile);
}

std::string_view BuiltInDriftSceneText() {
  return {reinterpret_cast<const char*>(detail::kDriftSceneJson), sizeof(detail::kDriftSceneJson)};
}

}  // namespace busdrive::scenes
