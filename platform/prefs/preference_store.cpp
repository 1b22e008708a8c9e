#include "platform/prefs/preference_store.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/debug_log.hpp"

namespace engine {
namespace detail {

struct DatabaseCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// The write connection with its prepared statements. Members are destroyed in
/// reverse order, so the statements are finalized before the database closes.
class PrefsConnection {
 public:
  Database db;
  bool tableMissing = false;  // an empty file: the first transaction creates the table
  Statement begin, commit, rollback, upsert, deleteOne, deleteAll;
};

}  // namespace detail

namespace {

using detail::Database;
using detail::Statement;
namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kNaNText = "NaN";
// A second copy of the game (or a backup tool) may hold the file briefly.
constexpr int kBusyTimeoutMs = 1000;

std::string Quoted(const fs::path& path) {
  // Appended, not "\"" + ...: g++ 12 at -O2 warns falsely (-Wrestrict) on that form.
  std::string quoted = "\"";
  quoted += path.string();
  quoted += '"';
  return quoted;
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

// ---- SQLite helpers --------------------------------------------------------

struct Failure {
  int code = SQLITE_OK;
  std::string message;
};

Failure FailureOf(sqlite3* db, int code) {
  return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

/// Opens `file` (the handle is owned even when opening fails).
std::pair<Database, int> Open(const fs::path& file, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  Database db(raw);
  if (db) {
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // The file may come from anywhere: run no SQL functions from its schema and
    // allow no writes to the schema itself.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  }
  return {std::move(db), rc};
}

std::pair<Statement, int> Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  return {Statement(raw), rc};
}

/// Runs a parameterless statement, handing each row to `onRow` (which returns
/// false to stop early). Returns the failure, if any.
template <typename OnRow>
std::optional<Failure> EachRow(sqlite3* db, const char* sql, OnRow&& onRow) {
  auto [statement, rc] = Prepare(db, sql);
  if (rc != SQLITE_OK) return FailureOf(db, rc);
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (!onRow(statement.get())) return std::nullopt;
  }
  if (rc != SQLITE_DONE) return FailureOf(db, rc);
  return std::nullopt;
}

/// Steps a prepared statement to its end and resets it for the next use.
std::optional<Failure> Run(sqlite3* db, sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);  // e.g. PRAGMA results
  std::optional<Failure> failure;
  if (rc != SQLITE_DONE) failure = FailureOf(db, rc);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return failure;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

/// Schema text without white space, ASCII lower case (SQL names ignore case):
/// equal for the same table.
std::string NormalizedSql(std::string_view sql) {
  std::string normalized;
  for (char c : sql) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    normalized.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return normalized;
}

/// SQLite's own objects (the primary key's index, statistics) have reserved names.
bool IsInternal(const std::string& name) { return NormalizedSql(name).starts_with("sqlite_"); }

// ---- Checking a file -------------------------------------------------------

enum class SchemaState { Empty, Ours, Foreign };

struct SchemaCheck {
  SchemaState state = SchemaState::Empty;
  std::string reason;  // why it is foreign
};

/// Compares the file's schema with ours. SQLite's own objects (names starting
/// "sqlite_", such as the primary key's index) are not counted.
std::pair<SchemaCheck, std::optional<Failure>> CheckSchema(sqlite3* db) {
  struct Object {
    std::string type, name, sql;
  };
  std::vector<Object> objects;
  auto failure = EachRow(db, "SELECT type, name, sql FROM sqlite_master", [&](sqlite3_stmt* row) {
    Object object{ColumnText(row, 0), ColumnText(row, 1), ColumnText(row, 2)};
    if (!IsInternal(object.name)) objects.push_back(std::move(object));
    return true;
  });
  if (failure) return {{}, failure};

  SchemaCheck check;
  if (objects.empty()) return {check, std::nullopt};
  const Object* prefs = nullptr;
  for (const Object& object : objects) {
    if (object.type == "table" && NormalizedSql(object.name) == "prefs") prefs = &object;
  }
  check.state = SchemaState::Foreign;
  if (prefs == nullptr) {
    check.reason =
        "it has no prefs table but " + objects.front().type + " '" + objects.front().name + "'";
  } else if (NormalizedSql(prefs->sql) != NormalizedSql(kCreateTable)) {
    check.reason = "its prefs table has another schema: " + prefs->sql;
  } else if (objects.size() > 1) {
    const Object& other = objects.front().name == prefs->name ? objects[1] : objects.front();
    check.reason = "it holds " + other.type + " '" + other.name + "' besides the prefs table";
  } else {
    check.state = SchemaState::Ours;
  }
  return {check, std::nullopt};
}

/// Reads one row's value, or says why the row does not match its type.
std::optional<PrefValue> ReadValue(sqlite3_stmt* row, const std::string& type,
                                   std::string& reason) {
  const int storage = sqlite3_column_type(row, 2);
  if (type == "int" && storage == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 2);
    if (value >= INT_MIN && value <= INT_MAX) return PrefValue(static_cast<int>(value));
    reason = "an int out of range";
  } else if (type == "float" && storage == SQLITE_FLOAT) {
    const double value = sqlite3_column_double(row, 2);
    if (!std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
      return PrefValue(static_cast<float>(value));
    }
    reason = "a float out of range";
  } else if (type == "float" && storage == SQLITE_TEXT && ColumnText(row, 2) == kNaNText) {
    return PrefValue(std::numeric_limits<float>::quiet_NaN());
  } else if (type == "string" && storage == SQLITE_TEXT) {
    return PrefValue(ColumnText(row, 2));
  } else if (type != "int" && type != "float" && type != "string") {
    reason = "the unknown type '" + type + "'";
  } else {
    static constexpr const char* kStorageNames[] = {"",       "an integer", "a real",
                                                    "a text", "a blob",     "a null"};
    reason = "type '" + type + "' with " + kStorageNames[storage] + " value";
  }
  return std::nullopt;
}

struct Inspection {
  enum class Verdict { Store, NotAStore, Unreadable, NeedsRecovery };
  Verdict verdict = Verdict::Store;
  std::string reason;
  std::map<std::string, PrefValue> entries;
};

/// What an SQLite error while reading says about the file.
Inspection FromFailure(const Failure& failure) {
  Inspection inspection;
  inspection.reason = failure.message;
  switch (failure.code) {
    case SQLITE_READONLY_ROLLBACK:  // a hot journal: a save was interrupted
    case SQLITE_READONLY_RECOVERY:
    case SQLITE_READONLY_CANTINIT:
      inspection.verdict = Inspection::Verdict::NeedsRecovery;
      return inspection;
    default:
      break;
  }
  switch (failure.code & 0xff) {
    // Our queries are fixed and valid, so these come from the file's content.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
      inspection.verdict = Inspection::Verdict::NotAStore;
      break;
    default:  // locked, busy, I/O, permissions, memory: the file may be fine
      inspection.verdict = Inspection::Verdict::Unreadable;
      break;
  }
  return inspection;
}

Inspection NotAStore(std::string reason) {
  Inspection inspection;
  inspection.verdict = Inspection::Verdict::NotAStore;
  inspection.reason = std::move(reason);
  return inspection;
}

/// Checks the file on a read-only connection and reads its entries.
Inspection Inspect(const fs::path& file) {
  auto [db, rc] = Open(file, SQLITE_OPEN_READONLY);
  if (rc != SQLITE_OK) return FromFailure(FailureOf(db.get(), rc));

  std::string integrity;
  if (auto failure = EachRow(db.get(), "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        integrity = ColumnText(row, 0);
        return false;  // the first line says "ok" or names the first problem
      })) {
    return FromFailure(*failure);
  }
  if (integrity != "ok") return NotAStore("it fails the integrity check: " + integrity);

