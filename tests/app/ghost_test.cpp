/*
 * Tests ghosts, the kept best drive of a level, from the bytes on disk up to a second vehicle
 * moving through a running scene. The first tests work on small hand-made drives: offering,
 * reading back, damaging the bytes, naming the file and blending poses. The fixture tests then let
 * the autopilot finish level 1 with a recorder beside it, read the ghost that it kept, and play
 * the level again with a runner that shows it. Recorder, reader and runner share nothing but the
 * temporary folder, so the recording has to come first.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <variant>

#include "app/autopilot.hpp"
#include "app/headless_day_scene.hpp"
#include "app/headless_session.hpp"
#include "app/record_bytes.hpp"
#include "app/record_ghost.hpp"
#include "app/record_ghost_run.hpp"
#include "app/timeline.hpp"
#include "game/game_controller.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/settings_builder.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using busdrive::GhostDrive;
using busdrive::GhostPose;
using Korvane::Game::GameController;
using Korvane::Game::GameState;

// Builds a drive of two poses: a default one, then one at x = 4 turned half round the second axis.
// Tests that compare whole drives call it again with the same numbers instead of keeping a copy.
GhostDrive Ghost(std::uint8_t stars, float secondsLeft) {
  GhostPose turned;
  turned.position[0] = 4.0f;
  turned.rotation[1] = 1.0f;
  // With the second component at 1, this one has to be 0 to keep the squared length at 1; a
  // rotation that is not of unit length is refused on reading.
  turned.rotation[3] = 0.0f;
  return {"level-1", stars, secondsLeft, {GhostPose{}, turned}};
}

TEST(GhostFile, ReadsBackWhatWasKept) {
  const testing_support::TempFolder folder("ghost");
  std::string fault;
  ASSERT_TRUE(busdrive::OfferGhost(folder.path(), Ghost(2, 30.0f), fault)) << fault;
  const auto read = busdrive::ReadGhost(folder.path(), "level-1");
  ASSERT_TRUE(std::holds_alternative<GhostDrive>(read)) << std::get<std::string>(read);
  EXPECT_EQ(std::get<GhostDrive>(read), Ghost(2, 30.0f));
}

TEST(GhostFile, IsReplacedOnlyByABetterDriveOrWhenItCannotBeRead) {
  const testing_support::TempFolder folder("ghost");
  std::string fault;
  // std::get throws when the read gave a fault text instead of a drive, so an unreadable file ends
  // the test here.
  const auto kept = [&] {
    return std::get<GhostDrive>(busdrive::ReadGhost(folder.path(), "level-1"));
  };
  ASSERT_TRUE(busdrive::OfferGhost(folder.path(), Ghost(2, 30.0f), fault));
  EXPECT_FALSE(busdrive::OfferGhost(folder.path(), Ghost(2, 20.0f), fault)) << "less time left";
  EXPECT_FALSE(busdrive::OfferGhost(folder.path(), Ghost(1, 90.0f), fault)) << "fewer stars";
  EXPECT_FALSE(busdrive::OfferGhost(folder.path(), Ghost(2, 30.0f), fault)) << "as good";
  EXPECT_EQ(kept(), Ghost(2, 30.0f));
  // One second more at equal stars is enough, 31 against 30. The next offer has 3 stars but only 1
  // second left and still wins, which shows that stars are compared before time.
  EXPECT_TRUE(busdrive::OfferGhost(folder.path(), Ghost(2, 31.0f), fault));
  EXPECT_TRUE(busdrive::OfferGhost(folder.path(), Ghost(3, 1.0f), fault));
  EXPECT_EQ(kept(), Ghost(3, 1.0f));
  testing_support::WriteFileBytes(busdrive::GhostFile(folder.path(), "level-1"), "garbage");
  // No stars and no time would lose to the 3-star ghost kept before, so accepting this offer shows
  // that an unreadable file does not compete.
  EXPECT_TRUE(busdrive::OfferGhost(folder.path(), Ghost(0, 0.0f), fault)) << "over a damaged one";
  EXPECT_EQ(kept(), Ghost(0, 0.0f));
  // The refusals above count too: an offer that is merely not better returns false and leaves the
  // fault text empty.
  EXPECT_TRUE(fault.empty()) << fault;
}

TEST(GhostFile, OfAsManyStarsAndAsMuchTimeLeftKeepsTheOneWithFewerCollisions) {
  const testing_support::TempFolder folder("ghost");
  std::string fault;
  // Holds stars and time equal, so that the collisions alone decide between two offers.
  const auto knocked = [](std::uint8_t collisions) {
    GhostDrive ghost = Ghost(2, 30.0f);
    ghost.collisions = collisions;
    return ghost;
  };
  ASSERT_TRUE(busdrive::OfferGhost(folder.path(), knocked(2), fault)) << fault;
  EXPECT_FALSE(busdrive::OfferGhost(folder.path(), knocked(3), fault)) << "more collisions";
  EXPECT_FALSE(busdrive::OfferGhost(folder.path(), knocked(2), fault)) << "as many";
  EXPECT_TRUE(busdrive::OfferGhost(folder.path(), knocked(1), fault)) << "fewer";
  // This drive has no collisions set against the kept one's 1, yet it loses on 29 against 30
  // seconds: time is compared before collisions.
  EXPECT_FALSE(busdrive::OfferGhost(folder.path(), Ghost(2, 29.0f), fault)) << "less time left";
  EXPECT_EQ(std::get<GhostDrive>(busdrive::ReadGhost(folder.path(), "level-1")), knocked(1));
}

// Version 1 had no collisions after the time left.
TEST(GhostFile, ReadsAVersionOneGhostWithNoCollisions) {
  // Makes an old file out of a new one: strip the frame, take the collisions byte out of the body,
  // and frame the rest again as version 1. Framing again is needed because the body is now one
  // byte shorter and its checksum differs.
  const std::string bytes = busdrive::EncodeGhost(Ghost(2, 30.0f));
  constexpr std::size_t kHeader = 16;
  // Comes to 14: two bytes ahead of the name, seven characters, one byte of stars and four of
  // time. Another level name in Ghost would move it.
  constexpr std::size_t kCollisionsAt = 2 + 7 + 1 + 4;  // after "level-1", the stars, the time
  std::string body = bytes.substr(kHeader, bytes.size() - kHeader - 4);
  body.erase(kCollisionsAt, 1);
  const auto decoded = busdrive::DecodeGhost(busdrive::FramedFile(bytes.substr(0, 8), 1, body));
  ASSERT_TRUE(std::holds_alternative<GhostDrive>(decoded)) << std::get<std::string>(decoded);
  EXPECT_EQ(std::get<GhostDrive>(decoded), Ghost(2, 30.0f));
}

// One way to spoil a ghost file: damage takes the bytes of a valid ghost and returns what is
// written in their place, and fault is a piece of the message expected back.
struct BadGhostCase {
  const char* name;
  std::function<std::string(std::string)> damage;
  const char* fault;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const BadGhostCase& test, std::ostream* out) { *out << test.name; }

class DamagedGhost : public ::testing::TestWithParam<BadGhostCase> {};

TEST_P(DamagedGhost, IsRefusedWithTheFileNamed) {
  const testing_support::TempFolder folder("ghost");
  const auto file = busdrive::GhostFile(folder.path(), "level-1");
  // The file is written directly and not through OfferGhost, so the folder it lies in has to be
  // made first.
  std::filesystem::create_directories(file.parent_path());
  testing_support::WriteFileBytes(file, GetParam().damage(busdrive::EncodeGhost(Ghost(3, 10.0f))));
  const auto read = busdrive::ReadGhost(folder.path(), "level-1");
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  // Searching backwards from position 0 can only match at the very start, so 0 means that the
  // message begins with the file's path.
  EXPECT_EQ(std::get<std::string>(read).rfind(file.string() + ": ", 0), 0u);
  EXPECT_NE(std::get<std::string>(read).find(GetParam().fault), std::string::npos)
      << std::get<std::string>(read);
}

// Spoils the drive before it is encoded, so the frame and checksum agree with the bad value and
// reading gets as far as the checks on the content.
std::string Reencoded(const std::function<void(GhostDrive&)>& spoil) {
  GhostDrive ghost = Ghost(3, 10.0f);
  spoil(ghost);
  return busdrive::EncodeGhost(ghost);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, DamagedGhost,
    ::testing::Values(
        BadGhostCase{"Foreign", [](std::string) { return std::string("PNG"); }, "not a ghost"},
        BadGhostCase{"ADriveRecord", [](std::string bytes) { return bytes.replace(1, 1, "D"); },
                     "not a ghost"},
        BadGhostCase{"CutShort",
                     [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); },
                     "header does not fit"},
        BadGhostCase{"BitFlipped",
                     [](std::string bytes) {
                       // Byte 20 is past the 16-byte header, at offset 4 of the body, where it
                       // turns the v of "level-1" into an r. The length stays the same, so the
                       // checksum has to catch it.
                       bytes[20] = static_cast<char>(bytes[20] ^ 4);
                       return bytes;
                     },
                     "checksum"},
        BadGhostCase{"NotAUnitRotation",
                     [](std::string) {
                       // The second pose already has a 1 in rotation[1], so this makes the squared
                       // length 2. The message counts poses from 1, hence "pose 2" for index 1.
                       return Reencoded([](GhostDrive& g) { g.poses[1].rotation[0] = 1.0f; });
                     },
                     "pose 2's rotation is not a unit quaternion"},
        BadGhostCase{"FiveStars",
                     [](std::string) { return Reencoded([](GhostDrive& g) { g.stars = 5; }); },
                     "5 stars"},
        BadGhostCase{
            "AnotherLevels",
            [](std::string) { return Reencoded([](GhostDrive& g) { g.level = "level-2"; }); },
            "the ghost of another level"}));

// A numbered level is keyed by its number and any other by its name: letters go to lower case,
// each run of other characters becomes one hyphen, and none is left at the ends. The number 5
// leaves no trace in an endless key.
TEST(GhostLevelKey, NamesAFileInTheGhostFolderWhateverTheLevelIsCalled) {
  EXPECT_EQ(busdrive::GhostLevelKey(true, 3, "Level 3"), "level-3");
  EXPECT_EQ(busdrive::GhostLevelKey(false, 5, "Endless Level 3 (Station)"),
            "endless-endless-level-3-station");
  // The dots and slashes collapse into hyphens, so a level name cannot lead the path out of the
  // ghosts folder.
  EXPECT_EQ(busdrive::GhostLevelKey(false, 5, "../../etc/passwd"), "endless-etc-passwd");
  EXPECT_EQ(busdrive::GhostFile("/save", busdrive::GhostLevelKey(false, 1, "/x/")),
            "/save/ghosts/endless-x.ghost");
}

// Kept poses lie 5 steps apart. Step 2 is therefore two fifths of the way from x = 0 to x = 4,
// which is 1.6, and step 500, far past the end, gives the last pose unchanged.
TEST(GhostPoseAt, GoesBetweenTheKeptPosesAndStaysAtTheLast) {
  const GhostDrive ghost = Ghost(3, 1.0f);
  EXPECT_FLOAT_EQ(busdrive::GhostPoseAt(ghost, 0).position[0], 0.0f);
  EXPECT_FLOAT_EQ(busdrive::GhostPoseAt(ghost, 2).position[0], 4.0f * 2 / 5);
  EXPECT_FLOAT_EQ(busdrive::GhostPoseAt(ghost, 5).position[0], 4.0f);
  EXPECT_EQ(busdrive::GhostPoseAt(ghost, 500), ghost.poses.back());
}

/// Plays numbered level 1 of a fresh save; `drive` puts in what acts.
std::string PlayLevelOne(
    const std::function<void(busdrive::HeadlessSession&)>& drive, float seconds,
    const std::function<void()>& eachFrame = [] {}) {
  const engine::QuietConsole quiet;
  std::ostringstream out;
  busdrive::Timeline timeline(out);
  busdrive::HeadlessSession session;
  // The ASSERT macros return without a value, which a function returning a string cannot do, so
  // the failure is added by hand.
  if (!busdrive::LoadDayScene(session.engine())) ADD_FAILURE() << "no game controller";
  drive(session);
  session.RunUntil(
      [&] {
        // Polled before the state is tested, so the frame that ends the run has been looked at by
        // the timeline as well.
        timeline.Poll();
        eachFrame();
        const GameController* controller = GameController::Instance();
        return controller && controller->State() == GameState::Finished;
      },
      seconds);
  // What watches the level sees its end at the next fixed step.
  session.RunUntil([] { return false; }, 0.1f);
  // Picks up what the extra tenth of a second brought before the text is handed back.
  timeline.Poll();
  return out.str();
}

// Plays the level to its end before each test, so every test starts from a real ghost. A failed
// assertion in SetUp makes GoogleTest skip the test body, which can therefore rely on ghost_ being
// filled.
class GhostDriving : public ::testing::Test {
 protected:
  /// The autopilot's drive of level 1, kept as its ghost.
  void SetUp() override {
    const std::string played = PlayLevelOne(
        [this](busdrive::HeadlessSession& session) {
          busdrive::AddAutopilot(session.engine())
              .gameObject()
              .AddComponent<busdrive::GhostRecorder>(ghosts_.path());
        },
        200.0f);
    ASSERT_NE(played.find("level 1 finished: 3 stars"), std::string::npos) << played;
    const auto kept = busdrive::ReadGhost(ghosts_.path(), "level-1");
    ASSERT_TRUE(std::holds_alternative<GhostDrive>(kept)) << std::get<std::string>(kept);
    ghost_ = std::get<GhostDrive>(kept);
  }

  testing_support::TempFolder ghosts_{"ghosts"};
  GhostDrive ghost_;
};

TEST_F(GhostDriving, TheFinishedDriveIsKeptWithItsStarsAndPoses) {
  EXPECT_EQ(ghost_.stars, 3);
  EXPECT_GT(ghost_.secondsLeft, 60.0f);
  EXPECT_GT(ghost_.poses.size(), 100u);
}

// No autopilot is added in this run, so the bus stands and a checkpoint or finish in the timeline
// could only come from the ghost.
TEST_F(GhostDriving, DrivesTheLevelBesideAStandingBusTouchingNoTriggerAndNoBody) {
  engine::Ref<busdrive::GhostRunner> runner;
  float farthest = 0.0f;
  bool seen = false;
  bool solid = false;
  const std::string played = PlayLevelOne(
      [&](busdrive::HeadlessSession& session) {
        runner = &session.engine()
                      .activeScene()
                      .CreateGameObject("Ghosts")
                      .AddComponent<busdrive::GhostRunner>(ghosts_.path());
      },
      60.0f,
      [&] {
        const engine::GameObject* ghost = runner ? runner->ghost() : nullptr;
        if (!ghost) return;
        // The body check is repeated until the ghost's look is found and then left alone, so solid
        // tells of the frame in which the look first appeared.
        if (!seen) {
          solid = ghost->GetComponentInChildren<engine::Collider>(true) ||
                  ghost->GetComponentInChildren<engine::Rigidbody>(true);
          seen = ghost->GetComponentInChildren<engine::MeshRenderer>() != nullptr;
        }
        const GhostPose& start = ghost_.poses.front();
        const engine::Vector3 from{start.position[0], start.position[1], start.position[2]};
        // Keeps the greatest straight-line distance from the first pose, not the length driven, so
        // a route that turns back does not lower it.
        farthest = std::max(farthest, glm::length(ghost->transform().position() - from));
      });
  EXPECT_TRUE(seen) << "a ghost with the bus's look drove";
  EXPECT_FALSE(solid);
  EXPECT_GT(farthest, 100.0f) << "it drove along the route";
  EXPECT_EQ(played.find("checkpoint 1/"), std::string::npos) << played;
  EXPECT_EQ(played.find("finished"), std::string::npos) << played;
}

TEST_F(GhostDriving, StaysAwayWhenTheSettingIsOff) {
  bool seen = false;
  engine::Ref<busdrive::GhostRunner> runner;
  PlayLevelOne(
      [&](busdrive::HeadlessSession& session) {
        // Written inside the callback because each session binds its own preferences: earlier
        // there would be no such session, and the runner must find the setting when it is added.
        engine::PlayerPrefs::SetInt(busdrive::scenes::kGhostSettingKey, 0);
        runner = &session.engine()
                      .activeScene()
                      .CreateGameObject("Ghosts")
                      .AddComponent<busdrive::GhostRunner>(ghosts_.path());
      },
      20.0f, [&] { seen = seen || (runner && runner->ghost()); });
  EXPECT_FALSE(seen);
}

}  // namespace
