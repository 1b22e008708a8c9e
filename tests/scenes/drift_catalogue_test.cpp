/*
 * Checks that the vehicle catalogue loader accepts the built-in catalogue and refuses damaged
 * copies with a precise message. The fault tests parse the built-in text into JSON, edit it, dump
 * it back to text and load that, so a case starts from data the loader accepts. The expected
 * messages therefore depend on the built-in order and names, such as "Tipper" as the second
 * vehicle. Other tests match the vehicles with the day scene's buses and load the built-in drift
 * scene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "scenes/day_scene_loader.hpp"
#include "scenes/drift_scene_data.hpp"
#include "scenes/vehicle_catalogue.hpp"

namespace {

using busdrive::scenes::VehicleCatalogueLoad;
using nlohmann::json;

constexpr const char* kFile = "vehicles.json";

// Parses the text again on each call, so a test may edit its copy without changing what the next
// one sees.
json Shipped() { return json::parse(busdrive::scenes::BuiltInVehicleCatalogueText()); }

// Ends each line with a newline, so a single fault compares equal to its message plus a newline
// and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

TEST(VehicleCatalogue, ShippedFileHasFourVehiclesAndNoFault) {
  const VehicleCatalogueLoad load = busdrive::scenes::LoadBuiltInVehicleCatalogue();
  ASSERT_TRUE(load.data.has_value()) << Joined(load.errors);
  EXPECT_GE(load.data->vehicles.size(), 4u);
  for (const auto& vehicle : load.data->vehicles) {
    SCOPED_TRACE(vehicle.name);
    EXPECT_FALSE(vehicle.truck.brakeLights.empty());
    EXPECT_FALSE(vehicle.truck.reverseLights.empty());
    EXPECT_FALSE(vehicle.truck.bodyMaterial.empty());
  }
}

TEST(VehicleCatalogue, BusTemplatesAreTheBusesDaySceneDrivesForEachVehicle) {
  const auto day = busdrive::scenes::LoadBuiltInDayScene();
  ASSERT_TRUE(day.data.has_value());
  std::vector<std::string> buses;
  for (const auto& bus : day.data->buses) buses.push_back(bus.templateName);
  const auto catalogue = busdrive::scenes::LoadBuiltInVehicleCatalogue();
  ASSERT_TRUE(catalogue.data.has_value());
  busdrive::scenes::DataReader reader(kFile);
  EXPECT_TRUE(busdrive::scenes::ValidateBusTemplates(*catalogue.data, buses, reader))
      << Joined(reader.errors());

  auto swapped = *catalogue.data;
  // Entry 0 appears in the message twice: as "vehicle 1", counted from one, and as "vehicle number
  // 0", its index in the list of buses.
  swapped.vehicles[0].busTemplate = "Coach";
  busdrive::scenes::DataReader faults(kFile);
  EXPECT_FALSE(busdrive::scenes::ValidateBusTemplates(swapped, buses, faults));
  EXPECT_EQ(Joined(faults.errors()),
            "vehicles.json: vehicle 1 \"Hauler\": bus template \"Coach\" is not the bus \"City "
            "Bus\" that Day_Scene drives for vehicle number 0\n");
}

struct FaultCase {
  const char* name;
  std::function<void(json&)> mutate;
  std::string message;
};

// GoogleTest finds this overload through the parameter type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FaultCase& fault, std::ostream* out) { *out << fault.name; }

class VehicleCatalogueFaults : public ::testing::TestWithParam<FaultCase> {};

// Looks for the expected message as one whole entry of the error list. Further entries are
// tolerated, so an edit may break a second rule as well.
TEST_P(VehicleCatalogueFaults, AreRejectedWithFileEntryAndFault) {
  json data = Shipped();
  GetParam().mutate(data);
  const VehicleCatalogueLoad load = busdrive::scenes::LoadVehicleCatalogue(data.dump(2), kFile);
  EXPECT_FALSE(load.data.has_value()) << "a file with a fault is never used";
  EXPECT_NE(std::find(load.errors.begin(), load.errors.end(), GetParam().message),
            load.errors.end())
      << "expected: " << GetParam().message << "\nfound:\n"
      << Joined(load.errors);
}

// Returns a reference into the document, so an edit through it changes the caller's JSON. The
// index counts from zero, the messages from one: Truck(d, 1) is "vehicle 2".
json& Truck(json& d, int vehicle) { return d["vehicles"][vehicle]["truck"]; }

// The numbers follow from the edits: erase(9) drops the last of ten gear powers and leaves 9 for
// 10 gears. It would throw on a shorter list, so the cases rely on the built-in lengths. The last
// case stores "{" as a JSON string, which dump puts in quotes; the text still parses and fails on
// its top-level type, not on syntax.
const FaultCase kFaults[] = {
    {"ShortGearsPower", [](json& d) { Truck(d, 1)["gearsPower"].erase(9); },
     "vehicles.json: vehicle 2 \"Tipper\", truck: \"gearsPower\" has 9 entries for 10 gears; "
     "each gear needs one"},
    {"ThreeWheels",
     [](json& d) {
       // Both lists shrink together, so 3 wheels still match 3 models and the fault is the number
       // of wheels itself.
       Truck(d, 0)["wheelSet"]["wheels"].erase(3);
       Truck(d, 0)["wheelSet"]["wheelModels"].erase(3);
     },
     "vehicles.json: vehicle 1 \"Hauler\", truck: has 3 wheels; it needs at least 4"},
    {"WheelModelMissing", [](json& d) { Truck(d, 2)["wheelSet"]["wheelModels"].erase(0); },
     "vehicles.json: vehicle 3 \"Tanker\", truck: has 4 wheels but 3 wheel models; each wheel "
     "needs one"},
    {"TrailerWheelModelExtra",
     [](json& d) {
       d["trailer"]["wheelSet"]["wheelModels"].push_back({{"width", 0.4}});
     },
     "vehicles.json: trailer: has 4 wheels but 5 wheel models; each wheel needs one"},
    {"NoGears", [](json& d) { Truck(d, 0)["numberOfGears"] = 0; },
     "vehicles.json: vehicle 1 \"Hauler\", truck: \"numberOfGears\" is 0; it needs at least one "
     "gear"},
    {"SameName", [](json& d) { d["vehicles"][3]["name"] = "Hauler"; },
     "vehicles.json: vehicle 4 \"Hauler\": the name is already used by another vehicle"},
    {"SameTemplate", [](json& d) { Truck(d, 1)["template"] = "Trailer"; },
     "vehicles.json: vehicle 2 \"Tipper\": truck template \"Trailer\" is already used"},
    {"NegativePrice", [](json& d) { d["vehicles"][1]["price"] = -5; },
     "vehicles.json: vehicle 2 \"Tipper\": price -5 is below zero"},
    {"NoVehicles", [](json& d) { d["vehicles"] = json::array(); },
     "vehicles.json: top level: \"vehicles\" is empty"},
    {"LightNotAPoint", [](json& d) { Truck(d, 0)["brakeLights"][0] = "left"; },
     "vehicles.json: vehicle 1 \"Hauler\", truck: \"brakeLights\" item 1 must be an array of "
     "three numbers, not a string"},
    {"NotAnObject", [](json& d) { d = "{"; },
     "vehicles.json: top level: must be an object, not a string"},
};

// The case name goes into the test name unchanged, so a new case needs a unique one without spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Catalogue, VehicleCatalogueFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VehicleCatalogue, MissingFieldIsNamedWithItsEntry) {
  json data = Shipped();
  Truck(data, 1)["wheelSet"]["wheels"][2].erase("radius");
  const auto load = busdrive::scenes::LoadVehicleCatalogue(data.dump(), kFile);
  EXPECT_FALSE(load.data.has_value());
  EXPECT_NE(Joined(load.errors).find("vehicle 2 \"Tipper\", truck, \"wheelSet\", wheel 3"),
            std::string::npos)
      << Joined(load.errors);
}

TEST(VehicleCatalogue, MalformedTextIsOneFault) {
  const auto load = busdrive::scenes::LoadVehicleCatalogue("{\"vehicles\": [", kFile);
  EXPECT_FALSE(load.data.has_value());
  ASSERT_EQ(load.errors.size(), 1u);
  EXPECT_TRUE(load.errors[0].starts_with("vehicles.json: file: malformed JSON: "))
      << load.errors[0];
}

TEST(DriftSceneData, ShippedFileHasNoFault) {
  const auto load = busdrive::scenes::LoadBuiltInDriftScene();
  EXPECT_TRUE(load.data.has_value()) << Joined(load.errors);
}

}  // namespace
