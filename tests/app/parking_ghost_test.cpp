/*
 * Tests ghosts in the truck yard the way a player would meet them, on one parking level with a
 * trailer. The fixture has the truck autopilot finish the level with a recorder watching, then
 * reads back the kept drive. One test checks what was kept; the other plays the level again with a
 * standing truck and a runner, and watches both the ghost's position and the printed timeline.
 * Both runs use the same folder for the save and for the ghosts.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <variant>

#include "app/headless_session.hpp"
#include "app/parking_demo.hpp"
#include "app/parking_timeline.hpp"
#include "app/record_ghost.hpp"
#include "app/record_ghost_run.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "save/pref_keys.hpp"
#include "scenes/drift_scene.hpp"
#include "scenes/vehicle_catalogue.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using busdrive::GhostDrive;
using busdrive::ParkingTimeline;

// Parking level 4, "Hitch Up": a trailer to hitch, three checkpoints, the bay.
constexpr int kHitchUp = 4;

/// Plays parking level 4 on the save in `folder` with `attach` putting what
/// watches on an object kept across the scene's loads; the truck autopilot
/// drives when `drive`, else the truck stands. The timeline it printed.
std::string PlayHitchUp(
    const std::filesystem::path& folder, bool drive,
    const std::function<void(engine::GameObject&)>& attach, float seconds,
    const std::function<void()>& eachFrame = [] {}) {
  const engine::QuietConsole quiet;
  std::ostringstream out;
  busdrive::HeadlessSession session(folder);
  engine::Engine& engine = session.engine();
  // The stored level counts from 0, so level 4 is stored as 3. It has to be there before the scene
  // loads, and is written in each run whatever an earlier run left in the save.
  engine::PlayerPrefs::SetInt(std::string(Korvane::Utils::PrefKeys::TruckLevelID), kHitchUp - 1);
  const auto yard = busdrive::scenes::LoadBuiltInDriftScene();
  const auto vehicles = busdrive::scenes::LoadBuiltInVehicleCatalogue();
  if (!yard.data || !vehicles.data) {
    ADD_FAILURE() << "the shipped yard and catalogue load";
    return {};
  }
  busdrive::scenes::RegisterDriftScene(engine);
  engine.LoadScene(busdrive::scenes::kDriftSceneName);
  // Made after the load, so it belongs to the yard's scene until DontDestroyOnLoad takes it out; a
  // later load would otherwise destroy the recorder or runner on it.
  engine::GameObject& watching = engine.activeScene().CreateGameObject("Ghosts");
  attach(watching);
  engine.DontDestroyOnLoad(watching);
  ParkingTimeline timeline(out, engine, *yard.data);
  // Runs until the timeline has seen a level shown, for at most a second, because the autopilot
  // below is put on the level that is shown.
  session.RunUntil(
      [&] {
        timeline.Poll();
        return timeline.levelsShown() > 0;
      },
      1.0f);
  // With drive false the left side settles it, so no autopilot is made and the truck stands.
  if (drive && !busdrive::DriveShownLevel(engine, *yard.data, *vehicles.data)) {
    ADD_FAILURE() << "a truck to drive";
  }
  session.RunUntil(
      [&] {
        timeline.Poll();
        eachFrame();
        // A finished drive ends the run early; a standing truck stays in Playing, so the run lasts
        // the full time given.
        return timeline.outcome() != ParkingTimeline::Outcome::Playing;
      },
      seconds);
  // What watches the level sees its end at the next fixed step.
  session.RunUntil([] { return false; }, 0.1f);
  return out.str();
}

// Each test gets its own freshly recorded drive. SetUp asserts three stars and no collisions, so a
// poor drive stops the test before its body.
class ParkingGhost : public ::testing::Test {
 protected:
  /// The truck autopilot's drive of level 4, kept as its ghost.
  void SetUp() override {
    const std::string played = PlayHitchUp(
        save_.path(), true,
        [this](engine::GameObject& kept) {
          kept.AddComponent<busdrive::GhostRecorder>(save_.path());
        },
        60.0f);
    ASSERT_NE(played.find("finished with 0 collisions: 3 stars"), std::string::npos) << played;
    const auto kept = busdrive::ReadGhost(save_.path(), busdrive::ParkingGhostKey(kHitchUp));
    ASSERT_TRUE(std::holds_alternative<GhostDrive>(kept)) << std::get<std::string>(kept);
    ghost_ = std::get<GhostDrive>(kept);
  }

  testing_support::TempFolder save_{"parking-ghost"};
  GhostDrive ghost_;
};

TEST_F(ParkingGhost, TheFinishedDriveIsKeptWithItsStarsCollisionsAndPoses) {
  EXPECT_EQ(ghost_.level, "parking-4");
  EXPECT_EQ(ghost_.stars, 3);
  EXPECT_EQ(ghost_.collisions, 0);
  // At ten poses a second such a drive gives about 240, so the bound of 100 leaves room for a
  // faster one.
  EXPECT_GT(ghost_.poses.size(), 100u) << "a pose every 0.1 s of a drive of about 24 s";
}

// The truck stands at its spawn while the ghost hitches, passes the
// checkpoints and parks: no hitch volume, checkpoint, bay volume or
// collision may react to it.
TEST_F(ParkingGhost, DrivesTheLevelBesideAStandingTruckTouchingNoTriggerAndNoBody) {
  engine::Ref<busdrive::GhostRunner> runner;
  bool seen = false;
  bool solid = false;
  float farthest = 0.0f;
  // Starts at the largest float, so that a ghost that was never shown fails the check at the end
  // instead of passing it.
  float closestToTheBay = std::numeric_limits<float>::max();
  const GhostDrive& ghost = ghost_;
  const auto at = [](const busdrive::GhostPose& pose) {
    return engine::Vector3{pose.position[0], pose.position[1], pose.position[2]};
  };
  const std::string played = PlayHitchUp(
      save_.path(), false,
      [&](engine::GameObject& kept) {
        runner = &kept.AddComponent<busdrive::GhostRunner>(save_.path());
      },
      30.0f,
      [&] {
        const engine::GameObject* shown = runner ? runner->ghost() : nullptr;
        if (!shown) return;
        if (!seen) {
          solid = shown->GetComponentInChildren<engine::Collider>(true) ||
                  shown->GetComponentInChildren<engine::Rigidbody>(true);
          seen = shown->GetComponentInChildren<engine::MeshRenderer>() != nullptr;
        }
        const engine::Vector3 now = shown->transform().position();
        farthest = std::max(farthest, glm::length(now - at(ghost.poses.front())));
        // The smallest distance over the whole run is kept, so it does not matter what the ghost
        // does once it has reached its last pose.
        closestToTheBay = std::min(closestToTheBay, glm::length(now - at(ghost.poses.back())));
      });
  EXPECT_TRUE(seen) << "a ghost with the truck's look drove";
  EXPECT_FALSE(solid);
  EXPECT_GT(farthest, 20.0f) << "it drove along the route";
  EXPECT_LT(closestToTheBay, 0.01f) << "it ended in the bay";
  // Shows that the timeline did print this level; without it, the searches below would also pass
  // on an empty text.
  EXPECT_NE(played.find("level 4 \"Hitch Up\" shown"), std::string::npos) << played;
  for (const char* reaction :
       {"trailer hitched", "checkpoint", "volume holds", "parked", "collision", "finished"}) {
    EXPECT_EQ(played.find(reaction), std::string::npos) << reaction << "\n" << played;
  }
}

}  // namespace
