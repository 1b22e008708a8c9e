#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "scenes/day_scene_data.hpp"

/// The truck yard "drift" as read from scenes/data/drift_scene.json. Ground
/// positions are (x, z) in metres, headings degrees clockwise from north (+z).
namespace busdrive::scenes {

inline constexpr const char* kDriftSceneDataFile = "scenes/data/drift_scene.json";

/// A painted line on the yard.
struct LaneData {
  engine::Vector2 from{0.0f};
  engine::Vector2 to{0.0f};
  float width = 0.3f;
};

/// The marked bay a truck parks in: its centre and heading, and its size
/// (across, along).
struct ParkingBayData {
  GroundPose pose;
  engine::Vector2 size{4.0f, 11.0f};
};

struct OrbitCameraData {
  float distance = 14.0f;
  float minDistance = 8.0f;
  float maxDistance = 24.0f;
  float yOffset = 1.5f;
  float pinchSpeed = 0.2f;
};

struct DriftSceneData {
  /// The flat yard, centred on the origin, walled round.
  engine::Vector2 yardSize{160.0f};
  float wallHeight = 1.2f;
  std::vector<LaneData> lanes;
  /// Where a level puts the truck.
  GroundPose spawn;
  ParkingBayData parkingBay;
  float fieldOfView = 60.0f;
  /// The cab camera, in the truck's own axes.
  engine::Vector3 cabCamera{0.0f};
  OrbitCameraData orbitCamera;
};

struct DriftSceneLoad {
  /// Set only when the file has no fault at all.
  std::optional<DriftSceneData> data;
  std::vector<std::string> errors;
};

/// Parses and validates the text: every field is required; sizes are above
/// zero; lanes, the spawn and the bay lie inside the yard; the orbit
/// camera's distance lies within its limits.
[[nodiscard]] DriftSceneLoad LoadDriftSceneData(std::string_view text, const std::string& fileName);
[[nodiscard]] DriftSceneLoad LoadBuiltInDriftScene();
/// The text of the shipped file.
[[nodiscard]] std::string_view BuiltInDriftSceneText();

}  // namespace busdrive::scenes
