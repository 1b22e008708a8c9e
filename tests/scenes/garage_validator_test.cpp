/*
 * Checks that garage data is accepted or refused with the right message. LoadEdited takes the
 * shipped JSON, applies one edit and loads the result, and the GarageFaults suite does this once
 * for each Fault in its table. The remaining tests cover the shipped data itself, malformed text,
 * the guards on reading from disk and the validate command. Messages are matched as written, so
 * rewording one in the validator means changing it here too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

#include <sstream>

#include "app/validate_command.hpp"
#include "scenes/day_scene_loader.hpp"
#include "scenes/garage_loader.hpp"
#include "scenes/vehicle_catalogue.hpp"
#include "tests/support/temp_folder.hpp"

namespace scene_tests {
namespace {

using busdrive::scenes::GarageLoad;
using nlohmann::json;

// Has to equal the number of vehicles in the shipped garage; otherwise each edited load would
// report the vehicle count as a further fault.
constexpr std::size_t kVehicles = 4;

// Parses the text anew on each call, so one test's edit cannot carry over into another.
json Shipped() { return json::parse(busdrive::scenes::BuiltInGarageText()); }

// The edited JSON is turned back into text so that it passes through the loader's own parsing and
// checks. "garage.json" is the name that the messages begin with.
GarageLoad LoadEdited(const std::function<void(json&)>& edit) {
  json data = Shipped();
  edit(data);
  return busdrive::scenes::LoadGarageData(data.dump(), "garage.json", kVehicles);
}

std::string Joined(const std::vector<std::string>& errors) {
  std::string all;
  for (const std::string& error : errors) all += error + "\n";
  return all;
}

TEST(GarageDataTest, TheShippedFileIsValidAndMatchesTheCatalogue) {
  const GarageLoad load = busdrive::scenes::LoadBuiltInGarage();
  ASSERT_TRUE(load.data.has_value()) << Joined(load.errors);
  const auto catalogue = busdrive::scenes::LoadBuiltInVehicleCatalogue();
  EXPECT_EQ(load.data->vehicles.size(), catalogue.data->vehicles.size());
  // Rings and colours must fill their limits exactly, while the four other kinds of part need only
  // a minimum of four items.
  EXPECT_EQ(load.data->parts.ring.items.size(), busdrive::scenes::kRingDesigns);
  EXPECT_EQ(load.data->palette.size(), busdrive::scenes::kMaxPaletteColors);
  for (const auto* kind : {&load.data->parts.exhaust, &load.data->parts.guard,
                           &load.data->parts.horn, &load.data->parts.roof}) {
    EXPECT_GE(kind->items.size(), 4u);
  }
}

// `name` becomes part of the GoogleTest name, so it must be unique and made of letters and digits.
// `message` may be just a piece of the error text, as in UnknownMesh.
struct Fault {
  const char* name;
  std::function<void(json&)> edit;
  const char* message;
};

class GarageFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(GarageFaults, AreRejectedWithFileEntryAndFault) {
  const GarageLoad load = LoadEdited(GetParam().edit);
  EXPECT_FALSE(load.data.has_value());
  EXPECT_NE(Joined(load.errors).find(GetParam().message), std::string::npos) << Joined(load.errors);
}

// Edits count from 0 but messages count from 1: vehicles[2] is reported as "vehicle 3" and
// prices[1] as "item 2". Levels 0 to 10 need 11 values, but only 10 prices, since no price is
// needed to go beyond the last level.
INSTANTIATE_TEST_SUITE_P(
    Validator, GarageFaults,
    ::testing::Values(
        Fault{"ShortPriceList", [](json& d) { d["parts"]["horn"]["prices"].erase(3); },
              "garage.json: parts, \"horn\": \"prices\" has 3 entries for 4 items"},
        Fault{"ShortLockList",
              [](json& d) { d["parts"]["guard"]["locks"] = json::array({"Locked"}); },
              "garage.json: parts, \"guard\": \"locks\" has 1 entry for 4 items"},
        Fault{"ShortPriceLabelList", [](json& d) { d["parts"]["ring"]["priceLabels"].erase(10); },
              "garage.json: parts, \"ring\": \"priceLabels\" has 10 entries for 11 items"},
        Fault{"TooManyRingDesigns",
              [](json& d) {
                auto& ring = d["parts"]["ring"];
                // The twelfth design also gets a price, a lock and a label, so the lists still
                // agree in length and only the limit of 11 designs is broken.
                ring["items"].push_back(ring["items"][0]);
                ring["prices"].push_back(0);
                ring["locks"].push_back("Locked");
                ring["priceLabels"].push_back(json::array({1, 1, 1}));
              },
              "garage.json: parts, \"ring\": has 12 designs; the ring holder has 11"},
        Fault{"ShortUpgradeValues", [](json& d) { d["vehicles"][2]["maxSpeed"].erase(10); },
              "garage.json: vehicle 3: \"maxSpeed\" has 10 entries; levels 0 to 10 "
              "(maxUpgradeLevel) need 11"},
        Fault{"ShortUpgradePrices", [](json& d) { d["upgrades"]["brakePrice"].erase(9); },
              "garage.json: upgrades: \"brakePrice\" has 9 entries; levels 0 to 9 need 10"},
        Fault{"PaletteOfNine",
              [](json& d) {
                d["palette"].push_back(json::array({0, 0, 0}));
              },
              "garage.json: top level: \"palette\" has 9 colours; a paint index names at most 8"},
        Fault{"VehicleListShorterThanTheCatalogue", [](json& d) { d["vehicles"].erase(3); },
              "garage.json: top level: \"vehicles\" has 3 entries; the vehicle catalogue has 4"},
        Fault{"NegativePrice", [](json& d) { d["parts"]["roof"]["prices"][1] = -5; },
              "garage.json: parts, \"roof\": \"prices\" item 2 is -5; a price is 0 to 10000000"},
        Fault{"ItemWithoutPieces",
              [](json& d) { d["parts"]["guard"]["items"][1]["pieces"] = json::array(); },
              "garage.json: parts, \"guard\", item 2 \"Bull Bar\": has 0 pieces; an item has 1 "
              "to 16"},
        Fault{"TooHighAMaximumLevel", [](json& d) { d["upgrades"]["maxUpgradeLevel"] = 1000; },
              "garage.json: upgrades: \"maxUpgradeLevel\" is 1000; at most 100"},
        Fault{"UnknownMesh",
              [](json& d) { d["parts"]["exhaust"]["items"][0]["pieces"][0]["mesh"] = "cone"; },
              "\"mesh\" must be \"box\", \"cylinder\" or \"sphere\", not \"cone\""},
        Fault{"NoDrivingScene", [](json& d) { d["garage"]["drivingScenes"] = json::array(); },
              "garage.json: garage: \"drivingScenes\" is empty"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(GarageDataTest, MalformedTextIsOneFaultNamingTheFile) {
  // The text is well-formed JSON, but 1e400 does not fit in a double. The JSON library reports
  // that as out of range, not as a syntax error, and the loader must turn it into the same single
  // fault.
  const GarageLoad load = busdrive::scenes::LoadGarageData("{\"menu\": 1e400}", "g.json", 4);
  EXPECT_FALSE(load.data.has_value());
  ASSERT_EQ(load.errors.size(), 1u);
  // rfind with position 0 matches only at the start, so the message must begin with the file name.
  EXPECT_EQ(load.errors[0].rfind("g.json: file: malformed JSON", 0), 0u) << load.errors[0];
}

TEST(GarageDataTest, FilesAreReadWithTheDataFileGuards) {
  testing_support::TempFolder folder{"garage-data"};
  const std::filesystem::path big = folder.path() / "big.json";
  std::ofstream(big) << "{}";
  // Makes the file one byte too long without writing the content: 16 * 1024 * 1024 + 1 = 16777217.
  // The temporary stream above has closed by then, so its two bytes are already written.
  std::filesystem::resize_file(big, busdrive::scenes::kMaxDataFileBytes + 1);
  const std::filesystem::path good = folder.path() / "garage.json";
  std::ofstream(good) << busdrive::scenes::BuiltInGarageText();
  struct Case {
    std::filesystem::path file;
    std::string fault;
  };
  const Case cases[] = {
      {folder.path() / "missing.json", "file: does not exist"},
      {folder.path(), "file: is not a regular file"},
      {big, "file: is 16777217 bytes; a data file may hold at most 16 MiB"},
  };
  for (const Case& c : cases) {
    const GarageLoad load = busdrive::scenes::LoadGarageFile(c.file, kVehicles);
    ASSERT_EQ(load.errors.size(), 1u) << c.file;
    // Compares the whole message, unlike the fault table, so the path must come first and nothing
    // may follow the fault.
    EXPECT_EQ(load.errors[0], c.file.string() + ": " + c.fault);
  }
  // Shows that a file in the same folder does load, so the refusals above come from the files
  // themselves.
  EXPECT_TRUE(busdrive::scenes::LoadGarageFile(good, kVehicles).data.has_value());
}

TEST(GarageDataTest, TheValidateCommandChecksAGarageFile) {
  testing_support::TempFolder folder{"garage-validate"};
  const std::filesystem::path file = folder.path() / "garage.json";
  json data = Shipped();
  data["palette"].push_back(json::array({0, 0, 0}));
  std::ofstream(file) << data.dump();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;
  };
  // The built-in garage gives exit code 0 and a summary of its counts; the file with a ninth
  // colour gives 1, the fault and a count of faults. Both paths use the name of the data they
  // checked as a prefix.
  const Case cases[] = {
      {{"validate"},
       0,
       "scenes/data/garage.json: ok: 4 exhausts, 4 guards, 4 horns, 4 roof items, 11 ring "
       "designs, 8 colours, 10 upgrade levels, 4 vehicles\n"},
      {{file.string(), "validate"},
       1,
       file.string() + ": top level: \"palette\" has 9 colours; a paint index names at most 8\n" +
           file.string() + ": 1 fault; the menu and the garage would load empty\n"},
  };
  for (const Case& c : cases) {
    CLI::App app;
    // Neither case expects -1, so a command that did not run or did not set its exit code would be
    // noticed.
    int exitCode = -1;
    std::ostringstream out;
    RegisterValidateCommand(app, exitCode, out);
    // CLI11 reads the vector from its end, so the second case is `validate` followed by the file.
    // It consumes the arguments, hence the copy of the constant list.
    app.parse(std::vector<std::string>(c.args));
    EXPECT_EQ(exitCode, c.exitCode);
    // With no file every shipped one is checked; the garage's line is among them.
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
  }
}

}  // namespace
}  // namespace scene_tests
