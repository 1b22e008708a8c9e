/*
 * Replays recorded drives and checks that they come out the same, or part from the record exactly
 * where they should. Shipped records must reach their stored result; demos recorded on the spot
 * must print the same timeline when replayed. Another group overwrites a stretch of a shipped
 * record's driving values and names the first checkpoint that has to miss. The rest checks
 * refusals, of a file that is no record and of options that do not go together.
 */
#include "app/replay_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <variant>

#include "app/demo_command.hpp"
#include "app/drive_record.hpp"
#include "app/parking_demo.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using busdrive::DriveRecord;

std::filesystem::path Fixture(const std::string& name) {
  const char* root = std::getenv("BUSDRIVE_SOURCE_DIR");
  EXPECT_NE(root, nullptr) << "BUSDRIVE_SOURCE_DIR is set by ctest";
  // The check above does not stop the function, and a path cannot be made from a null pointer, so
  // the current folder stands in and the read then reports the missing file.
  return std::filesystem::path(root ? root : ".") / "tests/fixtures/drives" / name;
}

DriveRecord Shipped(const std::string& name) {
  auto read = busdrive::ReadDriveRecord(Fixture(name));
  if (auto* fault = std::get_if<std::string>(&read)) ADD_FAILURE() << *fault;
  auto* record = std::get_if<DriveRecord>(&read);
  // On a fault the failure is already noted, and an empty record goes back so that the caller can
  // carry on.
  return record ? std::move(*record) : DriveRecord{};
}

/// The timeline's lines: those that begin with the game time (the bus
/// scene's "   12.34 s  ", the truck yard's "  [ 12.34 s] ").
std::string TimelineOf(const std::string& out) {
  // Filters out the other lines, which differ between a demo and its replay, so that the two
  // outputs can be compared as text.
  std::istringstream lines(out);
  std::string timeline;
  for (std::string line; std::getline(lines, line);) {
    // The time fills the first 8 characters, as in "   12.34", so " s " begins at index 8. In the
    // yard the bracket comes first, which puts " s] " at index 9. The size checks come first
    // because compare throws when its start lies past the end.
    const bool bus = line.size() > 9 && line.compare(8, 3, " s ") == 0;
    const bool yard =
        line.size() > 13 && line.starts_with("  [") && line.compare(9, 4, " s] ") == 0;
    if (bus || yard) timeline += line + '\n';
  }
  return timeline;
}

struct ShippedCase {
  const char* file;
  const char* finish;  // the timeline's line for the finish
};

void PrintTo(const ShippedCase& test, std::ostream* out) { *out << test.file; }

