#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/color.hpp"

/// The content of the bus scene "Day_Scene" as read from its data file
/// (scenes/data/day_scene.json). Ground positions are (x, z) in metres on the
/// flat town (x east, z north); headings are degrees clockwise from north, as
/// seen from above (0 north, 90 east). The format: scenes/README.md.
namespace busdrive::scenes {

/// A place on the ground and the way something faces there.
struct GroundPose {
  engine::Vector2 position{0.0f};
  float heading = 0.0f;
};

/// The flat town: ground, a grid of roads, a block of buildings between them.
struct TownData {
  /// Ground extent in x and z, centred on the origin.
  engine::Vector2 groundSize{360.0f};
  float roadWidth = 14.0f;
  /// x of each north-south road and z of each east-west road, ascending.
  std::vector<float> avenues;
  std::vector<float> streets;
  /// Distance from a road's edge to the buildings of a block.
  float buildingSetback = 8.0f;
  /// Buildings per block along each side, and the gap between them.
  int buildingsPerSide = 2;
  float buildingGap = 10.0f;
  /// Heights of successive buildings, used in turn.
  std::vector<float> buildingHeights;
};

/// The parking bay that every stop paints and outlines with six volumes, in
/// the bay's own frame (its centre on the ground, facing its heading).
struct BayData {
  /// The bus body the bay is laid out for: its corners meet the four corner
  /// volumes and its front and rear faces the front and back volumes.
  float length = 11.0f;
  float width = 2.6f;
  /// Corner volumes: across and along the bay.
  engine::Vector2 cornerSize{1.6f, 3.0f};
  /// Front and back volumes: across and along the bay.
  engine::Vector2 endSize{2.6f, 3.0f};
  /// Height of every volume, from the ground up.
  float volumeHeight = 3.0f;
  /// Waiting passengers at each stop.
  int passengers = 3;
};

/// Checkpoint volumes of the routes.
struct CheckpointData {
  /// Across the road, along it, and up.
  engine::Vector3 size{14.0f, 4.0f, 4.0f};
  /// Colour of a checkpoint marker once passed.
  engine::Color passedColor{0.1f, 0.8f, 0.2f, 1.0f};
};

struct StopData {
  std::string name;
  /// The bay's centre and the way a bus parked in it faces.
  GroundPose bay;
};

/// A place with stops: the first two are the ones the level flow manages.
struct StopGroupData {
  std::string name;
  std::vector<StopData> stops;
};

/// A way through the town: the lane positions from the start bay, through the
/// corners, to the end bay. Checkpoints are laid along its legs.
struct RouteData {
  std::string name;
  std::vector<engine::Vector2> path;
  /// A leg of length L gets floor(L / spacing) checkpoints, evenly spread.
  float checkpointSpacing = 15.0f;
};

/// A level, numbered or endless: its trip, route, clock, reward and spawn.
struct LevelData {
  std::string start;
  std::string end;
  std::string route;
  /// Time limit: minutes, and seconds on top.
  float minutes = 0.0f;
  float seconds = 0.0f;
  int coins = 0;
  GroundPose spawn;
  /// Endless levels only: the stop group that offers the level.
  std::string group;
};

/// A bus template: its body, markers and wheels, and how it drives. The
/// template's origin is on the ground under the middle of the body.
struct BusData {
  /// Engine template name, e.g. "City Bus".
  std::string templateName;
  /// Body box: across, up, along; its underside `groundClearance` above the ground.
  engine::Vector3 bodySize{2.6f, 2.8f, 11.0f};
  float groundClearance = 0.45f;
  float mass = 9000.0f;
  float centerOfMassHeight = 0.9f;
  /// Wheels: the front axle ahead of the middle and the rear axle behind it,
  /// the distance between the left and right wheels, wheel centre height at
  /// full compression.
  float frontAxle = 3.6f;
  float rearAxle = 2.6f;
  float track = 2.1f;
  float wheelRadius = 0.5f;
  float wheelTop = 0.7f;
  float suspensionDistance = 0.25f;
  /// N/m and N·s/m.
  float suspensionSpring = 150000.0f;
  float suspensionDamper = 15000.0f;
  float tyreFriction = 1.2f;
  /// N·m per rear wheel at full throttle, N·m per wheel at full brake.
  float motorTorque = 5000.0f;
  float brakeTorque = 9000.0f;
  /// km/h.
  float topSpeed = 60.0f;
  /// Degrees of the front wheels at full lock, at rest and at the top speed.
  float maxSteerAngle = 38.0f;
  float highSpeedSteerAngle = 12.0f;
  /// Litres.
  float fuelCapacity = 100.0f;
  engine::Color paint = engine::Color::white();
};

struct CameraData {
  float fieldOfView = 60.0f;
  /// Behind and above the vehicle.
  float distance = 14.0f;
  float height = 6.0f;
};

struct LightData {
  float intensity = 1.0f;
  /// Pitch and yaw of the sunlight in degrees.
  engine::Vector2 angles{50.0f, -30.0f};
};

/// The minimap: a top-down orthographic camera that centres on the bus each
/// time the map opens.
struct MinimapData {
  /// Camera height above the ground, metres.
  float height = 200.0f;
  /// View sizes (half the visible height, metres): at each opening, the
  /// closest and the widest the zoom buttons may reach, and the step per press.
  float defaultSize = 150.0f;
  float minSize = 100.0f;
  float maxSize = 225.0f;
  float zoomStep = 25.0f;
  /// Metres the view moves per gesture event of a drag on the map.
  float panStep = 2.0f;
};

/// The level picker of endless mode and its map view of the town.
struct PickerData {
  /// Height and view size of its camera over the town's centre, metres.
  float height = 250.0f;
  float viewSize = 185.0f;
  /// Metres the view moves per gesture event of a drag on it.
  float panStep = 2.0f;
  /// Route length shown per waypoint of the offered route, metres.
  int metresPerWaypoint = 25;
};

/// A lens flare's look.
struct FlareData {
  float brightness = 1.0f;
  /// Radius of the glow as a share of the screen's height.
  float size = 0.2f;
  engine::Color color{1.0f, 0.95f, 0.8f, 1.0f};
};

/// Street lamps: poles with a light at the top that shines down, lit when
/// the sun is weaker than `onBelowSunIntensity` (night-time settings), with
/// a flare and light shafts while lit.
struct LampsData {
  float height = 6.0f;
  float intensity = 1.5f;
  engine::Color color{1.0f, 0.85f, 0.55f, 1.0f};
  float onBelowSunIntensity = 0.4f;
  /// The sky the main camera clears to while the lamps are lit.
  engine::Color nightSky{0.05f, 0.07f, 0.16f, 1.0f};
  FlareData flare{0.8f, 0.08f, {1.0f, 0.85f, 0.55f, 1.0f}};
  /// The shafts' cone: down to the ground's reach, base radius, brightness.
  float shaftLength = 6.0f;
  float shaftRadius = 2.2f;
  float shaftIntensity = 0.3f;
  std::vector<GroundPose> places;
};

/// A pond or river: a flat surface of scrolling water.
struct WaterData {
  std::string name;
  engine::Vector2 position{0.0f};
  /// Across x and z, metres.
  engine::Vector2 size{10.0f};
  /// Texture widths per second.
  engine::Vector2 scrollSpeed{0.04f, 0.015f};
  float waveLength = 4.0f;
  engine::Color deepColor{0.08f, 0.28f, 0.45f, 1.0f};
  engine::Color shallowColor{0.25f, 0.55f, 0.7f, 1.0f};
};

/// The windows every building's facade shows.
struct FacadeData {
  engine::Vector2 windowSpacing{4.0f, 3.5f};
  engine::Vector2 windowSize{2.0f, 1.8f};
  float depth = 0.8f;
  engine::Color windowColor{0.35f, 0.5f, 0.62f, 1.0f};
  engine::Color interiorColor{0.2f, 0.18f, 0.16f, 1.0f};
};

/// A turning prop: "windmill", "fan" or "sign".
struct PropData {
  std::string kind;
  GroundPose place;
  /// Degrees per second of game time; negative turns the other way.
  float degreesPerSecond = 30.0f;
};

/// One asphalt by name.
struct AsphaltData {
  std::string name;
  engine::Color color{0.18f, 0.18f, 0.2f, 1.0f};
};

/// The surface of one road of the town, or of every road ("road" empty).
struct RoadLookData {
  /// "avenue" or "street", and its x or z in the town's lists.
  std::string road;
  float at = 0.0f;
  std::string asphalt;
  /// "none", "dashed", "solid" or "edges".
  std::string markings;
};

struct RoadsData {
  std::vector<AsphaltData> asphalts;
  engine::Color lineColor{0.92f, 0.92f, 0.88f, 1.0f};
  float lineWidth = 0.15f;
  float dashLength = 3.0f;
  float gapLength = 6.0f;
  float edgeInset = 0.5f;
  /// The look of every road not listed in `pieces`.
  RoadLookData standard;
  std::vector<RoadLookData> pieces;
};

/// From which quality level (0 the lowest) each costly effect is on.
struct SceneryQualityData {
  int flares = 1;
  int lightShafts = 1;
  /// The window facades draw faster than the facade pictures they stand in
  /// for on a software renderer, so they are on at every level.
  int facades = 0;
  /// The shop window's live reflection: below it the glass shows its tint only.
  int mirror = 1;
};

/// The scenery effects; the file may leave them out.
struct SceneryData {
  SceneryQualityData quality;
  FlareData sunFlare;
  LampsData lamps;
  std::vector<WaterData> water;
  FacadeData facades;
  std::vector<PropData> props;
  RoadsData roads;
};

/// Everything of the scene, in the file's order.
struct DaySceneData {
  TownData town;
  BayData bay;
  CheckpointData checkpoints;
  std::vector<StopGroupData> stopGroups;
  std::vector<RouteData> routes;
  std::vector<LevelData> levels;
  std::vector<LevelData> endlessLevels;
  GroundPose defaultSpawn;
  std::vector<BusData> buses;
  CameraData camera;
  LightData light;
  /// The wallet's balance when nothing is stored yet.
  int coinsToStart = 500;
  /// Seconds an info box message blocks the next one.
  float infoBoxCoolDownTime = 5.0f;
  MinimapData minimap;
  PickerData picker;
  /// Absent: the town has no scenery effects.
  std::optional<SceneryData> scenery;
};

}  // namespace busdrive::scenes
