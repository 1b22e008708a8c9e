#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// One stored value; the alternative is the entry's type in the file.
using PrefValue = std::variant<int, float, std::string>;

/// One row of a store file, as stored.
struct StoreRow {
  std::string key;
  /// nullopt when the row does not fit the store's format.
  std::optional<PrefValue> value;
  /// What is wrong with the row ("the unknown type 'bool'"); empty for a sound row.
  std::string problem;
};

/// What reading a store file found. The game's store and the save tools read
/// through the same function, so they judge every file alike.
struct StoreFileReading {
  enum class Verdict {
    /// No file: an empty store (a first run). `reason` says what is there instead.
    Missing,
    /// A preference store: `rows` holds every entry.
    Store,
    /// Not a preference store (not SQLite, damaged, another schema or objects,
    /// a row that does not fit its type): the game moves it aside. `rows` holds
    /// the rows when only rows are at fault.
    NotAStore,
    /// It could not be read (locked by another program, permissions, I/O, not a
    /// regular file): the game leaves it alone and does not start on it.
    Unreadable,
  };
  Verdict verdict = Verdict::Missing;
  /// Why, in words, for every verdict but Store.
  std::string reason;
  /// Ordered by key.
  std::vector<StoreRow> rows;
  /// A save interrupted by a crash was rolled back first, as SQLite's commit
  /// protocol intends (in the file by the game, on a private copy by tools).
  bool rolledBack = false;

  /// The rows' values by key (sound rows only).
  [[nodiscard]] std::map<std::string, PrefValue> Entries() const;
};

/// What a reading may do to the file.
enum class StoreFileAccess {
  /// The game's: an interrupted save is rolled back in the file, and a file in
  /// write-ahead-log mode gets the side files SQLite makes to read it.
  Recover,
  /// The save tools': nothing in the folder is written, created, moved or
  /// deleted. A file that only a writer could read (an interrupted save, a
  /// write-ahead log) is read from a private copy in a temporary folder.
  LeaveUntouched,
};

/// Reads the store file `file` on a read-only connection (waiting up to 2 s for
/// another program's lock) and judges it by the store's rules: the schema is
/// exactly the prefs table (see PreferenceStore), the integrity check passes,
/// and every row fits its type.
[[nodiscard]] StoreFileReading ReadStoreFile(const std::filesystem::path& file,
                                             StoreFileAccess access);

}  // namespace engine
