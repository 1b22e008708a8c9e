#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/store_file.hpp"
#include "save/pref_key_info.hpp"

namespace Korvane::Utils {

/// One save entry as a player or support sees it: enciphered entries
/// deciphered with the current key material and named by their plain key.
struct InspectedEntry {
  /// The plain key name; the stored key when an enciphered key does not decipher.
  std::string name;
  bool enciphered = false;
  /// Whether the catalogue (PrefKeys) lists the name.
  bool inCatalogue = false;
  /// The value's type as shown; nullopt when the value could not be read.
  std::optional<PrefType> type;
  /// The value for display: numbers as the game writes them, texts quoted,
  /// "null" for an enciphered null text; empty when unreadable.
  std::string value;
  /// The row itself does not fit the store's format; the game's store sets
  /// such a file aside at start and begins empty.
  bool damagedRow = false;
  /// Everything that keeps the game from reading the entry as intended.
  std::vector<std::string> problems;
};

/// Inspects every entry: plain ones against the catalogue's type, enciphered
/// ones (keys of hexadecimal pairs) by deciphering key and value and parsing
/// the value as the catalogue's type. Plain entries come first in key order,
/// then enciphered ones by plain name. Uses StringCipherUtil::Instance().
[[nodiscard]] std::vector<InspectedEntry> InspectSave(const std::vector<engine::StoreRow>& rows);

}  // namespace Korvane::Utils
