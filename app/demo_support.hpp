#pragma once

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "app/headless_session.hpp"
#include "app/timeline.hpp"
#include "save/save_entries.hpp"

/// What the demos share: their temporary save folder, the quiet console, the
/// save's entries before and after, and playing a level to its result.
namespace busdrive {

/// A fresh folder under the system's temporary directory, removed with its
/// content when done.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  /// Empty when the folder could not be made.
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// The demo prints its own timeline; the game's log reaches it through a capture.
class QuietConsole {
 public:
  QuietConsole();
  ~QuietConsole();
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;
};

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
