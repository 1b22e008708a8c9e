#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/demo_command.hpp"
#include "app/truck_autopilot.hpp"
#include "scenes/drift_scene_data.hpp"
#include "scenes/vehicle_catalogue_data.hpp"

namespace engine {
class Engine;
}  // namespace engine

namespace busdrive {

/// What the parking demo plays.
struct ParkingDemoOptions {
  /// 1-based number of the first parking level.
  int level = 1;
  /// How many levels in a row, each after the last through "Next Level".
  int levels = 1;
  /// The save folder; none for a fresh save in a temporary folder.
  std::optional<std::string> saveDir;
  /// Seeds the game's random numbers when set.
  std::optional<std::uint64_t> seed;
  /// Writes a drive record of the run to this file (see app/drive_record.hpp).
  std::optional<std::string> record;
  /// The yard played: the shipped one, or a data file's (validate --drive).
  std::function<scenes::DriftSceneLoad()> yard = scenes::LoadBuiltInDriftScene;
};

/// The autopilot's way through a parking level for `truck`: back onto the
/// trailer's hitch first when the level has one, then checkpoint 1, 2, ...
/// (backwards where a checkpoint says so), ending on the pose that puts the
/// truck's front marker in the middle of the bay's front volume.
struct ParkingRoute {
  std::vector<TruckRoutePoint> points;
  TruckPose pose;
};
[[nodiscard]] ParkingRoute RouteThrough(const scenes::DriftLevelData& level,
                                        const scenes::TruckData& truck,
                                        const scenes::TrailerData& trailer);

/// Puts the truck autopilot on its way (RouteThrough, for the stored truck)
/// through the parking level that the loaded scene shows; nullptr when the
/// scene has no truck.
TruckAutopilot* DriveShownLevel(engine::Engine& engine, const scenes::DriftSceneData& data,
                                const scenes::VehicleCatalogue& catalogue);

/// Why `options` cannot be played on "drift" with `levelCount` levels, or none.
[[nodiscard]] std::optional<std::string> ParkingDemoProblem(const ParkingDemoOptions& options,
                                                            int levelCount);

/// Plays parking levels of "drift" headless in fixed 0.02 s frames with the
/// truck autopilot, from the save in `options.saveDir` or a fresh one (where
/// the first-run "TruckLevelNum" of 1 is stored, as the menu does): stores
/// the level as "TruckLevelID", loads the scene and prints the timeline as it
/// happens (the level shown, the trailer hitched, checkpoints, each volume,
/// parked, the count-down, the result with collisions, stars, coins and best
/// time; see ParkingTimeline), moving on through the finish panel's "Next
/// Level"; then the saved entries that changed. With `options.record` it
/// writes a drive record of the run: the driving values of every fixed step
/// (recorded by an object kept across the scene's loads, as each level
/// reloads it and its autopilot is made again), the "Next Level" clicks and
/// the parking result. Exit code 0 when every level played was finished
/// and the game was saved, 1 otherwise, 2 for options it cannot play.
DemoRun PlayParkingDemo(const ParkingDemoOptions& options, std::ostream& out);

}  // namespace busdrive
