#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "scenes/day_scene_data.hpp"

/// The truck yard "drift" and its parking levels as read from
/// scenes/data/drift_scene.json. Ground positions are (x, z) in metres,
/// headings degrees clockwise from north (+z). The format: scenes/README.md.
namespace busdrive::scenes {

inline constexpr const char* kDriftSceneDataFile = "scenes/data/drift_scene.json";
/// The name of the truck's hitch volume, the one a trailer's hitch reacts to.
inline constexpr const char* kConnectTriggerName = "Connect_Trigger";

/// A painted line on the yard.
struct LaneData {
  engine::Vector2 from{0.0f};
  engine::Vector2 to{0.0f};
  float width = 0.3f;
};

/// A box on the ground in a frame of its own: its centre (x across, z along)
/// and its size (across, along).
struct GroundBox {
  engine::Vector2 center{0.0f};
  engine::Vector2 size{1.0f};
};

/// The six volumes of a bay, in the bay's frame (+z towards its front):
/// the corners 1 to 4 (front left, front right, back left, back right),
/// which the truck's or its trailer's body must touch, and the volumes of
/// the truck's front and rear markers.
struct BayVolumesData {
  std::vector<GroundBox> corners;
  std::optional<GroundBox> front;
  std::optional<GroundBox> back;
};

/// The marked bay a truck parks in: its centre and heading (the way a parked
/// truck faces), its painted size (across, along) and its volumes.
struct ParkingBayData {
  GroundPose pose;
  engine::Vector2 size{4.0f, 11.0f};
  BayVolumesData volumes;
};

/// A checkpoint of the chain; `reverse` marks one the truck reaches backwards.
struct ChainPointData {
  engine::Vector2 position{0.0f};
  bool reverse = false;
};

/// A zone where the truck's camera switches to one looking down on the bay.
struct CameraZoneData {
  GroundPose pose;
  engine::Vector2 size{8.0f};
};

/// A level's clock.
struct TimeLimitData {
  float minutes = 0.0f;
  float seconds = 59.0f;
};

struct DriftLevelData {
  std::string name;
  /// Where the truck starts.
  GroundPose spawn;
  ParkingBayData bay;
  /// Checkpoint 0 stands for where the chain begins (the start, or the
  /// trailer); the truck passes 1, 2, ... in order.
  std::vector<ChainPointData> checkpoints;
  std::vector<engine::Vector2> cones;
  std::vector<GroundPose> cars;
  /// Where the trailer to hitch first stands, facing the way it will go.
  std::optional<GroundPose> trailer;
  std::optional<CameraZoneData> cameraZone;
  std::optional<TimeLimitData> timeLimit;
  /// Coins for a finish with 0, 1, 2 and 3 collisions.
  std::vector<int> coins{3, 2, 1, 0};
};

struct OrbitCameraData {
  float distance = 14.0f;
  float minDistance = 8.0f;
  float maxDistance = 24.0f;
  float yOffset = 1.5f;
  float pinchSpeed = 0.2f;
};

/// The truck's hitch volume ("Connect_Trigger"), in the truck's axes from
/// its rear face: centre and size.
struct ConnectTriggerData {
  engine::Vector3 center{0.0f};
  engine::Vector3 size{1.0f};
};

struct DriftSceneData {
  /// The flat yard, centred on the origin, walled round.
  engine::Vector2 yardSize{160.0f};
  float wallHeight = 1.2f;
  std::vector<LaneData> lanes;
  float fieldOfView = 60.0f;
  /// The cab camera, in the truck's own axes.
  engine::Vector3 cabCamera{0.0f};
  OrbitCameraData orbitCamera;
  /// Needed as soon as one level has a trailer.
  std::optional<ConnectTriggerData> connectTrigger;
  /// One per "TruckLevelID", in order.
  std::vector<DriftLevelData> levels;
};

struct DriftSceneLoad {
  /// Set only when the file has no fault at all.
  std::optional<DriftSceneData> data;
  std::vector<std::string> errors;
};

/// Parses and validates the text: every field is required unless marked
/// optional above; sizes are above zero; at least one level; every level has
/// its four corners and its front and back volumes, at least two
/// checkpoints, four coin amounts, a clock of some time left; a level with a
/// trailer needs the file's "Connect_Trigger"; spawns, bays, checkpoints,
/// cones, cars, trailers and zones lie inside the yard; the orbit camera's
/// distance lies within its limits.
[[nodiscard]] DriftSceneLoad LoadDriftSceneData(std::string_view text, const std::string& fileName);
/// Reads the file first; a file that is missing, is not a regular file, is
/// bigger than kMaxDataFileBytes or cannot be read is one fault.
[[nodiscard]] DriftSceneLoad LoadDriftSceneFile(const std::filesystem::path& file);
[[nodiscard]] DriftSceneLoad LoadBuiltInDriftScene();
/// The text of the shipped file.
[[nodiscard]] std::string_view BuiltInDriftSceneText();

}  // namespace busdrive::scenes
