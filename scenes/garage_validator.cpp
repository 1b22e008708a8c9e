/*
 * Checks garage data that is already in memory and records each problem on the caller's
 * DataReader, so that one run can report many faults instead of stopping at the first.
 * ValidateGarageData sends each part kind through CheckKind, tests the palette, driving scenes and
 * vehicle count itself, and ends with CheckUpgrades. The helpers return nothing: the verdict comes
 * from comparing the reader's error count before and after.
 */
#include <fmt/format.h>

#include <string>

#include "scenes/garage_loader.hpp"

namespace busdrive::scenes {
namespace {

// So that no value can make the garage build more than it can hold.
constexpr std::size_t kMaxItems = 64;
constexpr std::size_t kMaxPieces = 16;
constexpr int kMaxPrice = 10000000;
constexpr int kMaxUpgradeLevel = 100;

// Each list beside `items` needs at least one entry per item; extra entries pass. With 5 items and
// 4 prices the fault reads "prices" has 4 entries for 5 items.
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
  if (items > kMaxItems) {
    reader.Fault(entry, fmt::format("has {} items; at most {}", items, kMaxItems));
  }
  // Walks the price list by its own size, not the item count: a short list is not read past its
  // end, and surplus prices are still checked. Both 0 and the maximum are allowed; messages count
  // from 1.
  for (std::size_t i = 0; i < kind.prices.size(); ++i) {
    if (kind.prices[i] < 0 || kind.prices[i] > kMaxPrice) {
      reader.Fault(entry, fmt::format("\"prices\" item {} is {}; a price is 0 to {}", i + 1,
                                      kind.prices[i], kMaxPrice));
    }
  }
  for (std::size_t i = 0; i < items; ++i) {
    const std::size_t pieces = kind.items[i].pieces.size();
    if (pieces == 0 || pieces > kMaxPieces) {
      reader.Fault(fmt::format("{}, item {} \"{}\"", entry, i + 1, kind.items[i].name),
                   fmt::format("has {} pieces; an item has 1 to {}", pieces, kMaxPieces));
    }
  }
}

void CheckUpgrades(const GarageData& data, DataReader& reader) {
  const int max = data.upgrades.maxUpgradeLevel;
  if (max > kMaxUpgradeLevel) {
    reader.Fault("upgrades",
                 fmt::format("\"maxUpgradeLevel\" is {}; at most {}", max, kMaxUpgradeLevel));
    // The lengths required below come from this maximum, so going on would pile up faults that
    // follow from the one bad number.
    return;
  }
  const auto prices = [&](std::string_view list, const std::vector<std::int32_t>& values) {
    // A price buys the step up from a level, so the top level needs none: a maximum of 5 needs 5
    // prices, for levels 0 to 4.
    if (values.size() < static_cast<std::size_t>(max)) {
      reader.Fault("upgrades", fmt::format("\"{}\" has {} entries; levels 0 to {} need {}", list,
                                           values.size(), max - 1, max));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (values[i] < 0 || values[i] > kMaxPrice) {
        reader.Fault("upgrades", fmt::format("\"{}\" item {} is {}; a price is 0 to {}", list,
                                             i + 1, values[i], kMaxPrice));
      }
    }
  };
  prices("enginePrice", data.upgrades.enginePrice);
  prices("speedPrice", data.upgrades.speedPrice);
  prices("brakePrice", data.upgrades.brakePrice);
  for (std::size_t v = 0; v < data.vehicles.size(); ++v) {
    const VehicleUpgradeData& vehicle = data.vehicles[v];
    const std::string entry = fmt::format("vehicle {}", v + 1);
    // Pointers keep the lists from being copied, and the first pair sets the type the other two
    // braces convert to.
    for (const auto& [list, values] : {std::pair{"enginePower", &vehicle.enginePower},
                                       {"maxSpeed", &vehicle.maxSpeed},
                                       {"brakeUpgrade", &vehicle.brakeUpgrade}}) {
      // These lists hold a value for each level, level 0 included, hence one more than the prices:
      // a maximum of 5 needs 6 entries.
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
  // The reader may arrive with errors from earlier steps; only those added from here on decide the
  // result.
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
