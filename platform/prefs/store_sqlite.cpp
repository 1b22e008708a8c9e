/*
 * Wraps the SQLite C calls so that callers get owned handles and copied error text. Open and
 * Prepare return a handle with its result code, Run steps a prepared statement to its end, and
 * ColumnText copies a value out of the current row. A failing call goes through FailureOf while
 * the connection still holds its error, and Cause later turns that record into words without
 * needing the connection.
 */
#include "platform/prefs/store_sqlite.hpp"

#include <cerrno>
#include <cstring>

namespace engine::detail {

// Call this before anything else uses the connection, since the next call may replace its error.
// Without a connection only the code's general text is available.
Failure FailureOf(sqlite3* db, int code) {
  if (db == nullptr) return {code, 0, sqlite3_errstr(code)};
  return {code, sqlite3_system_errno(db), sqlite3_errmsg(db)};
}

std::string Cause(const Failure& failure) {
  constexpr const char* kReadOnly =
      "permission denied: the folder or the file is read-only for this user";
  // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to 5, SQLITE_BUSY. Codes
  // that are clear by themselves are answered before the system error is looked at.
  switch (failure.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "another program holds it locked (waited " + std::to_string(kBusyTimeoutMs / 1000) +
             " s)";
    case SQLITE_FULL:
      return "the disk is full";
    case SQLITE_NOMEM:
      return "out of memory";
    case SQLITE_NOTADB:
      return "it is not a database";
    case SQLITE_CORRUPT:
      return "it is damaged (" + failure.message + ")";
    default:
      break;
  }
  // The system's error says more than SQLite's "unable to open" or "I/O error".
  switch (failure.systemErrno) {
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EROFS:
      return "the disk is read-only";
    case EACCES:
    case EPERM:
      return kReadOnly;
    case EISDIR:
      return "it is a folder, not a file";
    default:
      break;
  }
  switch (failure.code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return kReadOnly;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      if (failure.systemErrno != 0) {
        return failure.message + ": " + std::strerror(failure.systemErrno);
      }
      return failure.message;
    default:
      return failure.message;
  }
}

std::pair<Database, int> Open(const std::string& name, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
  // Owned before rc is checked, because SQLite can return a handle from a failed open and it still
  // has to be closed.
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

std::optional<Failure> Run(sqlite3* db, sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  while (rc == SQLITE_ROW) rc = sqlite3_step(statement);  // e.g. PRAGMA results
  std::optional<Failure> failure;
  // Taken before the reset below, while the error is still the connection's latest.
  if (rc != SQLITE_DONE) failure = FailureOf(db, rc);
  sqlite3_reset(statement);
  // A reset keeps bound values, so without this the next use could inherit old ones.
  sqlite3_clear_bindings(statement);
  return failure;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  // Asked for after the text, whose conversion can change the size: integer 42 gives "42" and 2
  // bytes. Using the size keeps embedded zero bytes.
  const int size = sqlite3_column_bytes(statement, column);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string Quoted(const std::filesystem::path& path) {
  // Appended, not "\"" + ...: g++ 12 at -O2 warns falsely (-Wrestrict) on that form.
  std::string quoted = "\"";
  quoted += path.string();
  quoted += '"';
  return quoted;
}

}  // namespace engine::detail
