#include "app/validate_command.hpp"

#include <fmt/format.h>

#include <iostream>
#include <memory>
#include <string>

#include "scenes/day_scene_loader.hpp"
#include "scenes/garage_loader.hpp"
#include "scenes/route_layout.hpp"
#include "scenes/vehicle_catalogue.hpp"

namespace {

using busdrive::scenes::DaySceneData;
using busdrive::scenes::DaySceneLoad;

std::string Plural(std::size_t count, std::string_view word) {
  return fmt::format("{} {}{}", count, word, count == 1 ? "" : "s");
}

std::string Summary(const DaySceneData& data) {
  std::size_t stops = 0;
  for (const auto& group : data.stopGroups) stops += group.stops.size();
  int checkpoints = 0;
  for (const auto& route : data.routes) checkpoints += busdrive::scenes::CountCheckpoints(route);
  return fmt::format("{}, {}, {} with {}, {}, {}, {}", Plural(data.stopGroups.size(), "stop group"),
                     Plural(stops, "stop"), Plural(data.routes.size(), "route"),
                     Plural(static_cast<std::size_t>(checkpoints), "checkpoint"),
                     Plural(data.levels.size(), "level"),
                     Plural(data.endlessLevels.size(), "endless level"),
                     Plural(data.buses.size(), "bus template"));
}

int Validate(const std::string& file, std::ostream& out) {
  const DaySceneLoad load = file.empty() ? busdrive::scenes::LoadBuiltInDayScene()
                                         : busdrive::scenes::LoadDaySceneFile(file);
  const std::string name = file.empty() ? busdrive::scenes::kDaySceneDataFile : file;
  if (load.data) {
    out << name << ": ok: " << Summary(*load.data) << '\n';
    return 0;
  }
  for (const std::string& error : load.errors) out << error << '\n';
  out << name << ": " << Plural(load.errors.size(), "fault") << "; the scene would load empty\n";
  return 1;
}

/// A garage data file, checked against the shipped vehicle catalogue.
int ValidateGarage(const std::string& file, std::ostream& out) {
  const busdrive::scenes::VehicleCatalogueLoad catalogue =
      busdrive::scenes::LoadBuiltInVehicleCatalogue();
  const std::size_t vehicles = catalogue.data ? catalogue.data->vehicles.size() : 0;
  const busdrive::scenes::GarageLoad load = file.empty()
                                                ? busdrive::scenes::LoadBuiltInGarage()
                                                : busdrive::scenes::LoadGarageFile(file, vehicles);
  const std::string name = file.empty() ? busdrive::scenes::kGarageDataFile : file;
  if (load.data) {
    const auto& parts = load.data->parts;
    out << name << ": ok: "
        << fmt::format(
               "{} exhausts, {} guards, {} horns, {} roof items, {} ring designs, {}, {} "
               "upgrade levels, {}",
               parts.exhaust.items.size(), parts.guard.items.size(), parts.horn.items.size(),
               parts.roof.items.size(), parts.ring.items.size(),
               Plural(load.data->palette.size(), "colour"), load.data->upgrades.maxUpgradeLevel,
               Plural(load.data->vehicles.size(), "vehicle"))
        << '\n';
    return 0;
  }
  for (const std::string& error : load.errors) out << error << '\n';
  out << name << ": " << Plural(load.errors.size(), "fault")
      << "; the menu and the garage would load empty\n";
  return 1;
}

}  // namespace

void RegisterValidateCommand(CLI::App& app, int& exitCode) {
  RegisterValidateCommand(app, exitCode, std::cout);
}

void RegisterValidateCommand(CLI::App& app, int& exitCode, std::ostream& out) {
  CLI::App* validate =
      app.add_subcommand("validate", "Check a Day_Scene data file (default: the shipped one)");
  const auto file = std::make_shared<std::string>();
  const auto garage = std::make_shared<bool>(false);
  validate->add_option("FILE", *file, "The data file to check (JSON)")->type_name("FILE");
  validate->add_flag("--garage", *garage,
                     "FILE is the menu's and garage's data (default: the shipped "
                     "scenes/data/garage.json)");
  validate->callback([file, garage, &exitCode, &out] {
    exitCode = *garage ? ValidateGarage(*file, out) : Validate(*file, out);
  });
}
