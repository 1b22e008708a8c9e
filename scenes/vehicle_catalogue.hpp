#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/data_reader.hpp"
#include "scenes/vehicle_catalogue_data.hpp"

namespace busdrive::scenes {

/// The shipped catalogue, as messages name it; compiled into the program.
inline constexpr const char* kVehicleCatalogueFile = "scenes/data/vehicles.json";

/// A catalogue read, parsed and validated in full.
struct VehicleCatalogueLoad {
  /// Set only when the file has no fault at all.
  std::optional<VehicleCatalogue> data;
  /// One line per fault: "<file>: <entry>: <fault>".
  std::vector<std::string> errors;
};

/// Reads the text into `out`: malformed JSON and fields that are missing, of
/// the wrong type or out of range are reported to `reader`.
bool ParseVehicleCatalogue(std::string_view text, DataReader& reader, VehicleCatalogue& out);

/// Checks that the catalogue can be built and driven, reporting each fault:
/// no vehicle; a name or template used twice; a negative price; a truck or
/// trailer with fewer than four wheels; a wheel list and a wheel model list of
/// different lengths; fewer than one gear; a `gearsPower` shorter than the
/// gear count. Returns whether there was no fault.
bool ValidateVehicleCatalogue(const VehicleCatalogue& catalogue, DataReader& reader);

/// The bus that "Day_Scene" gives vehicle `index` when its own template list
/// is `dayBuses`: the same index, or its last bus past the end.
[[nodiscard]] std::string DaySceneBusFor(std::size_t index,
                                         const std::vector<std::string>& dayBuses);
/// Checks that every vehicle's bus template is the one "Day_Scene" drives for
/// its index (DaySceneBusFor), reporting each mismatch. Returns whether all match.
bool ValidateBusTemplates(const VehicleCatalogue& catalogue,
                          const std::vector<std::string>& dayBuses, DataReader& reader);

[[nodiscard]] VehicleCatalogueLoad LoadVehicleCatalogue(std::string_view text,
                                                        const std::string& fileName);
[[nodiscard]] VehicleCatalogueLoad LoadBuiltInVehicleCatalogue();
[[nodiscard]] std::string_view BuiltInVehicleCatalogueText();

}  // namespace busdrive::scenes
