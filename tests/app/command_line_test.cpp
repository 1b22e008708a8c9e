/*
 * Runs the program's command line inside the test process and checks its exit code and what it
 * writes to two string streams. Help pages and usage errors are driven by tables, where a row
 * gives the arguments and the expected text and one test body checks every row. Other tests call
 * the number parsers and the choice of save folder directly. The environment is shared by the
 * whole process, so tests that need the save folder variable set it through a guard that puts the
 * old value back.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/argument_checks.hpp"
#include "app/demo_command.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

struct ProgramRun {
  // Starts at a value that no test here expects, so a run that never set it could not pass for a
  // success.
  int exitCode = -1;
  std::string out;
  std::string err;
};

// The arguments leave out the program's own name. Passing the streams in keeps the two outputs
// apart without redirecting the process's own.
ProgramRun CommandLine(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  ProgramRun run;
  run.exitCode = busdrive::RunCommandLine(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

/// Sets (or with nullopt unsets) a variable for the test's lifetime.
class ScopedVariable {
 public:
  // The name is kept as a pointer and not copied, so it must outlive the guard; a string constant
  // does. The old value is copied before Set, because setenv may change the storage that getenv
  // points to.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  // A variable that did not exist before leaves old_ without a value, so Set removes it again
  // instead of leaving it behind empty.
  ~ScopedVariable() { Set(old_); }
  // A copy would put the old value back a second time, possibly while another guard is still in
  // force.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      // The 1 lets setenv replace a value that is already there; with 0 it would silently keep the
      // old one.
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

TEST(CommandLine, VersionPrintsTheProgramAndItsVersion) {
  const ProgramRun run = CommandLine({"--version"});
  EXPECT_EQ(run.exitCode, 0);
  // The whole output is compared, so an additional line or a missing newline fails as well.
  EXPECT_EQ(run.out, std::string("busdrive ") + busdrive::Version() + "\n");
  EXPECT_EQ(run.err, "");
}

// Each string in `shown` must occur somewhere on stdout, in no particular order.
struct HelpCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> shown;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name where
// it would otherwise dump the struct's bytes.
void PrintTo(const HelpCase& test, std::ostream* out) { *out << test.name; }

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpTest, NamesTheProgramAndTheKindOfEachValue) {
  const ProgramRun run = CommandLine(GetParam().args);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  for (const std::string& shown : GetParam().shown) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
  }
  // TEXT and POSITIVE are CLI11's own words for a string value and for its positive number check.
  // The page has to name the program's kinds instead, such as DIR or N.
  for (const char* hidden : {"TEXT", "POSITIVE", "/app/", "179769"}) {
    EXPECT_EQ(run.out.find(hidden), std::string::npos) << hidden << "\n" << run.out;
  }
}

// The names become parts of test names, so within a table they must be unique and use only
// letters, digits and underscores.
const HelpCase kHelpCases[] = {
    {"Program",
     {"--help"},
     {"Usage: busdrive [OPTIONS] [SUBCOMMAND]", "--version", "--save-dir DIR",
      "--cipher-config FILE"}},
    {"Demo",
     {"demo", "--help"},
     {"Usage: busdrive demo [OPTIONS]", "--level N", "--levels K", "--seed S", "--save-dir DIR"}},
    {"Play",
     {"play", "--help"},
     {"Usage: busdrive play [OPTIONS]", "--size WxH", "--screenshot FILE", "--frames N",
      "--save-dir DIR"}},
    {"Validate", {"validate", "--help"}, {"Usage: busdrive validate [OPTIONS] [FILE...]"}},
    {"SaveDump", {"save", "dump", "--help"}, {"Usage: busdrive save dump", "--save-dir DIR"}},
};

// The lambda replaces GoogleTest's running numbers with the row's name, so a test's full name ends
// in "/Demo" rather than "/1".
INSTANTIATE_TEST_SUITE_P(Commands, HelpTest, ::testing::ValuesIn(kHelpCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
  const char* name;
  std::vector<std::string> args;
  /// The first line on stderr, in full.
  std::string message;
};

void PrintTo(const UsageCase& test, std::ostream* out) { *out << test.name; }

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, ExitsTwoWithTheReasonOnStderrAndRunsNothing) {
  const ProgramRun run = CommandLine(GetParam().args);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "") << "nothing ran";
  // Only the first line has to match in full. If stderr held no newline, find would give npos and
  // substr the whole text, so the comparison still works.
  EXPECT_EQ(run.err.substr(0, run.err.find('\n')), GetParam().message) << run.err;
  EXPECT_NE(run.err.find("--help\" for more information."), std::string::npos) << run.err;
}

// A value can fail at two stages. Level 0 is refused as a number, while level 6 is a valid number
// but more than the five levels of Day_Scene. In the parking row the last level would be 2 +
// 2147483647 - 1 = 2147483648, one more than an int holds. The folder row counts on
// "/no/such/folder" being absent, and the cipher row on "/" being a folder.
const UsageCase kUsageCases[] = {
    {"LevelZero",
     {"demo", "--level", "0"},
     "busdrive demo: --level: must be a whole number from 1 to 2147483647, not \"0\""},
    {"LevelBeyondTheNumberedOnes",
     {"demo", "--level", "6"},
     "busdrive demo: --level: 6 is not a numbered level of Day_Scene, which has levels 1 to 5"},
    {"LevelsZero",
     {"demo", "--levels", "0"},
     "busdrive demo: --levels: must be a whole number from 1 to 2147483647, not \"0\""},
    {"EndlessWithLevels",
     {"demo", "--endless", "--levels", "2"},
     "busdrive demo: --levels excludes --endless"},
    // Level and count summed past the largest int must not wrap round to "fits".
    {"ParkingLevelsAtTheLargestCount",
     {"demo", "--parking", "--level", "2", "--levels", "2147483647"},
     "busdrive demo: --levels: 2147483647 levels from level 2 go beyond the 10 levels of drift"},
    {"NegativeSeed",
     {"demo", "--seed", "-1"},
     "busdrive demo: --seed: must be a whole number from 0 to 18446744073709551615, not \"-1\""},
    {"SeedBeyond64Bits",
     {"demo", "--seed", "18446744073709551616"},
     "busdrive demo: --seed: must be a whole number from 0 to 18446744073709551615, not "
     "\"18446744073709551616\""},
    {"FractionalSeed",
     {"demo", "--seed", "1.5"},
     "busdrive demo: --seed: must be a whole number from 0 to 18446744073709551615, not \"1.5\""},
    {"SizeAboveTheLimit",
     {"play", "--size", "20000x720"},
     "busdrive play: --size: expected WIDTHxHEIGHT with each side 1 to 16384 pixels, e.g. "
     "1280x720, not \"20000x720\""},
    {"FramesZero",
     {"play", "--screenshot", "shot.png", "--frames", "0"},
     "busdrive play: --frames: must be a whole number from 1 to 2147483647, not \"0\""},
    {"ScreenshotInAMissingFolder",
     {"play", "--screenshot", "/no/such/folder/shot.png"},
     "busdrive play: --screenshot: the folder \"/no/such/folder\" does not exist"},
    {"UnknownSaveCommand",
     {"save", "frob"},
     "busdrive save: unknown command \"frob\"; the commands are dump, check"},
    {"UnknownCommand",
     {"frob"},
     "busdrive: unknown command \"frob\"; the commands are save, demo, play, replay, validate"},
    {"MissingSaveCommand", {"save"}, "busdrive save: a command is needed: dump, check"},
    {"UnknownOption", {"--frob"}, "busdrive: The following argument was not expected: --frob"},
    {"CipherConfigThatIsAFolder",
     {"--cipher-config", "/", "save", "check"},
     "busdrive save check: --cipher-config: cipher settings /: is not a regular file"},
};

INSTANTIATE_TEST_SUITE_P(Commands, UsageErrorTest, ::testing::ValuesIn(kUsageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest seed is 2^64 - 1; the next number must be refused and not wrap round to 0. Signs,
// spaces, a hex prefix and an exponent are refused too, so only plain digits pass. A count runs
// from 1 to 2147483647, so 0 is a valid seed but not a valid count.
TEST(ArgumentChecks, SeedsSpanExactlySixtyFourBits) {
  EXPECT_EQ(busdrive::ParseSeed("0"), 0u);
  EXPECT_EQ(busdrive::ParseSeed("18446744073709551615"), 18446744073709551615u);
  for (const char* refused : {"", "-1", "+1", " 1", "1 ", "0x10", "18446744073709551616", "1e3"}) {
    EXPECT_EQ(busdrive::ParseSeed(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(busdrive::ParseCount("2147483647"), 2147483647);
  EXPECT_EQ(busdrive::ParseCount("2147483648"), std::nullopt);
  EXPECT_EQ(busdrive::ParseCount("0"), std::nullopt);
}

// Without a value, `variable` means the variable is unset, and `folder` means that no folder is
// chosen.
struct FolderCase {
  const char* name;
  std::vector<std::string> args;  // of a program with a global --save-dir and a command "demo"
  std::optional<std::string> variable;
  std::optional<std::string> folder;
};

void PrintTo(const FolderCase& test, std::ostream* out) { *out << test.name; }

class DemoSaveFolderTest : public ::testing::TestWithParam<FolderCase> {};

// Builds a small parser with the same option on the program and on "demo", so the order of
// precedence is tested without playing a level.
TEST_P(DemoSaveFolderTest, OwnOptionThenProgramOptionThenVariableThenTemporary) {
  const ScopedVariable variable(busdrive::kSaveDirEnv, GetParam().variable);
  CLI::App app;
  std::optional<std::string> global;
  std::optional<std::string> own;
  app.add_option("--save-dir", global);
  app.add_subcommand("demo")->add_option("--save-dir", own);
  // CLI11 takes the arguments in a vector from the back, so they are handed over reversed:
  // "--save-dir /p demo" becomes {"demo", "/p", "--save-dir"}.
  std::vector<std::string> args(GetParam().args.rbegin(), GetParam().args.rend());
  app.parse(args);
  EXPECT_EQ(busdrive::DemoSaveFolder(app, own), GetParam().folder);
}

// The first three rows each drop the source that won in the row before: Own has all three, Program
// lacks the command's option, and Variable has only the environment.
const FolderCase kFolderCases[] = {
    {"Own", {"--save-dir", "/p", "demo", "--save-dir", "/own"}, "/env", "/own"},
    {"Program", {"--save-dir", "/p", "demo"}, "/env", "/p"},
    {"Variable", {"demo"}, "/env", "/env"},
    {"EmptyVariableIsUnset", {"demo"}, "", std::nullopt},
    {"None", {"demo"}, std::nullopt, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Precedence, DemoSaveFolderTest, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, TheMainJobPlaysInTheSaveFolderOfTheVariable) {
  testing_support::TempFolder folder("env-save");
  // Declared after the folder and so destroyed before it: the variable no longer names the folder
  // when the folder's destructor runs.
  const ScopedVariable variable(busdrive::kSaveDirEnv, folder.path().string());
  const ProgramRun run = CommandLine({});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // The newline pins the path to the end of its line, so a longer path that merely starts with
  // this one does not match.
  EXPECT_NE(run.out.find("; save folder " + folder.path().string() + "\n"), std::string::npos)
      << run.out;
  // Proves that the run wrote to the folder and did not just print its name.
  EXPECT_TRUE(std::filesystem::exists(folder / "prefs.sqlite"));
  // The game's own log stays out of the demo's output: only warnings and errors show.
  EXPECT_EQ(run.out.find("Player is null"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("[info]"), std::string::npos) << run.out;
}

}  // namespace
