/*
 * Turns garage JSON, from a file or from the bytes built into the program, into checked data or a
 * list of faults; every route ends in LoadGarageData.
 */
#include "scenes/garage_loader.hpp"

#include "garage_builtin.hpp"
#include "scenes/data_file.hpp"
#include "scenes/vehicle_catalogue.hpp"

namespace busdrive::scenes {

GarageLoad LoadGarageData(std::string_view text, const std::string& fileName,
                          std::size_t vehicleCount) {
  DataReader reader(fileName);
  GarageData data;
  GarageLoad load;
  // Validation runs only on text that parsed, so it never sees half-filled data.
  if (ParseGarageData(text, reader, data) && ValidateGarageData(data, vehicleCount, reader)) {
    load.data = std::move(data);
  }
  load.errors = reader.errors();
  return load;
}

GarageLoad LoadGarageFile(const std::filesystem::path& file, std::size_t vehicleCount) {
  const DataFileText read = ReadDataFile(file);
  if (!read.text) return {std::nullopt, {read.fault}};
  return LoadGarageData(*read.text, file.string(), vehicleCount);
}

GarageLoad LoadBuiltInGarage() {
  const VehicleCatalogueLoad catalogue = LoadBuiltInVehicleCatalogue();
  // Without the catalogue there is no vehicle count to check against, so its errors are passed on.
  if (!catalogue.data) return {std::nullopt, catalogue.errors};
  return LoadGarageData(BuiltInGarageText(), kGarageDataFile, catalogue.data->vehicles.size());
}

const GarageLoad& BuiltInGarage() {
  static const GarageLoad load = LoadBuiltInGarage();
  return load;
}

std::string_view BuiltInGarageText() {
  // sizeof needs kGarageJson to be an array here; a pointer would give the wrong length.
  return {reinterpret_cast<const char*>(detail::kGarageJson), sizeof(detail::kGarageJson)};
}

}  // namespace busdrive::scenes
