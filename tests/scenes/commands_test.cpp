/*
 * Runs the demo and validate commands inside the test process and checks their exit code and
 * printed text. Command builds a new parser for every call, registers both commands on it and
 * collects the output in a string. The validate cases come from a table and compare the whole
 * output, except for one that checks only how it begins. The demo tests play whole levels and look
 * for fragments of the log. Two tests also call RunDemo directly, past the parser, to see that it
 * refuses bad options by itself.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_command.hpp"
#include "app/validate_command.hpp"
#include "scenes/day_scene_loader.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

std::filesystem::path Fixture(const std::string& name) {
  const char* root = std::getenv("BUSDRIVE_SOURCE_DIR");
  // A failed EXPECT does not stop the test, so the fallback to "." below keeps a null pointer out
  // of the path. The name "." gives the fixture folder itself, which the Directory case uses.
  EXPECT_NE(root, nullptr) << "BUSDRIVE_SOURCE_DIR is set by ctest";
  return std::filesystem::path(root ? root : ".") / "tests/fixtures/scenes" / name;
}

/// Runs the program's command line with the demo and validate commands.
struct CommandRun {
  // A value no test expects, so a command that never ran cannot pass for a success.
  int exitCode = -1;
  std::string out;
};

// Takes the arguments without the program name, and by value because it reverses them. A parse
// error leaves as a CLI exception, so the caller then gets no result; the tests for bad options
// rely on that.
CommandRun Command(std::vector<std::string> args) {
  CLI::App app;
  CommandRun run;
  std::ostringstream out;
  // Both commands are given the exit code and the stream to write to, so these have to outlive the
  // parse below.
  RegisterDemoCommand(app, run.exitCode, out);
  RegisterValidateCommand(app, run.exitCode, out);
  std::reverse(args.begin(), args.end());  // CLI11 takes them last first
  app.parse(args);
  run.out = out.str();
  return run;
}

struct ValidateCase {
  const char* name;
  std::string file;  // empty: the shipped file
  int exitCode;
  std::vector<std::string> lines;  // with {} for the file's path
};

// Replaces the first {} only, which is enough as no line holds two. A line without one passes
// unchanged, as those of the shipped files do.
std::string WithPath(std::string line, const std::string& path) {
  if (const auto at = line.find("{}"); at != std::string::npos) line.replace(at, 2, path);
  return line;
}

// GoogleTest finds this by the type's namespace and uses it to show the parameter. Without it a
// failure would print the raw bytes of the struct.
void PrintTo(const ValidateCase& test, std::ostream* out) { *out << test.name; }

class ValidateCommand : public ::testing::TestWithParam<ValidateCase> {};

TEST_P(ValidateCommand, PrintsTheFaultsOrASummaryAndExitsByThem) {
  const ValidateCase& test = GetParam();
  // Three kinds of file: none, which runs validate without a path; an absolute path such as
  // /dev/zero, used as it stands; and a name below the fixture folder.
  const std::string path = test.file.empty()            ? ""
                           : test.file.starts_with("/") ? test.file
                                                        : Fixture(test.file).string();
  const CommandRun run = Command(path.empty() ? std::vector<std::string>{"validate"}
                                              : std::vector<std::string>{"validate", path});
  EXPECT_EQ(run.exitCode, test.exitCode);
  std::string expected;
  for (const std::string& line : test.lines) expected += WithPath(line, path) + "\n";
  // The listed text is only the beginning of this output, so the rest is left open. The
  // std::string makes this a comparison of text and not of pointers.
  if (test.name == std::string("Malformed")) {
    EXPECT_TRUE(run.out.starts_with(WithPath(test.lines[0], path))) << run.out;
  } else {
    EXPECT_EQ(run.out, expected);
  }
}

// The lines are compared to the letter, so a change to the counts in the shipped data must be
// repeated in ShippedFile. Files without faults exit with 0 and those with faults with 1.
const ValidateCase kValidateCases[] = {
    {"ShippedFile",
     "",
     0,
     {"scenes/data/day_scene.json: ok: 6 stop groups, 12 stops, 12 routes with 206 checkpoints, "
      "5 levels, 7 endless levels, 2 bus templates",
      "scenes/data/vehicles.json: ok: 4 vehicles and a trailer",
      "scenes/data/drift_scene.json: ok: a yard with 4 lanes",
      "scenes/data/garage.json: ok: 4 exhausts, 4 guards, 4 horns, 4 roof items, 11 ring designs, "
      "8 colours, 10 upgrade levels, 4 vehicles"}},
    {"SmallTown",
     "small_town.json",
     0,
     {"{}: ok: 2 stop groups, 4 stops, 1 route with 8 checkpoints, 1 level, 0 endless levels, "
      "1 bus template"}},
    {"TwoFaults",
     "two_faults.json",
     1,
     {"{}: stop group 2 \"North\": has 1 stop; a group needs at least two",
      "{}: level 1: coin reward below zero (-20)", "{}: 2 faults; the scene would load empty"}},
    {"CatalogueWithShortGears",
     "short_gears_vehicles.json",
     1,
     {"{}: vehicle 1 \"Hauler\", truck: \"gearsPower\" has 3 entries for 10 gears; each gear "
      "needs one",
      "{}: 1 fault; no vehicle would load"}},
    {"Malformed", "malformed.json", 1, {"{}: file: malformed JSON: parse error at line 5"}},
    {"Missing",
     "no_such_file.json",
     1,
     {"{}: file: does not exist", "{}: 1 fault; the scene would load empty"}},
    {"NumberBeyondADouble",
     "number_overflow.json",
     1,
     {"{}: town.groundSize[1]: unreadable JSON: number overflow parsing '1e400'",
      "{}: 1 fault; the scene would load empty"}},
    {"Directory",
     ".",
     1,
     {"{}: file: is not a regular file", "{}: 1 fault; the scene would load empty"}},
    // A read of it would never end.
    {"EndlessDevice",
     "/dev/zero",
     1,
     {"{}: file: is not a regular file", "{}: 1 fault; the scene would load empty"}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, ValidateCommand, ::testing::ValuesIn(kValidateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValidateCommandLimit, AFileOverTheSizeLimitIsRefusedUnread) {
  testing_support::TempFolder folder("validate");
  const std::filesystem::path file = folder / "huge.json";
  // Sparse: the size without the bytes.
  testing_support::WriteFileBytes(file, "{}");
  // One byte past the limit: 16 * 1024 * 1024 is 16777216, and 1 more gives the 16777217 of the
  // message.
  std::filesystem::resize_file(file, busdrive::scenes::kMaxDataFileBytes + 1);
  const CommandRun run = Command({"validate", file.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, fmt::format("{0}: file: is 16777217 bytes; a data file may hold at most 16 "
                                 "MiB\n{0}: 1 fault; the scene would load empty\n",
                                 file.string()));
}

TEST(DemoCommand, PlaysLevelsInARowAndExitsZeroWhenEveryOneWasFinished) {
  // Deletes its folder when it goes out of scope, so it has to live until the save file is looked
  // for at the end.
  testing_support::TempFolder save("demo");
  const CommandRun run = Command(
      {"demo", "--level", "1", "--levels", "2", "--save-dir", save.path().string(), "--seed", "7"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // Each fragment is searched from the start of the output, so this list does not check their
  // order.
  for (const char* fragment : {
           "level 1 loaded: Market Northbound -> Station Southbound",
           "passenger boarded at Market Northbound; clock 02:00",
           "checkpoint 13/13 passed",
           "parked in the bay of Station Southbound",
           "alighting count-down: 1",
           "level 1 finished: ",
           "next level (+100 coins)",
           "level 2 loaded: Station Northbound -> Hospital Westbound",
           "level 2 finished: ",
           "saved entries that changed:\n",
           "  Game_1_0_Coins = 950 (enciphered int, new)\n",
           "  TotalPassed = 2 (int, new)\n",
           "every level played was finished\n",
       }) {
    EXPECT_NE(run.out.find(fragment), std::string::npos) << fragment << "\n" << run.out;
  }
  EXPECT_TRUE(std::filesystem::exists(save / "prefs.sqlite")) << "the given folder keeps the save";
}

TEST(DemoCommand, EndlessDrivesToAnOfferTakesItInThePickerAndFinishesIt) {
  const CommandRun run = Command({"demo", "--endless", "--seed", "7"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // In the order they happen.
  std::size_t at = 0;
  for (const char* fragment : {
           "busdrive demo: Day_Scene, endless mode after the last of 5 numbered levels; ",
           "free drive in endless mode; offered stops: Market Southbound (Endless Level 1 "
           "(Market)), Station Southbound (Endless Level 3 (Station)), ",
           "parked in the bay of Station Southbound",
           "level picker for Endless Level 3 (Station) at Station Southbound: reward \"$ 120\", "
           "distance \"325 m\", time \"1:0\"",
           "pressing play",
           "Endless Level 3 (Station) started: Station Southbound -> Harbour Westbound along "
           "\"Station to Harbour\" (10 checkpoints), time limit 01:00, reward 120 coins",
           "boarding count-down: 1",
           "passenger boarded at Station Southbound; clock 01:00; drive!",
           "checkpoint 10/10 passed",
           "parked in the bay of Harbour Westbound",
           "Endless Level 3 (Station) finished: ",
           "+120 coins (balance 620)",
           "saved entries that changed:\n",
           "  Game_1_0_GameMode = 1 (enciphered int, new)\n",
           "the endless level was finished\n",
       }) {
    const std::size_t found = run.out.find(fragment, at);
    EXPECT_NE(found, std::string::npos) << fragment << "\n" << run.out;
    // The next search begins at this match, which enforces the order. A missing fragment leaves
    // the place as it was, so the ones after it are still checked.
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(run.out.find("TotalPassed"), std::string::npos) << "an endless level keeps no records";
}

TEST(DemoCommand, EndlessGoesWithoutTheNumberedLevelChoices) {
  EXPECT_THROW(Command({"demo", "--endless", "--levels", "2"}), CLI::ExcludesError);
  // The parser never sees these options, so RunDemo has to refuse the mix itself. It returns 2 for
  // wrong usage, where validate returns 1 for faults in a file.
  busdrive::DemoOptions options;
  options.endless = true;
  options.level = 3;
  std::ostringstream out;
  EXPECT_EQ(busdrive::RunDemo(options, out), 2);
  EXPECT_EQ(out.str(),
            "demo: --endless plays one endless level; it goes without --level and --levels\n");
}

TEST(DemoCommand, ALevelBeyondTheNumberedOnesIsAUsageError) {
  // One past the last of the five levels. The parser throws, and RunDemo, called directly below,
  // returns 2 with a message that names the valid range.
  EXPECT_THROW(Command({"demo", "--level", "6"}), CLI::ValidationError);
  busdrive::DemoOptions options;
  options.level = 6;
  std::ostringstream out;
  EXPECT_EQ(busdrive::RunDemo(options, out), 2);
  EXPECT_EQ(out.str(),
            "demo: --level: 6 is not a numbered level of Day_Scene, which has levels 1 to 5\n");
}

}  // namespace
