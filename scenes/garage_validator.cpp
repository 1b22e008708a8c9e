#include <fmt/format.h>

#include <string>

#include "scenes/garage_loader.hpp"

namespace busdrive::scenes {
namespace {

void CheckKind(const PartKindData& kind, std::string_view key, DataReader& reader) {
  const std::string entry = fmt::format("parts, \"{}\"", key);
  const std::size_t items = kind.items.size();
  if (items == 0) reader.Fault(entry, "\"items\" is empty");
  const auto shorter = [&](std::string_view list, std::size_t size) {
    if (size < items) {
      reader.Fault(entry, fmt::format("\"{}\" has {} entr{} for {} items", list, size,
                                      size == 1 ? "y" : "ies", items));
    }
  };
  shorter("prices", kind.prices.size());
  shorter("locks", kind.locks.size());
  shorter("priceLabels", kind.priceLabels.size());
  for (std::size_t i = 0; i < kind.prices.size(); ++i) {
    if (kind.prices[i] < 0) {
      reader.Fault(entry,
                   fmt::format("\"prices\" item {} is negative ({})", i + 1, kind.prices[i]));
    }
  }
  for (std::size_t i = 0; i < items; ++i) {
    if (kind.items[i].pieces.empty()) {
      reader.Fault(fmt::format("{}, item {} \"{}\"", entry, i + 1, kind.items[i].name),
                   "\"pieces\" is empty");
    }
  }
}

void CheckUpgrades(const GarageData& data, DataReader& reader) {
  const int max = data.upgrades.maxUpgradeLevel;
  const auto prices = [&](std::string_view list, const std::vector<std::int32_t>& values) {
    if (values.size() < static_cast<std::size_t>(max)) {
      reader.Fault("upgrades", fmt::format("\"{}\" has {} entries; levels 0 to {} need {}", list,
                                           values.size(), max - 1, max));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i] < 0) {
        reader.Fault("upgrades",
                     fmt::format("\"{}\" item {} is negative ({})", list, i + 1, values[i]));
      }
    }
  };
  prices("enginePrice", data.upgrades.enginePrice);
  prices("speedPrice", data.upgrades.speedPrice);
  prices("brakePrice", data.upgrades.brakePrice);
  for (std::size_t v = 0; v < data.vehicles.size(); ++v) {
    const VehicleUpgradeData& vehicle = data.vehicles[v];
    const std::string entry = fmt::format("vehicle {}", v + 1);
    for (const auto& [list, values] : {std::pair{"enginePower", &vehicle.enginePower},
                                       {"maxSpeed", &vehicle.maxSpeed},
                                       {"brakeUpgrade", &vehicle.brakeUpgrade}}) {
      if (values->size() < static_cast<std::size_t>(max) + 1) {
        reader.Fault(entry,
                     fmt::format("\"{}\" has {} entries; levels 0 to {} (maxUpgradeLevel) need {}",
                                 list, values->size(), max, max + 1));
      }
    }
  }
}

}  // namespace

bool ValidateGarageData(const GarageData& data, std::size_t vehicleCount, DataReader& reader) {
  const std::size_t faultsBefore = reader.errors().size();
  CheckKind(data.parts.exhaust, "exhaust", reader);
  CheckKind(data.parts.guard, "guard", reader);
  CheckKind(data.parts.horn, "horn", reader);
  CheckKind(data.parts.roof, "roof", reader);
  CheckKind(data.parts.ring, "ring", reader);
  if (data.parts.ring.items.size() > kRingDesigns) {
    reader.Fault("parts, \"ring\"", fmt::format("has {} designs; the ring holder has {}",
                                                data.parts.ring.items.size(), kRingDesigns));
  }
  if (data.palette.empty()) reader.Fault("top level", "\"palette\" is empty");
  if (data.palette.size() > kMaxPaletteColors) {
    reader.Fault("top level", fmt::format("\"palette\" has {} colours; a paint index names at "
                                          "most {}",
                                          data.palette.size(), kMaxPaletteColors));
  }
  if (data.garage.drivingScenes.empty()) reader.Fault("garage", "\"drivingScenes\" is empty");
  if (data.vehicles.size() != vehicleCount) {
    reader.Fault("top level", fmt::format("\"vehicles\" has {} entries; the vehicle catalogue "
                                          "has {} vehicles",
                                          data.vehicles.size(), vehicleCount));
  }
  CheckUpgrades(data, reader);
  return reader.errors().size() == faultsBefore;
}

}  // namespace busdrive::scenes
