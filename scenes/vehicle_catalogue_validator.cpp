/*
 * Checks a parsed catalogue for rules that span several fields or entries, such as unique names,
 * matching list lengths and the bus each index drives. Each check reports to the reader and goes
 * on, so a single run lists every fault it finds. The two public checks return whether they added
 * none, whatever the reader held before.
 */
#include <fmt/format.h>

#include <set>
#include <string>

#include "scenes/vehicle_catalogue.hpp"

namespace busdrive::scenes {
namespace {

// A truck's front wheels steer and its rear ones drive: it needs four.
constexpr std::size_t kMinimumWheels = 4;

// Words the entry as the parser's labels do, so that messages from both stages name a vehicle
// alike: index 1 is "vehicle 2".
std::string VehicleEntry(std::size_t index, const VehicleData& vehicle) {
  return vehicle.name.empty() ? fmt::format("vehicle {}", index + 1)
                              : fmt::format("vehicle {} \"{}\"", index + 1, vehicle.name);
}

void CheckWheelSet(const WheelSetData& set, const std::string& entry, DataReader& reader) {
  if (set.wheels.size() < kMinimumWheels) {
    reader.Fault(entry, fmt::format("has {} wheel{}; it needs at least {}", set.wheels.size(),
                                    set.wheels.size() == 1 ? "" : "s", kMinimumWheels));
  }
  // Tested apart from the minimum, so a set with 3 wheels and 2 models gets both faults.
  if (set.wheels.size() != set.wheelModels.size()) {
    reader.Fault(entry, fmt::format("has {} wheels but {} wheel models; each wheel needs one",
                                    set.wheels.size(), set.wheelModels.size()));
  }
}

void CheckTruck(const TruckData& truck, const std::string& entry, DataReader& reader) {
  CheckWheelSet(truck.wheelSet, entry, reader);
  // The count is tested first because the cast below would turn a negative one into a huge size.
  // Spare powers are accepted: for 10 gears, 12 entries pass and 9 do not.
  if (truck.numberOfGears < 1) {
    reader.Fault(entry, fmt::format("\"numberOfGears\" is {}; it needs at least one gear",
                                    truck.numberOfGears));
  } else if (truck.gearsPower.size() < static_cast<std::size_t>(truck.numberOfGears)) {
    reader.Fault(entry,
                 fmt::format("\"gearsPower\" has {} entries for {} gears; each gear needs one",
                             truck.gearsPower.size(), truck.numberOfGears));
  }
}

}  // namespace

bool ValidateVehicleCatalogue(const VehicleCatalogue& catalogue, DataReader& reader) {
  const std::size_t faultsBefore = reader.errors().size();
  if (catalogue.vehicles.empty()) reader.Fault("top level", "\"vehicles\" is empty");
  std::set<std::string> names;
  // Starts with the trailer's template name, so a truck that uses the same one is reported too.
  std::set<std::string> templates{catalogue.trailer.templateName};
  for (std::size_t i = 0; i < catalogue.vehicles.size(); ++i) {
    const VehicleData& vehicle = catalogue.vehicles[i];
    const std::string entry = VehicleEntry(i, vehicle);
    // The insert fails if the name is already in the set, so the fault falls on the later vehicle.
    // Two empty names clash as well.
    if (!names.insert(vehicle.name).second) {
      reader.Fault(entry, "the name is already used by another vehicle");
    }
    if (!templates.insert(vehicle.truck.templateName).second) {
      reader.Fault(
          entry, fmt::format("truck template \"{}\" is already used", vehicle.truck.templateName));
    }
    if (vehicle.price < 0)
      reader.Fault(entry, fmt::format("price {} is below zero", vehicle.price));
    CheckTruck(vehicle.truck, entry + ", truck", reader);
  }
  CheckWheelSet(catalogue.trailer.wheelSet, "trailer", reader);
  return reader.errors().size() == faultsBefore;
}

std::string DaySceneBusFor(std::size_t index, const std::vector<std::string>& dayBuses) {
  // Without this, size() - 1 below would wrap around on an empty list.
  if (dayBuses.empty()) return {};
  // With three buses, index 1 gives the second one and index 5 is held at 2, the last.
  return dayBuses[std::min(index, dayBuses.size() - 1)];
}

bool ValidateBusTemplates(const VehicleCatalogue& catalogue,
                          const std::vector<std::string>& dayBuses, DataReader& reader) {
  const std::size_t faultsBefore = reader.errors().size();
  for (std::size_t i = 0; i < catalogue.vehicles.size(); ++i) {
    const VehicleData& vehicle = catalogue.vehicles[i];
    const std::string wanted = DaySceneBusFor(i, dayBuses);
    // If `dayBuses` is empty the wanted name is empty too, and then only a vehicle with an empty
    // bus template passes.
    if (vehicle.busTemplate != wanted) {
      reader.Fault(VehicleEntry(i, vehicle),
                   fmt::format("bus template \"{}\" is not the bus \"{}\" that Day_Scene drives "
                               "for vehicle number {}",
                               vehicle.busTemplate, wanted, i));
    }
  }
  return reader.errors().size() == faultsBefore;
}

}  // namespace busdrive::scenes
