/*
 * Checks the loader of the drift scene data with the built-in file, a small valid document,
 * damaged copies of that document and real files on disk. Valid() is written out here, so the
 * expected fault texts do not change when the built-in levels do. The damage tests mostly compare
 * the complete error text, so a missing, extra or reordered fault fails them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/day_scene_loader.hpp"
#include "scenes/drift_scene_data.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using busdrive::scenes::LoadDriftSceneData;
using nlohmann::json;

constexpr const char* kFile = "yard.json";

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

/// A file with one level that has no fault.
json Valid() {
  // Points at -40 and 40 lie inside this 100 m yard while the tests below place 60 and 80 outside,
  // so coordinates run both ways from zero. The level has the four corners, the front and the back
  // volume that a bay needs, and one coin amount for each of 0 to 3 collisions. It leaves out
  // trailer, camera zone and clock, which shows that a level may do without them.
  return json::parse(R"({"yard": {"size": [100, 100], "wallHeight": 1},
    "lanes": [{"from": [0, -40], "to": [0, 40], "width": 0.3}],
    "camera": {"fieldOfView": 60}, "cabCamera": [0, 2, 1],
    "orbitCamera": {"distance": 14, "minDistance": 8, "maxDistance": 24, "yOffset": 1,
                    "pinchSpeed": 0.2},
    "Connect_Trigger": {"center": [0, 0.6, -0.25], "size": [1, 1, 0.5]},
    "levels": [{"name": "One", "spawn": {"position": [0, -30], "heading": 0},
      "bay": {"position": [0, 20], "heading": 0, "size": [4, 11],
        "volumes": {"corners": [{"center": [-0.75, 3], "size": [0.8, 1]},
                                {"center": [0.75, 3], "size": [0.8, 1]},
                                {"center": [-0.75, -1.7], "size": [0.8, 1]},
                                {"center": [0.75, -1.7], "size": [0.8, 1]}],
                    "front": {"center": [0, 4.5], "size": [1.6, 1.6]},
                    "back": {"center": [0, -3.4], "size": [1.6, 2.4]}}},
      "checkpoints": [{"position": [0, -30]}, {"position": [0, 21], "reverse": false}],
      "cones": [[3, 20]], "cars": [{"position": [8, 20], "heading": 0}],
      "coins": [3, 2, 1, 0]}]})");
}

TEST(DriftLevels, ShippedFileHasTenLevelsWithTrailersZonesAndClocks) {
  const auto load = busdrive::scenes::LoadBuiltInDriftScene();
  ASSERT_TRUE(load.data.has_value()) << Joined(load.errors);
  const auto& levels = load.data->levels;
  // Stops the test on a short list, so front() and back() below have levels to return.
  ASSERT_GE(levels.size(), 10u);
  int trailers = 0;
  int zones = 0;
  int clocks = 0;
  for (const auto& level : levels) {
    trailers += level.trailer ? 1 : 0;
    zones += level.cameraZone ? 1 : 0;
    clocks += level.timeLimit ? 1 : 0;
    EXPECT_FALSE(level.cones.empty()) << level.name;
    EXPECT_FALSE(level.cars.empty()) << level.name;
  }
  EXPECT_GE(trailers, 3);
  EXPECT_GE(zones, 2);
  EXPECT_GE(clocks, 2);
  // Later levels are tighter: a narrower bay and a shorter front volume.
  EXPECT_LT(levels.back().bay.size.x, levels.front().bay.size.x);
  // Reading through front relies on the load having succeeded: a bay without its front volume is
  // rejected.
  EXPECT_LT(levels.back().bay.volumes.front->size.y, levels.front().bay.volumes.front->size.y);
}

// The base for the damage tests: if this document were refused by itself, their expected texts
// would no longer stand alone.
TEST(DriftLevels, AValidFileLoads) {
  const auto load = LoadDriftSceneData(Valid().dump(), kFile);
  ASSERT_TRUE(load.data.has_value()) << Joined(load.errors);
  EXPECT_EQ(load.data->levels.at(0).bay.volumes.corners.size(), 4u);
  EXPECT_FALSE(load.data->levels.at(0).trailer.has_value());
}

struct Fault {
  const char* what;
  std::function<void(json&)> damage;
  const char* message;
};

// Levels and cones are numbered from one in the messages, but checkpoints from zero, as entry 0 is
// the start: checkpoints[1] is "checkpoint 1". Parts missing from one bay are gathered in a single
// line, so erasing all volumes gives one fault that lists 4 of 4 corners, the front and the back.
// Each edit should break one rule only, because the test accepts no second line.
const Fault kFaults[] = {
    {"a corner missing", [](json& d) { d["levels"][0]["bay"]["volumes"]["corners"].erase(3); },
     "yard.json: level 1 \"One\": the bay lacks 1 of its 4 corners; a bay needs its six volumes"},
    {"no front or back volume",
     [](json& d) {
       d["levels"][0]["bay"]["volumes"].erase("front");
       d["levels"][0]["bay"]["volumes"].erase("back");
     },
     "yard.json: level 1 \"One\": the bay lacks its front volume and its back volume; a bay "
     "needs its six volumes"},
    {"no volumes at all", [](json& d) { d["levels"][0]["bay"].erase("volumes"); },
     "yard.json: level 1 \"One\": the bay lacks 4 of its 4 corners and its front volume and its "
     "back volume; a bay needs its six volumes"},
    {"a trailer without the truck's hitch",
     [](json& d) {
       // Both edits are needed: the trailer is what makes the missing trigger a fault. Its
       // position at -40 is inside the yard, so no second fault appears.
       d.erase("Connect_Trigger");
       d["levels"][0]["trailer"] = json::parse(R"({"position": [0, -40], "heading": 0})");
     },
     "yard.json: level 1 \"One\": has a trailer but the file has no \"Connect_Trigger\" for the "
     "truck to hitch it with"},
    {"a cone outside the yard",
     [](json& d) {
       // The braces become a JSON array of two numbers. With 80 beyond the yard's edge, the first
       // cone is reported as cone 1.
       d["levels"][0]["cones"][0] = {80, 0};
     },
     "yard.json: level 1 \"One\": cone 1 [80, 0] lies outside the yard of 100 x 100 m"},
    {"three coin amounts",
     [](json& d) {
       d["levels"][0]["coins"] = {3, 2, 1};
     },
     "yard.json: level 1 \"One\": coins has 3 amounts; it needs one for 0, 1, 2 and 3 "
     "collisions"},
    {"one checkpoint", [](json& d) { d["levels"][0]["checkpoints"].erase(1); },
     "yard.json: level 1 \"One\": has 1 checkpoints; the chain needs its start and at least one "
     "to pass"},
    {"a clock without time",
     [](json& d) { d["levels"][0]["timeLimit"] = json::parse(R"({"minutes": 0, "seconds": 0})"); },
     "yard.json: level 1 \"One\": timeLimit leaves no time"},
    {"reverse as a word", [](json& d) { d["levels"][0]["checkpoints"][1]["reverse"] = "yes"; },
     "yard.json: level 1 \"One\": checkpoint 1: \"reverse\" must be true or false, not a "
     "string"},
    {"no levels", [](json& d) { d["levels"] = json::array(); },
     "yard.json: levels: there must be at least one level"},
    {"an unreadable number", [](json& d) { d["levels"][0]["spawn"]["heading"] = "north"; },
     "yard.json: level 1 \"One\": spawn: \"heading\" must be a number, not a string"},
};

class DriftLevelFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(DriftLevelFaults, AreRejectedNamingFileLevelAndFault) {
  json data = Valid();
  GetParam().damage(data);
  const auto load = LoadDriftSceneData(data.dump(), kFile);
  EXPECT_FALSE(load.data.has_value());
  // Compares the whole list, not just one entry, so a single damage must give exactly one fault.
  EXPECT_EQ(Joined(load.errors), std::string(GetParam().message) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Data, DriftLevelFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) {
                           std::string name;
                           // GoogleTest allows no spaces or apostrophes in test names, so only
                           // letters and digits are kept: "a corner missing" becomes
                           // "acornermissing". Two descriptions that differ only in spacing or
                           // punctuation would give the same name and clash.
                           for (const char c : std::string(info.param.what)) {
                             // The cast matters because isalnum is undefined for a negative char
                             // value.
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

TEST(DriftLevels, PlacesOutsideTheYardAreRejected) {
  json data = Valid();
  // Three faults in one document show that the loader goes on after the first and reports them in
  // a fixed order: lane, level, orbit camera. The distance of 30 fails because it is above the
  // maximum of 24.
  data["lanes"][0]["to"] = {0, 60};
  data["levels"][0]["bay"]["position"] = {80, 0};
  data["orbitCamera"]["distance"] = 30;
  const auto load = LoadDriftSceneData(data.dump(), kFile);
  EXPECT_FALSE(load.data.has_value());
  EXPECT_EQ(Joined(load.errors),
            "yard.json: lane 1: [0, 60] lies outside the yard of 100 x 100 m\n"
            "yard.json: level 1 \"One\": the bay [80, 0] lies outside the yard of 100 x 100 m\n"
            "yard.json: orbitCamera: distance 30 must lie within minDistance 8 and maxDistance "
            "24\n");
}

TEST(DriftLevels, MalformedOrHugeNumbersAreOneFault) {
  // The first text breaks off inside an array. The second has correct syntax, but 1e400 is too
  // large for a double and the parser throws a different exception for it; both must end as the
  // same kind of fault.
  for (const std::string& text : {std::string("{\"levels\": ["), std::string("[1e400]")}) {
    SCOPED_TRACE(text);
    const auto load = LoadDriftSceneData(text, kFile);
    EXPECT_FALSE(load.data.has_value());
    ASSERT_EQ(load.errors.size(), 1u);
    EXPECT_TRUE(load.errors[0].starts_with("yard.json: file: malformed JSON: ")) << load.errors[0];
  }
}

TEST(DriftLevels, FilesAreReadWithTheDataFileGuards) {
  testing_support::TempFolder folder("drift-data");
  const std::filesystem::path good = folder.path() / "good.json";
  testing_support::WriteFileBytes(good, Valid().dump());
  EXPECT_TRUE(busdrive::scenes::LoadDriftSceneFile(good).data.has_value());

  const std::filesystem::path huge = folder.path() / "huge.json";
  { std::ofstream(huge, std::ios::binary) << ' '; }
  // Grows the one-byte file, which has to exist already, to one byte over the limit: 16 MiB is
  // 16777216 bytes, hence 16777217 in the message.
  std::filesystem::resize_file(huge, busdrive::scenes::kMaxDataFileBytes + 1);
  const std::filesystem::path missing = folder.path() / "missing.json";
  struct Case {
    std::filesystem::path file;
    std::string fault;
  };
  for (const Case& c :
       {Case{missing, "does not exist"}, Case{folder.path(), "is not a regular file"},
        Case{huge, "is 16777217 bytes; a data file may hold at most 16 MiB"}}) {
    SCOPED_TRACE(c.file.string());
    const auto load = busdrive::scenes::LoadDriftSceneFile(c.file);
    EXPECT_FALSE(load.data.has_value());
    // For a file on disk the message starts with the full path as it was passed in, in place of
    // the short label used above.
    EXPECT_EQ(Joined(load.errors), c.file.string() + ": file: " + c.fault + "\n");
  }
}

}  // namespace