  auto [schema, schemaFailure] = CheckSchema(db.get());
  if (schemaFailure) return FromFailure(*schemaFailure);
  if (schema.state == SchemaState::Foreign) return NotAStore(schema.reason);

  Inspection inspection;
  if (schema.state == SchemaState::Empty) return inspection;
  std::string reason;
  auto failure = EachRow(db.get(), "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* row) {
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
      reason = "a row's key is not text";
      return false;
    }
    std::string key = ColumnText(row, 0);
    const std::string type =
        sqlite3_column_type(row, 1) == SQLITE_TEXT ? ColumnText(row, 1) : std::string("?");
    std::string why;
    std::optional<PrefValue> value = ReadValue(row, type, why);
    if (!value) {
      reason = "the entry '" + key + "' has " + why;
      return false;
    }
    inspection.entries.emplace(std::move(key), std::move(*value));
    return true;
  });
  if (failure) return FromFailure(*failure);
  if (!reason.empty()) return NotAStore(reason);
  return inspection;
}

bool HasSqliteHeader(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[16] = {};
  in.read(header, sizeof header);
  return in.gcount() == sizeof header && std::memcmp(header, "SQLite format 3", 16) == 0;
}

/// Lets SQLite roll back an interrupted transaction (which needs a writable
/// connection). Returns the failure, if any.
std::optional<Failure> RollBackInterruptedSave(const fs::path& file) {
  auto [db, rc] = Open(file, SQLITE_OPEN_READWRITE);
  if (rc != SQLITE_OK) return FailureOf(db.get(), rc);
  return EachRow(db.get(), "SELECT count(*) FROM sqlite_master",
                 [](sqlite3_stmt*) { return true; });
}

