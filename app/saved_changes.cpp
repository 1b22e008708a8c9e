/*
 * Compares two readings of a save, held as maps from entry name to entry, and prints the
 * differences. SavedEntries makes one such map; PrintSavedChanges walks the later map for new and
 * changed entries, then the earlier one for deleted names.
 */
#include "app/saved_changes.hpp"

#include <fmt/format.h>

#include "platform/prefs/preference_store.hpp"
#include "platform/prefs/store_file.hpp"

namespace busdrive {
namespace {

using Korvane::Utils::InspectedEntry;

std::string Kind(const InspectedEntry& entry) {
  const std::string type = entry.type ? std::string(PrefTypeName(*entry.type)) : "unreadable";
  return entry.enciphered ? "enciphered " + type : type;
}

}  // namespace

std::map<std::string, InspectedEntry> SavedEntries(const std::filesystem::path& folder) {
  std::map<std::string, InspectedEntry> entries;
  const engine::StoreFileReading reading = engine::ReadStoreFile(
      folder / engine::kPrefsFileName, engine::StoreFileAccess::LeaveUntouched);
  // The verdict is not looked at: a reading without rows simply gives an empty map.
  for (InspectedEntry& entry : Korvane::Utils::InspectSave(reading.rows)) {
    // If a name occurs twice, emplace keeps the first entry.
    entries.emplace(entry.name, std::move(entry));
  }
  return entries;
}

void PrintSavedChanges(const std::map<std::string, InspectedEntry>& before,
                       const std::map<std::string, InspectedEntry>& after, std::ostream& out) {
  out << "saved entries that changed:\n";
  int changed = 0;
  for (const auto& [name, entry] : after) {
    const auto old = before.find(name);
    // Only values are compared, so an entry rewritten with the same value is not listed.
    if (old != before.end() && old->second.value == entry.value) continue;
    ++changed;
    out << fmt::format("  {} = {} ({}, {})\n", name, entry.value, Kind(entry),
                       old == before.end() ? "new" : "was " + old->second.value);
  }
  for (const auto& [name, entry] : before) {
    if (after.contains(name)) continue;
    ++changed;
    out << fmt::format("  {} deleted (was {})\n", name, entry.value);
  }
  if (changed == 0) out << "  (none)\n";
}

}  // namespace busdrive
