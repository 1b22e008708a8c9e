#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "app/headless_session.hpp"
#include "app/timeline.hpp"
#include "platform/app/temporary_folder.hpp"
#include "platform/prefs/save_folder_lock.hpp"
#include "save/save_entries.hpp"

/// What the demos share: the save's entries before and after, and playing a
/// level to its result.
namespace busdrive {

/// A demo's save folder, held with the folder lock while it lives: the one
/// asked for, else a fresh temporary folder removed afterwards.
class DemoFolder {
 public:
  DemoFolder(const std::optional<std::string>& asked, std::string_view temporaryPrefix);

  /// False when no folder could be made or another copy of the game holds it.
  [[nodiscard]] bool held() const { return lock_ && lock_->held(); }
  /// Why it is not held ("not starting: ..."), to follow "demo: ".
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::optional<engine::TemporaryFolder> temporary_;
  std::filesystem::path path_;
  std::optional<engine::SaveFolderLock> lock_;
  std::string error_;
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
