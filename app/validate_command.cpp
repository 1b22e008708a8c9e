#include "app/validate_command.hpp"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <string>

#include "app/record_validation.hpp"
#include "scenes/day_scene_loader.hpp"
#include "scenes/route_layout.hpp"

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

int Validate(const std::string& file, bool drive, std::ostream& out) {
  const DaySceneLoad load = file.empty() ? busdrive::scenes::LoadBuiltInDayScene()
                                         : busdrive::scenes::LoadDaySceneFile(file);
  const std::string name = file.empty() ? busdrive::scenes::kDaySceneDataFile : file;
  if (load.data) {
    out << name << ": ok: " << Summary(*load.data) << '\n';
    if (!drive) return 0;
    const busdrive::scenes::DaySceneSource source = [file] {
      return file.empty() ? busdrive::scenes::LoadBuiltInDayScene()
                          : busdrive::scenes::LoadDaySceneFile(file);
    };
    return busdrive::PrintProofs(busdrive::DriveEveryLevel(*load.data, source), name, out) ? 0 : 1;
  }
  for (const std::string& error : load.errors) out << error << '\n';
  out << name << ": " << Plural(load.errors.size(), "fault") << "; the scene would load empty\n";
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
  validate->add_option("FILE", *file, "The data file to check (JSON)")->type_name("FILE");
  const auto drive = std::make_shared<bool>(false);
  validate->add_flag("--drive", *drive,
                     "Also play every numbered and endless level with the autopilot; a level "
                     "it cannot win with three stars is a fault");
  validate->callback([file, drive, &exitCode, &out] { exitCode = Validate(*file, *drive, out); });
}