// ---- Moving a file aside ---------------------------------------------------

/// Renames without ever replacing an existing file. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A hard link never replaces an existing name either.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(to.c_str());  // two names for one file would let a save write into the copy
    return error;
  }
  if (errno == EEXIST) return EEXIST;
  // File systems without hard links: check, then rename.
  std::error_code ignored;
  if (fs::exists(to, ignored)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// SQLite's companions of a database file, moved along with it so that a fresh
// file never picks up a journal of the old one.
constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

}  // namespace

// ---- PreferenceStore -------------------------------------------------------

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  if (!file_.empty()) Load();
}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::Load() {
  std::error_code error;
  const fs::file_status status = fs::status(file_, error);
  if (status.type() == fs::file_type::not_found) return;  // created by the first Save
  if (status.type() != fs::file_type::regular) {
    saveBlocked_ = Quoted(file_) + (error ? " could not be examined (" + error.message() + ")"
                                          : std::string(" is not a regular file"));
    Debug::LogError("PreferenceStore: " + *saveBlocked_ +
                    "; starting with empty preferences and not saving");
    return;
  }

  Inspection inspection = Inspect(file_);
  if (inspection.verdict == Inspection::Verdict::NeedsRecovery) {
    if (!HasSqliteHeader(file_)) {
      inspection = NotAStore("file is not a database");
    } else if (auto failure = RollBackInterruptedSave(file_)) {
      inspection = FromFailure(*failure);
    } else {
      Debug::LogWarning("PreferenceStore: rolled back an interrupted save in " + Quoted(file_));
      inspection = Inspect(file_);
    }
  }

  switch (inspection.verdict) {
    case Inspection::Verdict::Store:
      entries_ = std::move(inspection.entries);
      break;
    case Inspection::Verdict::NotAStore:
      MoveAside(inspection.reason);
      break;
    case Inspection::Verdict::Unreadable:
    case Inspection::Verdict::NeedsRecovery:
      saveBlocked_ = Quoted(file_) + " could not be read (" + inspection.reason + ")";
      Debug::LogError("PreferenceStore: " + *saveBlocked_ +
                      "; starting with empty preferences and not saving over it");
      break;
  }
}

void PreferenceStore::MoveAside(const std::string& reason) {
  const std::string base = file_.string() + ".damaged-" + Timestamp();
  fs::path target;
  int error = EEXIST;
  for (int counter = 1; counter <= 1000 && error == EEXIST; ++counter) {
    target = counter == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(counter));
    error = RenameNoReplace(file_, target);
  }
  if (error != 0) {
    saveBlocked_ = Quoted(file_) + " is not a preference store (" + reason +
                   ") and could not be moved aside (" + std::strerror(error) + ")";
    Debug::LogError("PreferenceStore: " + *saveBlocked_ +
                    "; starting with empty preferences and not saving over it");
    return;
  }
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = file_.string() + suffix;
    std::error_code ignored;
    if (!fs::exists(companion, ignored)) continue;
    if (RenameNoReplace(companion, target.string() + suffix) != 0) {
      fs::remove(companion, ignored);  // never leave it to be applied to a fresh file
    }
  }
  movedAside_ = target;
  Debug::LogError("PreferenceStore: " + Quoted(file_) + " is not a preference store (" + reason +
                  "); moved it to " + Quoted(target) + " and starting with empty preferences");
}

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

bool PreferenceStore::Save() {
  if (file_.empty()) {  // in memory only: nothing to write
    changed_.clear();
    deleted_.clear();
    clearAll_ = false;
    return true;
  }
  if (!HasUnsavedChanges()) return true;
  if (saveBlocked_) {
    Debug::LogError("PreferenceStore: not saving: " + *saveBlocked_);
    return false;
  }
  std::error_code ignored;
  if (connection_ && !fs::exists(file_, ignored)) {
    // The file went away under the open connection: write everything afresh.
    connection_.reset();
    clearAll_ = true;
    deleted_.clear();
    for (const auto& entry : entries_) changed_.insert(entry.first);
  }
  if (!connection_ && !Connect()) return false;

  if (auto error = WriteChanges()) {
    sqlite3* db = connection_->db.get();
    if (sqlite3_get_autocommit(db) == 0) Run(db, connection_->rollback.get());
    connection_.reset();  // the next Save starts from a fresh connection
    Debug::LogError("PreferenceStore: could not save to " + Quoted(file_) + " (" + *error +
                    "); the changes stay in memory");
    return false;
  }
  changed_.clear();
  deleted_.clear();
  clearAll_ = false;
  return true;
}

