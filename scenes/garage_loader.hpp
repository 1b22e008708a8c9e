#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/data_reader.hpp"
#include "scenes/garage_data.hpp"

namespace busdrive::scenes {

/// The shipped garage data, as messages name it; compiled into the program.
inline constexpr const char* kGarageDataFile = "scenes/data/garage.json";
/// The most palette entries a paint index can name.
inline constexpr std::size_t kMaxPaletteColors = 8;
/// The ring holder's designs.
inline constexpr std::size_t kRingDesigns = 11;

/// A garage data file read, parsed and validated in full.
struct GarageLoad {
  /// Set only when the file has no fault at all.
  std::optional<GarageData> data;
  /// One line per fault: "<file>: <entry>: <fault>".
  std::vector<std::string> errors;
};

/// Reads the text into `out`: malformed JSON and fields that are missing, of
/// the wrong type or out of range are reported to `reader`.
bool ParseGarageData(std::string_view text, DataReader& reader, GarageData& out);

/// Checks what the garage needs, reporting each fault: a kind with no item
/// or more than 64; an item with no piece or more than 16; a price, lock or
/// price-label list shorter than its item list; a price below 0 or above
/// 10000000; a `maxUpgradeLevel` above 100; more ring designs than the ring holder has; an upgrade
/// price list with fewer than `maxUpgradeLevel` entries or an upgrade value list with fewer than
/// `maxUpgradeLevel` + 1; an empty palette or one of more than eight colours; no driving scene; a
/// vehicle list whose length differs from the catalogue's `vehicleCount`. Returns whether there was
/// no fault.
bool ValidateGarageData(const GarageData& data, std::size_t vehicleCount, DataReader& reader);

[[nodiscard]] GarageLoad LoadGarageData(std::string_view text, const std::string& fileName,
                                        std::size_t vehicleCount);
/// Reads the file first with the data files' guards (see ReadDataFile).
[[nodiscard]] GarageLoad LoadGarageFile(const std::filesystem::path& file,
                                        std::size_t vehicleCount);
/// The shipped file, checked against the shipped vehicle catalogue.
[[nodiscard]] GarageLoad LoadBuiltInGarage();
/// LoadBuiltInGarage, read once per program run.
[[nodiscard]] const GarageLoad& BuiltInGarage();
[[nodiscard]] std::string_view BuiltInGarageText();

}  // namespace busdrive::scenes
