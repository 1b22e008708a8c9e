/*
 * Runs a `validate` subcommand that checks data files and prints one verdict per file. The table
 * of kinds pairs each shipped text with its loader; a file given by name is matched to a kind by
 * its sections, loaded, turned into a verdict and printed, and the exit codes are combined. With
 * `--drive`, a second pass plays the levels, but only once the whole check has passed. The order
 * of the table matters, because kinds are picked from it by index.
 */
#include "app/validate_command.hpp"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/record_validation.hpp"
#include "scenes/data_file.hpp"
#include "scenes/day_scene_loader.hpp"
#include "scenes/drift_scene_data.hpp"
#include "scenes/garage_loader.hpp"
#include "scenes/route_layout.hpp"
#include "scenes/vehicle_catalogue.hpp"

namespace {

namespace scenes = busdrive::scenes;

// Adds a plain "s" for every count but 1: 1 and "stop" give "1 stop", 0 and "stop" give "0 stops".
// A word with an irregular plural would come out wrong.
std::string Plural(std::size_t count, std::string_view word) {
  return fmt::format("{} {}{}", count, word, count == 1 ? "" : "s");
}

/// What one check of a data file found: a summary when it is sound, its
/// faults otherwise.
struct Verdict {
  // Report decides by this alone: when it is set the file counts as sound and `errors` is not
  // looked at.
  std::optional<std::string> summary;
  std::vector<std::string> errors;
};

// Stops and checkpoints are nested inside groups and routes, so they are summed first; the other
// figures are plain list sizes.
std::string DaySceneSummary(const scenes::DaySceneData& data) {
  std::size_t stops = 0;
  for (const auto& group : data.stopGroups) stops += group.stops.size();
  int checkpoints = 0;
  for (const auto& route : data.routes) checkpoints += scenes::CountCheckpoints(route);
  return fmt::format("{}, {}, {} with {}, {}, {}, {}", Plural(data.stopGroups.size(), "stop group"),
                     Plural(stops, "stop"), Plural(data.routes.size(), "route"),
                     Plural(static_cast<std::size_t>(checkpoints), "checkpoint"),
                     Plural(data.levels.size(), "level"),
                     Plural(data.endlessLevels.size(), "endless level"),
                     Plural(data.buses.size(), "bus template"));
}

// Works with every loader result that has a testable `data` and a list of `errors`. The summary is
// built only when data is there, so `summarise` may read it without checking.
template <class Load, class Summarise>
Verdict Judge(const Load& load, Summarise summarise) {
  if (load.data) return {summarise(*load.data), {}};
  return {std::nullopt, load.errors};
}

/// One kind of data file the game ships: how to check a text of it, and
/// what is lost when it has a fault.
struct DataKind {
  const char* shippedFile;
  // A function rather than the text itself, so the built-in text is fetched only when a check
  // without file names asks for it.
  std::string_view (*shippedText)();
  std::function<Verdict(std::string_view text, const std::string& file)> check;
  const char* lost;
};

// Built on first use and kept for the whole run, so references and addresses of its entries stay
// valid. Positions carry meaning: 0 is Day_Scene, 1 the catalogue, 2 the yard, 3 the garage.
// KindOf and DriveLevels use these numbers, so a new kind belongs at the end.
const std::vector<DataKind>& Kinds() {
  static const std::vector<DataKind> kinds = {
      {scenes::kDaySceneDataFile, scenes::BuiltInDaySceneText,
       [](std::string_view text, const std::string& file) {
         return Judge(scenes::LoadDaySceneData(text, file), DaySceneSummary);
       },
       "the scene would load empty"},
      {scenes::kVehicleCatalogueFile, scenes::BuiltInVehicleCatalogueText,
       [](std::string_view text, const std::string& file) {
         return Judge(scenes::LoadVehicleCatalogue(text, file),
                      [](const scenes::VehicleCatalogue& catalogue) {
                        return Plural(catalogue.vehicles.size(), "vehicle") + " and a trailer";
                      });
       },
       "no vehicle would load"},
      {scenes::kDriftSceneDataFile, scenes::BuiltInDriftSceneText,
       [](std::string_view text, const std::string& file) {
         return Judge(
             scenes::LoadDriftSceneData(text, file), [](const scenes::DriftSceneData& yard) {
               return fmt::format("a yard with {} and {}", Plural(yard.lanes.size(), "lane"),
                                  Plural(yard.levels.size(), "parking level"));
             });
       },
       "the yard would load empty"},
      {scenes::kGarageDataFile, scenes::BuiltInGarageText,
       [](std::string_view text, const std::string& file) {
         // Garage data is checked against the number of vehicles in the built-in catalogue, even
         // when another catalogue file is named in the same command. If that catalogue fails to
         // load, the count passed on is 0.
         const scenes::VehicleCatalogueLoad catalogue = scenes::LoadBuiltInVehicleCatalogue();
         const std::size_t vehicles = catalogue.data ? catalogue.data->vehicles.size() : 0;
         return Judge(scenes::LoadGarageData(text, file, vehicles), [](const scenes::GarageData&
                                                                           garage) {
           const auto& parts = garage.parts;
           return fmt::format(
               "{} exhausts, {} guards, {} horns, {} roof items, {} ring designs, {}, {} upgrade "
               "levels, {}",
               parts.exhaust.items.size(), parts.guard.items.size(), parts.horn.items.size(),
               parts.roof.items.size(), parts.ring.items.size(),
               Plural(garage.palette.size(), "colour"), garage.upgrades.maxUpgradeLevel,
               Plural(garage.vehicles.size(), "vehicle"));
         });
       },
       "the menu and the garage would load empty"},
  };
  return kinds;
}

/// The kind of a file given by name, by its top-level sections: the garage
/// ("parts"), the catalogue ("vehicles"), the yard ("yard"); anything else
/// is checked as a Day_Scene file.
const DataKind& KindOf(std::string_view text) {
  // With exceptions off, malformed JSON gives a discarded value that is not an object. It falls
  // through to the Day_Scene kind, whose loader then gets the same text.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  // The order of the tests decides for a file with several of these sections: one with both
  // "parts" and "vehicles" is taken as garage data.
  if (root.is_object() && root.contains("parts")) return Kinds()[3];
  if (root.is_object() && root.contains("vehicles")) return Kinds()[1];
  if (root.is_object() && root.contains("yard")) return Kinds()[2];
  return Kinds()[0];
}

int Report(const std::string& file, const Verdict& verdict, const DataKind& kind,
           std::ostream& out) {
  if (verdict.summary) {
    out << file << ": ok: " << *verdict.summary << '\n';
    return 0;
  }
  for (const std::string& error : verdict.errors) out << error << '\n';
  out << file << ": " << Plural(verdict.errors.size(), "fault") << "; " << kind.lost << '\n';
  return 1;
}

/// Drives every parking level of the yard file `file` (text `text`), already
/// checked; false when a level is not won.
bool DriveYard(const std::string& file, const std::string& text, std::ostream& out) {
  // Captures copies of the name and the text, so the loader can be called repeatedly and each call
  // parses the yard afresh.
  const auto yard = [file, text] { return scenes::LoadDriftSceneData(text, file); };
  return busdrive::PrintProofs(busdrive::DriveEveryParkingLevel(yard), file, out);
}

/// Drives every level of the Day_Scene file `file` (text `text`), already
/// checked; false when a level is not won.
bool DriveTown(const std::string& file, const std::string& text, std::ostream& out) {
  // This load supplies the level data handed to DriveEveryLevel; the source below loads the same
  // text again whenever it is called.
  const scenes::DaySceneLoad load = scenes::LoadDaySceneData(text, file);
  if (!load.data) return true;
  const scenes::DaySceneSource source = [file, text] {
    return scenes::LoadDaySceneData(text, file);
  };
  return busdrive::PrintProofs(busdrive::DriveEveryLevel(*load.data, source), file, out);
}

/// Drives every level of the Day_Scene and yard files among `files`, in
/// their order (with none, the shipped yard's and the shipped Day_Scene
/// file's), each already checked; 1 when a level is not won.
int DriveLevels(const std::vector<std::string>& files, std::ostream& out) {
  // A lost level sets the code but does not stop the loop, so the remaining files are still driven
  // and printed.
  int exitCode = 0;
  if (files.empty()) {
    if (!busdrive::PrintProofs(busdrive::DriveEveryParkingLevel(), scenes::kDriftSceneDataFile,
                               out)) {
      exitCode = 1;
    }
    if (!DriveTown(scenes::kDaySceneDataFile, std::string(scenes::BuiltInDaySceneText()), out)) {
      exitCode = 1;
    }
    return exitCode;
  }
  for (const std::string& file : files) {
    const scenes::DataFileText read = scenes::ReadDataFile(file);
    // The check before has already read and reported on each file, so one that can no longer be
    // read is passed over here without a message.
    if (!read.text) continue;
    const DataKind& kind = KindOf(*read.text);
    // KindOf returns a reference into the one static table, so comparing addresses identifies the
    // kind. Catalogue and garage files have no levels to drive and count as won.
    const bool won = &kind == &Kinds()[2]   ? DriveYard(file, *read.text, out)
                     : &kind == &Kinds()[0] ? DriveTown(file, *read.text, out)
                                            : true;
    if (!won) exitCode = 1;
  }
  return exitCode;
}

int Validate(const std::vector<std::string>& files, bool drive, std::ostream& out) {
  if (drive) {
    // Calls itself with `drive` off to check everything first. One faulty file among three
    // therefore returns 1 and none of the three is driven.
    const int checked = Validate(files, false, out);
    return checked != 0 ? checked : DriveLevels(files, out);
  }
  int exitCode = 0;
  if (files.empty()) {
    for (const DataKind& kind : Kinds()) {
      const std::string file = kind.shippedFile;
      exitCode |= Report(file, kind.check(kind.shippedText(), file), kind, out);
    }
    return exitCode;
  }
  for (const std::string& file : files) {
    const scenes::DataFileText read = scenes::ReadDataFile(file);
    if (!read.text) {
      // Without text there is no kind to detect, so the read fault becomes the only error and the
      // Day_Scene entry supplies the closing words.
      exitCode |= Report(file, {std::nullopt, {read.fault}}, Kinds()[0], out);
      continue;
    }
    const DataKind& kind = KindOf(*read.text);
    exitCode |= Report(file, kind.check(*read.text, file), kind, out);
  }
  return exitCode;
}

}  // namespace

void RegisterValidateCommand(CLI::App& app, int& exitCode) {
  RegisterValidateCommand(app, exitCode, std::cout);
}

void RegisterValidateCommand(CLI::App& app, int& exitCode, std::ostream& out) {
  CLI::App* validate = app.add_subcommand(
      "validate",
      "Check data files: a Day_Scene file, the vehicle catalogue, the truck yard or the garage "
      "(default: every shipped one)");
  // This function returns before the command line is parsed, so the option targets cannot be
  // locals. The callback holds copies of the shared pointers, which keeps both targets alive for
  // as long as the callback exists.
  const auto files = std::make_shared<std::vector<std::string>>();
  validate->add_option("FILE", *files, "The data files to check (JSON)")->type_name("FILE");
  const auto drive = std::make_shared<bool>(false);
  validate->add_flag("--drive", *drive,
                     "Then play every numbered and endless level of the Day_Scene files with the "
                     "autopilot and every parking level of the yard files with the truck "
                     "autopilot; a level it cannot win with three stars is a fault");
  validate->callback([files, drive, &exitCode, &out] { exitCode = Validate(*files, *drive, out); });
}
