#pragma once

// The rules a file must meet to be a preference store: its schema and its
// rows. Internal to platform/prefs.

#include <sqlite3.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/prefs/store_file.hpp"
#include "platform/prefs/store_sqlite.hpp"

namespace engine::detail {

inline constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL)";
/// How a NaN float is stored: SQLite cannot hold it as a REAL.
inline constexpr const char* kNaNText = "NaN";
/// The columns ReadRow expects, in this order.
inline constexpr const char* kSelectRows = "SELECT key, type, value FROM prefs ORDER BY key";

enum class SchemaState { Empty, Ours, Foreign };

struct SchemaCheck {
  SchemaState state = SchemaState::Empty;
  std::string reason;  // why it is foreign
};

/// Compares the file's schema with ours: exactly the prefs table and the index
/// SQLite makes for its primary key (and SQLite's statistics tables, which only
/// guide its queries). Anything else (another table, an index, a view, a trigger,
/// the prefs table with other columns or constraints) makes the file foreign.
[[nodiscard]] std::pair<SchemaCheck, std::optional<Failure>> CheckSchema(sqlite3* db);

/// One row of kSelectRows, with `problem` set when it does not fit its type.
[[nodiscard]] StoreRow ReadRow(sqlite3_stmt* row);

}  // namespace engine::detail