class ShippedRecord : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedRecord, ReplaysToTheRecordedResultMeetingEveryCheckpoint) {
  std::ostringstream out;
  const DriveRecord record = Shipped(GetParam().file);
  const busdrive::ReplayRun run = busdrive::Replay(record, out);
  EXPECT_EQ(run.exitCode, 0) << out.str();
  EXPECT_FALSE(run.partedAt);
  ASSERT_TRUE(run.result);
  EXPECT_EQ(run.result->state, 3) << "finished";
  EXPECT_EQ(run.result->stars, 3);
  // Compares the whole result with the recorded one, including the fields that are not checked
  // singly above.
  EXPECT_EQ(*run.result, record.result);
  EXPECT_NE(out.str().find(GetParam().finish), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ShippedRecord,
    ::testing::Values(ShippedCase{"bus_level_1.bdrv", "finished: 3 stars"},
                      ShippedCase{"endless.bdrv", "finished: 3 stars"},
                      ShippedCase{"parking_level_4.bdrv",
                                  "] finished with 0 collisions: 3 stars, Awarded Coins : 160"}));

// The trailer level's record is of the current version, and holds its collisions.
TEST(ShippedParkingRecord, HoldsTheTrailerLevelAndItsParkingResult) {
  const DriveRecord record = Shipped("parking_level_4.bdrv");
  EXPECT_EQ(record.scene, "drift");
  EXPECT_EQ(record.level, 4);
  EXPECT_EQ(record.result.collisions, 0);
  EXPECT_EQ(record.result.coins, 160);
  const std::string bytes = testing_support::ReadFileBytes(Fixture("parking_level_4.bdrv"));
  // Makes sure that index 8, the version byte right after the 8 bytes of the mark, can be read.
  ASSERT_GT(bytes.size(), 9u);
  EXPECT_EQ(bytes[8], busdrive::kDriveRecordVersion);
}

// Two parking levels: the scene reloads between them and the autopilot is made again.
TEST(Replay, PrintsTheParkingDemosTimelineAcrossTheSceneReload) {
  const testing_support::TempFolder folder("replay");
  busdrive::ParkingDemoOptions options;
  // Starting at level 3 and playing two gives levels 3 and 4, with the reload between them.
  options.level = 3;
  options.levels = 2;
  options.record = (folder / "parking.bdrv").string();
  std::ostringstream demo;
  ASSERT_EQ(busdrive::PlayParkingDemo(options, demo).exitCode, 0) << demo.str();
  std::ostringstream replay;
  EXPECT_EQ(busdrive::RunReplay(folder / "parking.bdrv", replay), 0) << replay.str();
  const std::string timeline = TimelineOf(demo.str());
  // These two lines show that the demo did go on to level 4; equal timelines alone would not tell.
  EXPECT_NE(timeline.find("pressing Next Level Button"), std::string::npos) << demo.str();
  EXPECT_NE(timeline.find("level 4 \"Hitch Up\" shown"), std::string::npos) << demo.str();
  EXPECT_EQ(TimelineOf(replay.str()), timeline);
}

TEST(Replay, PrintsTheDemosTimelineAndEndsAsTheDemoRecordedIt) {
  const testing_support::TempFolder folder("replay");
  busdrive::DemoOptions options;
  options.endless = true;
  // RunReplay is given only the file, so the record itself must carry what the seed decided.
  options.seed = 99;
  options.record = (folder / "endless.bdrv").string();
  std::ostringstream demo;
  ASSERT_EQ(busdrive::RunDemo(options, demo), 0) << demo.str();
  std::ostringstream replay;
  EXPECT_EQ(busdrive::RunReplay(folder / "endless.bdrv", replay), 0) << replay.str();
  // Two empty timelines would be equal too, so this keeps the comparison below from passing on
  // nothing.
  EXPECT_FALSE(TimelineOf(demo.str()).empty());
  EXPECT_EQ(TimelineOf(replay.str()), TimelineOf(demo.str()));
}

struct ChangedInputCase {
  const char* name;
  const char* fixture;
  std::uint32_t step;     // the first step whose driving values are changed
  std::uint32_t partsAt;  // the first checkpoint that must miss
};

void PrintTo(const ChangedInputCase& test, std::ostream* out) { *out << test.name; }

class ChangedInput : public ::testing::TestWithParam<ChangedInputCase> {};

// The bus is made after the driver, so values set at a step drive that
// step's physics: the change shows at the next step's checkpoint. The truck
// takes its values in the frame's update, after that frame's physics: the
// change drives the next step's physics and shows a step later.
TEST_P(ChangedInput, PartsFromTheRecordAtTheFirstCheckpointItCouldShowAt) {
  DriveRecord record = Shipped(GetParam().fixture);
  // The loop changes 25 steps from the given one on, for example 748 to 772, and all of them must
  // exist in the record.
  ASSERT_GT(record.samples.size(), GetParam().step + 25);
  for (std::uint32_t step = GetParam().step; step < GetParam().step + 25; ++step) {
    // Sets the bus's and the truck's values together, since the same test runs on records of both
    // vehicles.
    record.samples[step].steering = 1.0f;
    record.samples[step].throttle = 1.0f;
    record.samples[step].brake = 0.0f;
    record.samples[step].truckThrottle = 1.0f;
    record.samples[step].truckSteer = 1.0f;
    record.samples[step].truckHandbrake = false;
  }
  std::ostringstream out;
  const busdrive::ReplayRun run = busdrive::Replay(record, out);
  EXPECT_EQ(run.exitCode, 1) << out.str();
  ASSERT_TRUE(run.partedAt) << out.str();
  // Must be the exact checkpoint: an earlier one would mean that the replay parted before the
  // change, a later one that the change was missed.
  EXPECT_EQ(*run.partedAt, GetParam().partsAt) << out.str();
  // The message also names the last checkpoint that was met. They lie 50 steps apart, so a miss at
  // 750 has to name step 700.
  EXPECT_NE(
      out.str().find("the replay parts from the record at step " +
                     std::to_string(GetParam().partsAt) + " (after the last met checkpoint, step " +
                     std::to_string(GetParam().partsAt - busdrive::kCheckpointSteps)),
      std::string::npos)
      << out.str();
}

constexpr const char* kBus = "bus_level_1.bdrv";
constexpr const char* kParking = "parking_level_4.bdrv";

// A bus change at 749 shows at 750 and misses there, while one at 750 shows at 751 and has to wait
// for 800. The truck is a step later: 398 shows at 400, but 399 shows at 401 and so misses only at
// 450.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChangedInput,
    ::testing::Values(ChangedInputCase{"TwoStepsBeforeACheckpoint", kBus, 748, 750},
                      ChangedInputCase{"TheStepBeforeACheckpoint", kBus, 749, 750},
                      ChangedInputCase{"AtACheckpoint", kBus, 750, 800},
                      ChangedInputCase{"MidInterval", kBus, 1020, 1050},
                      ChangedInputCase{"TruckTwoStepsBeforeACheckpoint", kParking, 398, 400},
                      ChangedInputCase{"TruckTheStepBeforeACheckpoint", kParking, 399, 450},
                      ChangedInputCase{"TruckAtACheckpoint", kParking, 400, 450},
                      ChangedInputCase{"TruckMidInterval", kParking, 620, 650}));

TEST(Replay, OfAFileThatIsNoRecordSaysWhyAndFails) {
  const testing_support::TempFolder folder("replay");
  testing_support::WriteFileBytes(folder / "drive.bdrv", "not a record");
  std::ostringstream out;
  EXPECT_EQ(busdrive::RunReplay(folder / "drive.bdrv", out), 1);
  // Compared in full, so the path, the reason and the line end are all part of what is expected.
  EXPECT_EQ(out.str(), "replay: " + (folder / "drive.bdrv").string() +
                           ": not a drive record (it does not begin with the drive record mark)\n");
}

// Only the options are judged; no demo runs and nothing is recorded.
TEST(DemoRecord, GoesWithoutTheGarage) {
  busdrive::DemoOptions options;
  options.garage = true;
  options.record = "drive.bdrv";
  EXPECT_EQ(busdrive::DemoOptionsProblem(options, 5),
            "--record records the drive of a level, not the garage; it goes without --garage");
}

}  // namespace
