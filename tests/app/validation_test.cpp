/*
 * Has the autopilot drive the built-in town and parking levels and checks that it wins each one,
 * then feeds altered copies of the same data to the validate command. The first two tests call the
 * drive functions directly and read the LevelProof records. The others write a JSON file to a
 * temporary folder, register the command on a CLI app, parse an argument list, and read the exit
 * code and the text sent to a string stream.
 */
#include "app/record_validation.hpp"

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/validate_command.hpp"
#include "scenes/day_scene_loader.hpp"
#include "scenes/drift_scene_data.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

TEST(ShippedLevels, AreEveryOneWonWithThreeStarsByTheAutopilot) {
  const auto load = busdrive::scenes::LoadBuiltInDayScene();
  ASSERT_TRUE(load.data);
  // Beside the loaded data goes a function that loads the scene afresh, so the drive can get
  // further copies by calling it.
  const std::vector<busdrive::LevelProof> proofs =
      busdrive::DriveEveryLevel(*load.data, [] { return busdrive::scenes::LoadBuiltInDayScene(); });
  // The count also guards the indexing below, which relies on the ordinary levels coming first,
  // with level i + 1 at index i.
  ASSERT_EQ(proofs.size(), load.data->levels.size() + load.data->endlessLevels.size());
  for (std::size_t i = 0; i < load.data->levels.size(); ++i) {
    EXPECT_EQ(proofs[i].level, "level " + std::to_string(i + 1));
  }
  for (const busdrive::LevelProof& proof : proofs) {
    EXPECT_TRUE(proof.won()) << proof.level << ": " << proof.stars << " stars";
    EXPECT_GT(proof.minutes * 60.0f + proof.seconds, 0.0f) << proof.level;
  }
  std::ostringstream out;
  EXPECT_TRUE(busdrive::PrintProofs(proofs, "day_scene.json", out));
  // The spaces after the 1 keep a longer name such as level 10 from meeting this search.
  EXPECT_NE(out.str().find("level 1  "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("day_scene.json: 12 levels driven, 12 won with three stars"),
            std::string::npos)
      << out.str();
}

TEST(ShippedParkingLevels, AreEveryOneWonWithThreeStarsByTheTruckAutopilot) {
  const auto yard = busdrive::scenes::LoadBuiltInDriftScene();
  ASSERT_TRUE(yard.data);
  const std::vector<busdrive::LevelProof> proofs = busdrive::DriveEveryParkingLevel();
  ASSERT_EQ(proofs.size(), yard.data->levels.size());
  EXPECT_EQ(proofs.front().level, "parking level 1 (" + yard.data->levels.front().name + ")");
  for (const busdrive::LevelProof& proof : proofs) {
    EXPECT_TRUE(proof.won()) << proof.level << ": " << proof.stars << " stars";
  }
}

// A yard of the shipped file's first two levels, the second with a clock too
// short to reach its bay.
TEST(UnwinnableParkingLevel, FailsTheValidationOfItsYardByName) {
  nlohmann::json yard = nlohmann::json::parse(busdrive::scenes::BuiltInDriftSceneText());
  nlohmann::json& levels = yard["levels"];
  ASSERT_GE(levels.size(), 2u);
  // Two levels are enough to show both outcomes in one run: the first is still won, the second is
  // not.
  levels.erase(levels.begin() + 2, levels.end());
  // Assigning through operator[] would add a missing key, so this makes sure that a real clock is
  // being replaced.
  ASSERT_TRUE(levels[1].contains("timeLimit")) << "level 2 has a clock";
  levels[1]["timeLimit"] = {{"minutes", 0}, {"seconds", 5}};
  const testing_support::TempFolder folder("validate-drive");
  const std::string file = (folder / "yard.json").string();
  testing_support::WriteFileBytes(file, yard.dump(2));

  CLI::App app;
  // Neither success nor the expected 1, so the check below passes only if the command has set it.
  int exitCode = -1;
  std::ostringstream out;
  RegisterValidateCommand(app, exitCode, out);
  // CLI11 takes a vector of arguments in reverse order and pops them from the back, so this stands
  // for: validate --drive file.
  app.parse(std::vector<std::string>{file, "--drive", "validate"});
  EXPECT_EQ(exitCode, 1) << out.str();
  const std::string name = levels[1]["name"].get<std::string>();
  for (const std::string& line : {
           file + ": ok: a yard with 4 lanes and 2 parking levels\n",
           "parking level 1 (" + levels[0]["name"].get<std::string>() + ")",
           file + ": parking level 2 (" + name +
               ") cannot be won with three stars: the autopilot did not finish it\n",
           file + ": 2 levels driven, 1 won with three stars\n",
       }) {
    EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
  }
  EXPECT_EQ(out.str().find("parking level 1 (" + levels[0]["name"].get<std::string>() +
                           ") cannot be won"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("day_scene.json"), std::string::npos) << "only the file given";
}

struct UnwinnableCase {
  const char* name;
  const char* timeLimit;  // level 1's, in place of two minutes
  const char* fault;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const UnwinnableCase& test, std::ostream* out) { *out << test.name; }

class UnwinnableLevel : public ::testing::TestWithParam<UnwinnableCase> {};

TEST_P(UnwinnableLevel, FailsTheValidationByName) {
  std::string text(busdrive::scenes::BuiltInDaySceneText());
  // The coins are part of the searched text, so each replacement has to repeat them; only the
  // first match is replaced.
  const std::string limit = R"("minutes": 2, "seconds": 0, "coins": 150)";
  const auto at = text.find(limit);
  ASSERT_NE(at, std::string::npos) << "level 1's time limit";
  text.replace(at, limit.size(), GetParam().timeLimit);
  const testing_support::TempFolder folder("validate-drive");
  testing_support::WriteFileBytes(folder / "town.json", text);

  CLI::App app;
  int exitCode = -1;
  std::ostringstream out;
  RegisterValidateCommand(app, exitCode, out);
  app.parse(std::vector<std::string>{(folder / "town.json").string(), "--drive", "validate"});
  EXPECT_EQ(exitCode, 1) << out.str();
  EXPECT_NE(out.str().find((folder / "town.json").string() +
                           ": level 1 cannot be won with three "
                           "stars: the autopilot " +
                           GetParam().fault),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("12 levels driven, 11 won with three stars"), std::string::npos)
      << out.str();
}

// One minute is enough to finish but earns two stars, and twenty seconds is not enough to finish.
// Either way only level 1 is lost, which leaves 11 of 12 won.
INSTANTIATE_TEST_SUITE_P(
    Limits, UnwinnableLevel,
    ::testing::Values(UnwinnableCase{"TooShortForThreeStars",
                                     R"("minutes": 1, "seconds": 0, "coins": 150)", "got 2 stars"},
                      UnwinnableCase{"TooShortToFinish",
                                     R"("minutes": 0, "seconds": 20, "coins": 150)",
                                     "did not finish it"}));

}  // namespace
