#include "app/replay_command.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <variant>

#include "app/demo_command.hpp"
#include "app/drive_record.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using busdrive::DriveRecord;

std::filesystem::path Fixture(const std::string& name) {
  const char* root = std::getenv("BUSDRIVE_SOURCE_DIR");
  EXPECT_NE(root, nullptr) << "BUSDRIVE_SOURCE_DIR is set by ctest";
  return std::filesystem::path(root ? root : ".") / "tests/fixtures/drives" / name;
}

DriveRecord Shipped(const std::string& name) {
  auto read = busdrive::ReadDriveRecord(Fixture(name));
  if (auto* fault = std::get_if<std::string>(&read)) ADD_FAILURE() << *fault;
  auto* record = std::get_if<DriveRecord>(&read);
  return record ? std::move(*record) : DriveRecord{};
}

/// The timeline's lines: those that begin with the game time.
std::string TimelineOf(const std::string& out) {
  std::istringstream lines(out);
  std::string timeline;
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > 9 && line.compare(8, 3, " s ") == 0) timeline += line + '\n';
  }
  return timeline;
}

class ShippedRecord : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedRecord, ReplaysToTheRecordedResultMeetingEveryCheckpoint) {
  std::ostringstream out;
  const busdrive::ReplayRun run = busdrive::Replay(Shipped(GetParam()), out);
  EXPECT_EQ(run.exitCode, 0) << out.str();
  EXPECT_FALSE(run.partedAt);
  ASSERT_TRUE(run.result);
  EXPECT_EQ(run.result->state, 3) << "finished";
  EXPECT_EQ(run.result->stars, 3);
  EXPECT_NE(out.str().find("finished: 3 stars"), std::string::npos) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ShippedRecord,
                         ::testing::Values("bus_level_1.bdrv", "endless.bdrv"));

TEST(Replay, PrintsTheDemosTimelineAndEndsAsTheDemoRecordedIt) {
  const testing_support::TempFolder folder("replay");
  busdrive::DemoOptions options;
  options.endless = true;
  options.seed = 99;
  options.record = (folder / "endless.bdrv").string();
  std::ostringstream demo;
  ASSERT_EQ(busdrive::RunDemo(options, demo), 0) << demo.str();
  std::ostringstream replay;
  EXPECT_EQ(busdrive::RunReplay(folder / "endless.bdrv", replay), 0) << replay.str();
  EXPECT_FALSE(TimelineOf(demo.str()).empty());
  EXPECT_EQ(TimelineOf(replay.str()), TimelineOf(demo.str()));
}

struct ChangedInputCase {
  const char* name;
  std::uint32_t step;     // the first step whose driving values are changed
  std::uint32_t partsAt;  // the first checkpoint that must miss
};

void PrintTo(const ChangedInputCase& test, std::ostream* out) { *out << test.name; }

class ChangedInput : public ::testing::TestWithParam<ChangedInputCase> {};

// The vehicle is made after the driver, so values set at a step drive that
// step's physics: the change shows at the next step's checkpoint.
TEST_P(ChangedInput, PartsFromTheRecordAtTheFirstCheckpointItCouldShowAt) {
  DriveRecord record = Shipped("bus_level_1.bdrv");
  ASSERT_GT(record.samples.size(), GetParam().step + 25);
  for (std::uint32_t step = GetParam().step; step < GetParam().step + 25; ++step) {
    record.samples[step].steering = 1.0f;
    record.samples[step].throttle = 1.0f;
    record.samples[step].brake = 0.0f;
  }
  std::ostringstream out;
  const busdrive::ReplayRun run = busdrive::Replay(record, out);
  EXPECT_EQ(run.exitCode, 1) << out.str();
  ASSERT_TRUE(run.partedAt) << out.str();
  EXPECT_EQ(*run.partedAt, GetParam().partsAt) << out.str();
  EXPECT_NE(
      out.str().find("the replay parts from the record at step " +
                     std::to_string(GetParam().partsAt) + " (after the last met checkpoint, step " +
                     std::to_string(GetParam().partsAt - busdrive::kCheckpointSteps)),
      std::string::npos)
      << out.str();
}

INSTANTIATE_TEST_SUITE_P(Steps, ChangedInput,
                         ::testing::Values(ChangedInputCase{"TwoStepsBeforeACheckpoint", 748, 750},
                                           ChangedInputCase{"TheStepBeforeACheckpoint", 749, 750},
                                           ChangedInputCase{"AtACheckpoint", 750, 800},
                                           ChangedInputCase{"MidInterval", 1020, 1050}));

TEST(Replay, OfAFileThatIsNoRecordSaysWhyAndFails) {
  const testing_support::TempFolder folder("replay");
  testing_support::WriteFileBytes(folder / "drive.bdrv", "not a record");
  std::ostringstream out;
  EXPECT_EQ(busdrive::RunReplay(folder / "drive.bdrv", out), 1);
  EXPECT_EQ(out.str(), "replay: " + (folder / "drive.bdrv").string() +
                           ": not a drive record (it does not begin with the drive record mark)\n");
}

}  // namespace