bool PreferenceStore::Connect() {
  const auto fail = [&](const std::string& why) {
    Debug::LogError("PreferenceStore: could not save to " + Quoted(file_) + " (" + why +
                    "); the changes stay in memory");
    return false;
  };
  std::error_code error;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
  if (error) return fail("cannot create the folder: " + error.message());

  auto connection = std::make_unique<detail::PrefsConnection>();
  auto [db, rc] = Open(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (rc != SQLITE_OK) return fail(FailureOf(db.get(), rc).message);
  connection->db = std::move(db);
  sqlite3* raw = connection->db.get();

  // Our own constant SQL only; keys and values are always bound parameters.
  // temp_store=MEMORY: the CHECK constraint makes every upsert keep a statement
  // journal; kept in memory it grows in 1 KB steps, whereas the default journal
  // takes a 64 KB block per row, which glibc may return to the system and fault
  // in again each time (measured: 500 rows in ~25 ms instead of ~3 ms).
  for (const char* pragma :
       {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA temp_store=MEMORY"}) {
    if (auto failure = EachRow(raw, pragma, [](sqlite3_stmt*) { return true; })) {
      return fail(failure->message);
    }
  }
  // The file may have appeared or changed since it was checked at open.
  auto [schema, schemaFailure] = CheckSchema(raw);
  if (schemaFailure) return fail(schemaFailure->message);
  if (schema.state == SchemaState::Foreign) {
    return fail("it is not a preference store: " + schema.reason);
  }
  connection->tableMissing = schema.state == SchemaState::Empty;

  const std::pair<Statement*, const char*> statements[] = {
      {&connection->begin, "BEGIN IMMEDIATE"},
      {&connection->commit, "COMMIT"},
      {&connection->rollback, "ROLLBACK"},
  };
  for (const auto& [statement, sql] : statements) {
    auto [prepared, prepareRc] = Prepare(raw, sql);
    if (prepareRc != SQLITE_OK) return fail(FailureOf(raw, prepareRc).message);
    *statement = std::move(prepared);
  }
  connection_ = std::move(connection);
  return true;
}

std::optional<std::string> PreferenceStore::WriteChanges() {
  detail::PrefsConnection& connection = *connection_;
  sqlite3* db = connection.db.get();
  const auto run = [&](sqlite3_stmt* statement) -> std::optional<std::string> {
    if (auto failure = Run(db, statement)) return failure->message;
    return std::nullopt;
  };
  const auto bindText = [&](sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC: the text outlives the step, and Run() clears the binding.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8) == SQLITE_OK;
  };

  if (auto error = run(connection.begin.get())) return error;
  if (connection.tableMissing) {
    auto [create, rc] = Prepare(db, kCreateTable);
    if (rc != SQLITE_OK) return FailureOf(db, rc).message;
    if (auto error = run(create.get())) return error;
  }
  // Prepared once the table exists; kept for every later save.
  const std::pair<Statement*, const char*> statements[] = {
      {&connection.upsert, kUpsert},
      {&connection.deleteOne, kDeleteOne},
      {&connection.deleteAll, kDeleteAll},
  };
  for (const auto& [statement, sql] : statements) {
    if (*statement) continue;
    auto [prepared, rc] = Prepare(db, sql);
    if (rc != SQLITE_OK) return FailureOf(db, rc).message;
    *statement = std::move(prepared);
  }

  if (clearAll_) {
    if (auto error = run(connection.deleteAll.get())) return error;
  }
  sqlite3_stmt* deleteOne = connection.deleteOne.get();
  for (const std::string& key : deleted_) {
    if (!bindText(deleteOne, 1, key)) return std::string(sqlite3_errmsg(db));
    if (auto error = run(deleteOne)) return error;
  }
  sqlite3_stmt* upsert = connection.upsert.get();
  static const std::string kNaN = kNaNText;
  for (const std::string& key : changed_) {
    const PrefValue& value = entries_.at(key);
    bool bound = bindText(upsert, 1, key) &&
                 sqlite3_bind_text(upsert, 2, TypeName(value), -1, SQLITE_STATIC) == SQLITE_OK;
    if (const int* i = std::get_if<int>(&value)) {
      bound = bound && sqlite3_bind_int(upsert, 3, *i) == SQLITE_OK;
    } else if (const float* f = std::get_if<float>(&value)) {
      bound = bound && (std::isnan(*f) ? bindText(upsert, 3, kNaN)
                                       : sqlite3_bind_double(upsert, 3, *f) == SQLITE_OK);
    } else {
      bound = bound && bindText(upsert, 3, std::get<std::string>(value));
    }
    if (!bound) return std::string(sqlite3_errmsg(db));
    if (auto error = run(upsert)) return error;
  }

  if (auto error = run(connection.commit.get())) return error;
  connection.tableMissing = false;
  return std::nullopt;
}

}  // namespace engine
