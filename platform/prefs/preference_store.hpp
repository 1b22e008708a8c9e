#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/prefs/store_file.hpp"

namespace engine {

namespace detail {
class PrefsConnection;
struct Failure;
}  // namespace detail

/// What a Save came to: done, or failed with a message for the player that
/// names the file and the cause ("the disk is full").
class SaveResult {
 public:
  /// Done.
  SaveResult() = default;
  static SaveResult Failed(std::string message) { return SaveResult(std::move(message)); }

  [[nodiscard]] bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  /// Empty when the save was done.
  [[nodiscard]] const std::string& message() const;

 private:
  explicit SaveResult(std::string message) : error_(std::move(message)) {}
  std::optional<std::string> error_;
};

/// The persistent key-value store of the game. Reads and writes act on
/// memory at once; Save() writes every change since the last save to
/// `prefs.sqlite` in one transaction. Main thread only.
///
/// File: table `prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN
/// ('int','float','string')), value NOT NULL)`; an int is an INTEGER, a float a
/// REAL (a NaN, which SQLite cannot hold as a REAL, is the text 'NaN'), a string
/// TEXT. Nothing else is in the file: a file is ours when its schema is exactly
/// that table with the index SQLite keeps for its key (or it is empty, as after a
/// first save that never committed). Another table, an index, a view, a trigger
/// or the table with other columns or constraints makes it another program's file.
///
/// Opening reads the file with ReadStoreFile (read-only; the same rules as
/// `save check`): a file that is not such a store (not SQLite, failing the
/// integrity check, another schema or other objects, a row whose type or value
/// does not match) is renamed aside to `<file>.damaged-YYYYMMDD-HHMMSS` (local
/// time; `-2`, `-3`... when taken; never replacing a file) with one error in the
/// log naming both paths, and the store starts empty; the next Save creates a
/// fresh file. A save interrupted by a crash (a hot journal) is first rolled
/// back by SQLite, as its commit protocol intends, with a warning in the log.
/// A file that cannot be read at all (locked by another program for 2 s, I/O
/// error, permissions, a folder in its place) is left alone: openError() says
/// why, the store starts empty and refuses to save, so it never writes over
/// data it could not see. The game does not start on such a store.
///
/// A failed Save (the disk is full, the folder is read-only or is a file, the
/// file is locked by another program) leaves the file exactly as it was, keeps
/// the changes in memory for the next Save, logs an error and returns it.
///
/// Journal: the rollback journal (journal_mode=DELETE, synchronous=FULL), not WAL.
/// WAL commits faster (500 changed entries: about 3.6 ms against 4.5 ms on the
/// development disk, bench/prefs_bench.cpp), but the game saves only on pause and
/// quit, and without WAL only the one file exists between saves, a read-only check
/// never creates -wal/-shm side files, and moving a bad file aside moves one file.
/// The write connection is opened at the first Save and kept open.
class PreferenceStore {
 public:
  /// A store that lives in memory only (Save() does nothing and succeeds).
  PreferenceStore();
  /// Opens (or creates on first save) the store file at `file`; an empty path
  /// makes an in-memory store.
  explicit PreferenceStore(std::filesystem::path file);
  /// Closes the file. Unsaved changes are dropped: the game saves on pause and quit.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  [[nodiscard]] bool HasKey(const std::string& key) const;
  /// Typed reads: a missing entry or an entry of another type yields the default.
  [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
  [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  [[nodiscard]] std::string GetString(const std::string& key,
                                      const std::string& defaultValue = "") const;
  [[nodiscard]] std::optional<PrefValue> Get(const std::string& key) const;
  /// Every entry, ordered by key (for tools and tests).
  [[nodiscard]] const std::map<std::string, PrefValue>& Entries() const { return entries_; }

  /// Writes replace the entry whatever its type was. Keys are any text, stored as is.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  /// Writes all changes in one transaction (creating the folder and the file if
  /// needed). On failure (also logged) the file is as it was and memory keeps the
  /// changes, so a later Save retries them all.
  SaveResult Save();
  /// The result of the latest Save (done when there was none).
  [[nodiscard]] const SaveResult& lastSave() const { return lastSave_; }
  /// Whether memory holds changes that Save has not written yet.
  [[nodiscard]] bool HasUnsavedChanges() const;

  /// Where the file lives; empty for an in-memory store.
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  /// Where a damaged file was moved at open, if it was.
  [[nodiscard]] const std::optional<std::filesystem::path>& movedAside() const {
    return movedAside_;
  }
  /// Why the file at open could be neither read nor moved aside, naming the
  /// file and the cause; the store then refuses to save.
  [[nodiscard]] const std::optional<std::string>& openError() const { return openError_; }

 private:
  void Load();
  void MoveAside(const std::string& reason);
  void Set(const std::string& key, PrefValue value);
  SaveResult Write();
  SaveResult Failed(const std::string& cause);
  std::optional<std::string> Connect();
  std::optional<detail::Failure> WriteChanges();

  std::filesystem::path file_;
  std::optional<std::filesystem::path> movedAside_;
  std::map<std::string, PrefValue> entries_;
  std::set<std::string> changed_;
  std::set<std::string> deleted_;
  bool clearAll_ = false;
  std::optional<std::string> openError_;
  SaveResult lastSave_;
  std::unique_ptr<detail::PrefsConnection> connection_;
};

/// Static access for game code, bound to the store of the running game.
/// With no store bound, a process-wide in-memory store answers. Main thread only.
class PlayerPrefs {
 public:
  static bool HasKey(const std::string& key);
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Saves the bound store (a failure is logged, and kept as its lastSave()).
  static SaveResult Save();

  static PreferenceStore& Store();
  /// Binds `store` for static access; pass nullptr to unbind. The caller keeps
  /// ownership and unbinds before destroying it. Returns the store bound before.
  static PreferenceStore* Bind(PreferenceStore* store);
};

/// Where saves live: `--save-dir`, else $BUSDRIVE_SAVE_DIR, else
/// $XDG_DATA_HOME/busdrive, else ~/.local/share/busdrive. Empty values count as
/// unset; a relative $XDG_DATA_HOME is ignored, as the XDG base-directory rules say.
std::filesystem::path DefaultSaveFolder();
std::filesystem::path ResolveSaveFolder(const std::optional<std::string>& option);
inline constexpr const char* kPrefsFileName = "prefs.sqlite";

}  // namespace engine
