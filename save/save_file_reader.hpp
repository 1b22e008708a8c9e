#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/prefs/preference_store.hpp"

namespace Korvane::Utils {

/// One row of a preference store file, as stored.
struct SavedEntry {
  std::string key;
  /// nullopt when the row's declared type and its value disagree.
  std::optional<engine::PrefValue> value;
  /// Why the row is unreadable; empty for a sound row.
  std::string problem;
};

/// A file that is missing, cannot be read, or is not a preference store.
class SaveFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Reads every row of the store file `file` (table prefs(key, type, value)),
/// ordered by key, for tools that must leave a save exactly as they found it:
/// nothing is written, renamed or created, not even SQLite's side files.
/// Throws SaveFileError when the file cannot be read as a store.
[[nodiscard]] std::vector<SavedEntry> ReadSaveFile(const std::filesystem::path& file);

}  // namespace Korvane::Utils
