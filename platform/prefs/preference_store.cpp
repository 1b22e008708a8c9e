#include "platform/prefs/preference_store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <system_error>
#include <utility>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/move_aside.hpp"
#include "platform/prefs/path_checks.hpp"
#include "platform/prefs/store_schema.hpp"
#include "platform/prefs/store_sqlite.hpp"

namespace engine {
namespace detail {

/// The write connection with its prepared statements. Members are destroyed in
/// reverse order, so the statements are finalized before the database closes.
class PrefsConnection {
 public:
  Database db;
  /// The file the connection has open, to notice when another takes its path.
  dev_t device = 0;
  ino_t inode = 0;
  bool tableMissing = false;  // an empty file: the first transaction creates the table
  Statement begin, commit, rollback, upsert, deleteOne, deleteAll;
};

}  // namespace detail

namespace {

using detail::Failure;
using detail::Quoted;
using detail::Statement;
namespace fs = std::filesystem;

constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

/// Whether `file` is still the file the connection has open.
bool StillOpen(const detail::PrefsConnection& connection, const fs::path& file) {
  struct stat status {};
  return ::stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         status.st_dev == connection.device && status.st_ino == connection.inode;
}

const char* TypeName(const PrefValue& value) {
  switch (value.index()) {
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "string";
  }
}

}  // namespace

const std::string& SaveResult::message() const {
  static const std::string kNone;
  return error_ ? *error_ : kNone;
}

// ---- Opening -----------------------------------------------------------------

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Load() {
  StoreFileReading reading = ReadStoreFile(file_, StoreFileAccess::Recover);
  if (reading.rolledBack) {
    Debug::LogWarning("PreferenceStore: rolled back an interrupted save in " + Quoted(file_));
  }
  switch (reading.verdict) {
    case StoreFileReading::Verdict::Missing:  // created by the first Save
      break;
    case StoreFileReading::Verdict::Store:
      entries_ = reading.Entries();
      break;
    case StoreFileReading::Verdict::NotAStore:
      MoveAside(reading.reason);
      break;
    case StoreFileReading::Verdict::Unreadable:
      openError_ =
          Quoted(file_) + " could not be read (" + reading.reason + "); it is left as it is";
      Debug::LogError("PreferenceStore: " + *openError_ +
                      ", and the store starts empty and saves nothing over it");
      break;
  }
}

void PreferenceStore::MoveAside(const std::string& reason) {
  auto moved = detail::MoveAside(file_);
  if (const std::string* error = std::get_if<std::string>(&moved)) {
    openError_ = Quoted(file_) + " is not a preference store (" + reason +
                 ") and could not be moved aside (" + *error + ")";
    Debug::LogError("PreferenceStore: " + *openError_ +
                    "; starting with empty preferences and not saving over it");
    return;
  }
  movedAside_ = std::get<fs::path>(moved);
  Debug::LogError("PreferenceStore: " + Quoted(file_) + " is not a preference store (" + reason +
                  "); moved it to " + Quoted(*movedAside_) +
                  " and starting with empty preferences");
}

// ---- Reading and changing memory -------------------------------------------------

bool PreferenceStore::HasKey(const std::string& key) const { return entries_.contains(key); }

std::optional<PrefValue> PreferenceStore::Get(const std::string& key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  const auto it = entries_.find(key);
  const int* value = it != entries_.end() ? std::get_if<int>(&it->second) : nullptr;
  return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  const auto it = entries_.find(key);
  const float* value = it != entries_.end() ? std::get_if<float>(&it->second) : nullptr;
  return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  const auto it = entries_.find(key);
  const std::string* value = it != entries_.end() ? std::get_if<std::string>(&it->second) : nullptr;
  return value != nullptr ? *value : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  Set(key, value);
}

void PreferenceStore::Set(const std::string& key, PrefValue value) {
  entries_.insert_or_assign(key, std::move(value));
  deleted_.erase(key);
  changed_.insert(key);
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (entries_.erase(key) == 0) return;
  changed_.erase(key);
  if (!clearAll_) deleted_.insert(key);  // after DeleteAll the file's rows go anyway
}

void PreferenceStore::DeleteAll() {
  entries_.clear();
  changed_.clear();
  deleted_.clear();
  clearAll_ = true;
}

bool PreferenceStore::HasUnsavedChanges() const {
  return clearAll_ || !changed_.empty() || !deleted_.empty();
}

// ---- Saving --------------------------------------------------------------------

SaveResult PreferenceStore::Save() {
  lastSave_ = Write();
  return lastSave_;
}

SaveResult PreferenceStore::Failed(const std::string& cause) {
  std::string message = "could not save to " + Quoted(file_) + ": " + cause +
                        "; the file keeps what was saved before";
  Debug::LogError("PreferenceStore: " + message +
                  " (the changes stay in memory; the next save retries them)");
  return SaveResult::Failed(std::move(message));
}

SaveResult PreferenceStore::Write() {
  if (file_.empty()) {  // in memory only: nothing to write
    changed_.clear();
    deleted_.clear();
    clearAll_ = false;
    return {};
  }
  if (!HasUnsavedChanges()) return {};
  if (openError_) {
    std::string message =
        "not saving, so as not to write over what could not be read: " + *openError_;
    Debug::LogError("PreferenceStore: " + message);
    return SaveResult::Failed(std::move(message));
  }
  if (connection_ && !StillOpen(*connection_, file_)) {
    // The file went away under the open connection (deleted, or another file or
    // a folder in its place): write everything afresh to what is there now.
    connection_.reset();
    clearAll_ = true;
    deleted_.clear();
    for (const auto& entry : entries_) changed_.insert(entry.first);
  }
  if (!connection_) {
    if (auto cause = Connect()) return Failed(*cause);
  }

  if (auto failure = WriteChanges()) {
    sqlite3* db = connection_->db.get();
    if (sqlite3_get_autocommit(db) == 0) detail::Run(db, connection_->rollback.get());
    connection_.reset();  // the next Save starts from a fresh connection
    return Failed(detail::Cause(*failure));
  }
  changed_.clear();
  deleted_.clear();
  clearAll_ = false;
  return {};
}

std::optional<std::string> PreferenceStore::Connect() {
  const fs::path folder = file_.parent_path();
  if (const std::optional<fs::path> blocker = detail::FileInTheWay(folder)) {
    return "the save folder " + Quoted(folder) +
           (*blocker == folder ? std::string(" is a file, not a folder")
                               : " cannot be made, as " + Quoted(*blocker) + " is a file");
  }
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return "the save folder " + Quoted(folder) + " cannot be made: " + error.message();
  if (fs::is_directory(file_, error)) return std::string("it is a folder, not a save file");

  // SQLite reads a name that begins "file:" as an address to decode (this
  // build takes addresses everywhere); an absolute path begins "/" and names
  // the file that was read.
  const fs::path absolute = fs::absolute(file_, error);
  if (error) return "its full path cannot be found: " + error.message();
  auto connection = std::make_unique<detail::PrefsConnection>();
  auto [db, rc] = detail::Open(absolute.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) return detail::Cause(detail::FailureOf(db.get(), rc));
  connection->db = std::move(db);
  sqlite3* raw = connection->db.get();
  if (struct stat status{}; ::stat(file_.c_str(), &status) == 0) {
    connection->device = status.st_dev;
    connection->inode = status.st_ino;
  }

  // Our own constant SQL only; keys and values are always bound parameters.
  // temp_store=MEMORY: the CHECK constraint makes every upsert keep a statement
  // journal; kept in memory it grows in 1 KB steps, whereas the default journal
  // takes a 64 KB block per row, which glibc may return to the system and fault
  // in again each time (measured: 500 rows in ~25 ms instead of ~3 ms).
  for (const char* pragma :
       {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA temp_store=MEMORY"}) {
    if (auto failure = detail::EachRow(raw, pragma, [](sqlite3_stmt*) { return true; })) {
      return detail::Cause(*failure);
    }
  }
  // The file may have appeared or changed since it was read at open.
  auto [schema, schemaFailure] = detail::CheckSchema(raw);
  if (schemaFailure) return detail::Cause(*schemaFailure);
  if (schema.state == detail::SchemaState::Foreign) {
    return "it is not a preference store: " + schema.reason;
  }
  connection->tableMissing = schema.state == detail::SchemaState::Empty;

  const std::pair<Statement*, const char*> statements[] = {
      {&connection->begin, "BEGIN IMMEDIATE"},
      {&connection->commit, "COMMIT"},
      {&connection->rollback, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    auto [prepared, prepareRc] = detail::Prepare(raw, sql);
    if (prepareRc != SQLITE_OK) return detail::Cause(detail::FailureOf(raw, prepareRc));
    *statement = std::move(prepared);
  }
  connection_ = std::move(connection);
  return std::nullopt;
}

std::optional<Failure> PreferenceStore::WriteChanges() {
  detail::PrefsConnection& connection = *connection_;
  sqlite3* db = connection.db.get();
  const auto run = [&](sqlite3_stmt* statement) { return detail::Run(db, statement); };
  const auto bindText = [&](sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC: the text outlives the step, and Run() clears the binding.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
  };

  if (auto failure = run(connection.begin.get())) return failure;
  if (connection.tableMissing) {
    auto [create, rc] = detail::Prepare(db, detail::kCreateTable);
    if (rc != SQLITE_OK) return detail::FailureOf(db, rc);
    if (auto failure = run(create.get())) return failure;
  }
  // Prepared once the table exists; kept for every later save.
  const std::pair<Statement*, const char*> statements[] = {
      {&connection.upsert, kUpsert},
      {&connection.deleteOne, kDeleteOne},
      {&connection.deleteAll, kDeleteAll},
  };
  for (const auto& [statement, sql] : statements) {
    if (*statement) continue;
    auto [prepared, rc] = detail::Prepare(db, sql);
    if (rc != SQLITE_OK) return detail::FailureOf(db, rc);
    *statement = std::move(prepared);
  }

  if (clearAll_) {
    if (auto failure = run(connection.deleteAll.get())) return failure;
  }
  sqlite3_stmt* deleteOne = connection.deleteOne.get();
  for (const std::string& key : deleted_) {
    if (const int rc = bindText(deleteOne, 1, key); rc != SQLITE_OK) {
      return detail::FailureOf(db, rc);
    }
    if (auto failure = run(deleteOne)) return failure;
  }
  sqlite3_stmt* upsert = connection.upsert.get();
  static const std::string kNaN = detail::kNaNText;
  for (const std::string& key : changed_) {
    const PrefValue& value = entries_.at(key);
    int rc = bindText(upsert, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert, 2, TypeName(value), -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) {
      if (const int* i = std::get_if<int>(&value)) {
        rc = sqlite3_bind_int(upsert, 3, *i);
      } else if (const float* f = std::get_if<float>(&value)) {
        rc = std::isnan(*f) ? bindText(upsert, 3, kNaN) : sqlite3_bind_double(upsert, 3, *f);
      } else {
        rc = bindText(upsert, 3, std::get<std::string>(value));
      }
    }
    if (rc != SQLITE_OK) return detail::FailureOf(db, rc);
    if (auto failure = run(upsert)) return failure;
  }

  if (auto failure = run(connection.commit.get())) return failure;
  connection.tableMissing = false;
  return std::nullopt;
}

}  // namespace engine
