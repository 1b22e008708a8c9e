#pragma once

// The SQLite calls shared by the preference store and its file reader.
// Internal to platform/prefs.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine::detail {

struct DatabaseCloser {
  void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

/// How long a connection waits for another program's lock before it gives up.
inline constexpr int kBusyTimeoutMs = 2000;

/// An SQLite error with the system's error number behind it (0 when none).
struct Failure {
  int code = SQLITE_OK;
  int systemErrno = 0;
  std::string message;
};

[[nodiscard]] Failure FailureOf(sqlite3* db, int code);
/// The failure in words a player understands: "the disk is full", "another
/// program holds it locked", "permission denied"...
[[nodiscard]] std::string Cause(const Failure& failure);

/// Opens `name` (a path, or a file: URI with SQLITE_OPEN_URI) with the busy
/// timeout and the settings for a file that may come from anywhere. The handle
/// is owned even when opening fails.
[[nodiscard]] std::pair<Database, int> Open(const std::string& name, int flags);
[[nodiscard]] std::pair<Statement, int> Prepare(sqlite3* db, const char* sql);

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
std::optional<Failure> Run(sqlite3* db, sqlite3_stmt* statement);

[[nodiscard]] std::string ColumnText(sqlite3_stmt* statement, int column);

/// A path in double quotes, as every message of the store shows it.
[[nodiscard]] std::string Quoted(const std::filesystem::path& path);

}  // namespace engine::detail
