#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "save/save_entries.hpp"

namespace busdrive {

/// The entries of the save in `folder` by plain name, read as the game reads
/// them; empty for a folder without a store.
[[nodiscard]] std::map<std::string, Korvane::Utils::InspectedEntry> SavedEntries(
    const std::filesystem::path& folder);

/// Prints "saved entries that changed:" and one line per entry added,
/// changed or deleted between the two snapshots ("(none)" for none).
void PrintSavedChanges(const std::map<std::string, Korvane::Utils::InspectedEntry>& before,
                       const std::map<std::string, Korvane::Utils::InspectedEntry>& after,
                       std::ostream& out);

}  // namespace busdrive
