/*
 * Runs the demo command inside the test process and checks its exit code, its printed timeline and
 * the save file it leaves. Demo() builds a fresh command line parser for each call and collects
 * what the command prints. Options that cannot be played are refused in two places: some by an
 * exception while parsing, others by an exit code from the player itself.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_command.hpp"
#include "app/parking_demo.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

// The exit code starts at -1, so a command that did not run cannot pass for a success with code 0.
struct CommandRun {
  int exitCode = -1;
  std::string out;
};

CommandRun Demo(std::vector<std::string> args) {
  CLI::App app;
  CommandRun run;
  std::ostringstream out;
  // The command reports through these two while parse() runs, so both must exist before it and are
  // read after it.
  RegisterDemoCommand(app, run.exitCode, out);
  args.insert(args.begin(), "demo");
  std::reverse(args.begin(), args.end());  // CLI11 takes them last first
  app.parse(args);
  run.out = out.str();
  return run;
}

TEST(ParkingDemo, PlaysATrailerLevelAndTheNextPrintingTheTimelineAndTheSave) {
  testing_support::TempFolder save("parking-demo");
  const CommandRun run =
      Demo({"--parking", "--level", "4", "--levels", "2", "--save-dir", save.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // Moves forward to each hit, so the fragments must appear in the listed order, with other output
  // allowed between them.
  std::size_t at = 0;
  // Saved star keys count from zero and printed levels from one: levels 4 and 5 give Star3 and
  // Star4. The 340 coins are 160 from the first level plus 180 from the second.
  for (const char* fragment : {
           "busdrive demo --parking: drift, level 4 of 10, 2 levels in a row; save folder ",
           "level 4 \"Hitch Up\" shown, a trailer to hitch",
           "trailer hitched",
           "checkpoint 1 of 3 shown",
           "past the last checkpoint",
           "front volume holds",
           "parked: the count-down starts",
           "count-down 3",
           "count-down 0",
           "finished with 0 collisions: 3 stars, Awarded Coins : 160, Best Time : 00:59, "
           "CurrentTime : 00:59",
           "pressing Next Level Button",
           "level 5 \"Camera Bay\" shown, a camera zone, clock 2:00",
           "finished with 0 collisions: 3 stars, Awarded Coins : 180",
           "saved entries that changed:\n",
           "  Coins = 340 (int, new)\n",
           "  Star3 = 3 (int, new)\n",
           "  Star4 = 3 (int, new)\n",
           "  TruckLevelID = 4 (int, new)\n",
           "every level played was finished\n",
       }) {
    const std::size_t found = run.out.find(fragment, at);
    EXPECT_NE(found, std::string::npos) << fragment << "\n" << run.out;
    if (found != std::string::npos) at = found;
  }
  // Level 4 was not the highest unlocked one: nothing is unlocked.
  EXPECT_NE(run.out.find("  TruckLevelNum = 1 (int, new)\n"), std::string::npos) << run.out;
  EXPECT_TRUE(std::filesystem::exists(save / "prefs.sqlite"));
}

TEST(ParkingDemo, OptionsItCannotPlayAreUsageErrors) {
  EXPECT_THROW(Demo({"--parking", "--endless"}), CLI::ExcludesError);
  EXPECT_THROW(Demo({"--parking", "--level", "11"}), CLI::ValidationError);
  busdrive::ParkingDemoOptions options;
  // Each value is within range alone, but three levels from 9 would be 9, 10 and 11, past the
  // tenth.
  options.level = 9;
  options.levels = 3;
  std::ostringstream out;
  EXPECT_EQ(busdrive::PlayParkingDemo(options, out).exitCode, 2);
  EXPECT_EQ(out.str(), "demo: --levels: 3 levels from level 9 go beyond the 10 levels of drift\n");
}

}  // namespace
