#pragma once

#include <cstdint>

#include "save/pref_keys.hpp"

/// The kinds of garage part, numbered as the purchase window stores them.
enum class ItemType : std::int32_t { Ring = 0, Horn = 1, Guard = 2, Roof = 3, Exhaust = 4 };

/// Every kind, in the order the customise menu lists its rows.
inline constexpr ItemType kItemTypes[] = {ItemType::Exhaust, ItemType::Guard, ItemType::Horn,
                                          ItemType::Roof, ItemType::Ring};

/// The key catalogue's kind of part for an item type (its word in the part keys).
[[nodiscard]] constexpr Korvane::Utils::PrefKeys::PartKind PartKindOf(ItemType type) {
  using Korvane::Utils::PrefKeys::PartKind;
  switch (type) {
    case ItemType::Ring:
      return PartKind::Ring;
    case ItemType::Horn:
      return PartKind::Horn;
    case ItemType::Guard:
      return PartKind::Guard;
    case ItemType::Roof:
      return PartKind::Roof;
    case ItemType::Exhaust:
      return PartKind::Exhaust;
  }
  return PartKind::Exhaust;
}

/// Integer flags of the store: 3 means owned.
inline constexpr int kOwned = 3;

/// Whether item `id` of `type` is owned on truck `carID` ("0Exhaust2" holds 3).
[[nodiscard]] bool PartOwned(int carID, ItemType type, int id);
