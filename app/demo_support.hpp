#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "app/headless_session.hpp"
#include "app/timeline.hpp"
#include "save/save_entries.hpp"

/// What the demos share: the save's entries before and after, and playing a
/// level to its result.
namespace busdrive {

using SaveSnapshot = std::map<std::string, Korvane::Utils::InspectedEntry>;

/// The entries of the save in `folder` by plain name, read as the game reads
/// them; empty for a folder without a store.
[[nodiscard]] SaveSnapshot Snapshot(const std::filesystem::path& folder);

/// Prints "saved entries that changed:" and one line per new, changed or deleted entry.
void PrintChanges(const SaveSnapshot& before, const SaveSnapshot& after, std::ostream& out);

/// Plays the bus scene's selected level from its start to its result (its
/// time limit and a margin at most); true when it was finished.
bool PlayToResult(HeadlessSession& session, Timeline& timeline, std::ostream& out);

}  // namespace busdrive
