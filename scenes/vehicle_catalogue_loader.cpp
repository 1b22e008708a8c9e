/*
 * Turns catalogue text into a load result by parsing and then validating it with one shared
 * reader, whose faults become the result's errors. The built-in catalogue takes the same path.
 */
#include "scenes/vehicle_catalogue.hpp"
#include "vehicles_builtin.hpp"

namespace busdrive::scenes {

VehicleCatalogueLoad LoadVehicleCatalogue(std::string_view text, const std::string& fileName) {
  DataReader reader(fileName);
  VehicleCatalogue catalogue;
  VehicleCatalogueLoad load;
  // Validation runs only on a catalogue that parsed without a fault, so it does not report
  // follow-on faults from half-read entries.
  if (ParseVehicleCatalogue(text, reader, catalogue) &&
      ValidateVehicleCatalogue(catalogue, reader)) {
    load.data = std::move(catalogue);
  }
  load.errors = reader.errors();
  return load;
}

VehicleCatalogueLoad LoadBuiltInVehicleCatalogue() {
  return LoadVehicleCatalogue(BuiltInVehicleCatalogueText(), kVehicleCatalogueFile);
}

std::string_view BuiltInVehicleCatalogueText() {
  return {reinterpret_cast<const char*>(detail::kVehiclesJson), sizeof(detail::kVehiclesJson)};
}

}  // namespace busdrive::scenes
