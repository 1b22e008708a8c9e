/*
 * Decides whether an open SQLite database has exactly the schema of the preference store, and
 * turns its rows into typed values. CheckSchema lists the schema objects, leaves out those SQLite
 * keeps for itself and compares the rest with kCreateTable. ReadRow then judges one row at a time,
 * reporting a misfit in the row's problem text instead of failing, so a reader can go on to the
 * rows after it.
 */
#include "platform/prefs/store_schema.hpp"

#include <climits>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace engine::detail {
namespace {

/// Schema text without white space and in ASCII lower case (SQL words and
/// names ignore case), except inside quotes: equal for the same table.
std::string NormalizedSql(std::string_view sql) {
  // "CREATE TABLE Prefs" becomes "createtableprefs", while text inside quotes keeps its case and
  // spaces. A doubled quote closes and reopens the quoted part, so it needs no case of its own.
  std::string normalized;
  char quote = '\0';
  for (char c : sql) {
    if (quote != '\0') {
      normalized.push_back(c);
      if (c == quote) quote = '\0';
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') quote = c;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    normalized.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return normalized;
}

struct SchemaObject {
  std::string type, name, table;
  std::optional<std::string> sql;
};

/// SQLite's own objects that a store may hold.
bool IsSqlitesOwn(const SchemaObject& object) {
  const std::string name = NormalizedSql(object.name);
  // The index SQLite makes for a key constraint has NULL as its sql; one made by CREATE INDEX has
  // text there and so counts as foreign.
  if (object.type == "index" && !object.sql && NormalizedSql(object.table) == "prefs" &&
      name.starts_with("sqlite_autoindex_prefs_")) {
    return true;
  }
  // ANALYZE creates these statistics tables.
  return object.type == "table" && (name == "sqlite_stat1" || name == "sqlite_stat4");
}

}  // namespace

std::pair<SchemaCheck, std::optional<Failure>> CheckSchema(sqlite3* db) {
  std::vector<SchemaObject> objects;
  auto failure =
      EachRow(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", [&](sqlite3_stmt* row) {
        SchemaObject object{ColumnText(row, 0), ColumnText(row, 1), ColumnText(row, 2),
                            std::nullopt};
        if (sqlite3_column_type(row, 3) != SQLITE_NULL) object.sql = ColumnText(row, 3);
        if (!IsSqlitesOwn(object)) objects.push_back(std::move(object));
        return true;
      });
  // The list may be incomplete after an error, so no verdict is drawn from it.
  if (failure) return {{}, failure};

  SchemaCheck check;
  if (objects.empty()) return {check, std::nullopt};
  // Points into the vector, which must not grow from here on.
  const SchemaObject* prefs = nullptr;
  for (const SchemaObject& object : objects) {
    if (object.type == "table" && NormalizedSql(object.name) == "prefs") prefs = &object;
  }
  check.state = SchemaState::Foreign;
  if (prefs == nullptr) {
    check.reason =
        "it has no prefs table but " + objects.front().type + " '" + objects.front().name + "'";
  } else if (NormalizedSql(prefs->sql.value_or("")) != NormalizedSql(kCreateTable)) {
    check.reason = "its prefs table has another schema: " + prefs->sql.value_or("(none)");
  } else if (objects.size() > 1) {
    // The prefs table may stand anywhere in the list, so the object to name is the second when
    // prefs is first, else the first.
    const SchemaObject& other = &objects.front() == prefs ? objects[1] : objects.front();
    check.reason = "it holds " + other.type + " '" + other.name + "' besides the prefs table";
  } else {
    check.state = SchemaState::Ours;
  }
  return {check, std::nullopt};
}

// Sets either value or problem, never both; StoreFileReading::Entries relies on value being empty
// for a bad row.
StoreRow ReadRow(sqlite3_stmt* row) {
  StoreRow read{ColumnText(row, 0), std::nullopt, {}};
  if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
    read.problem = "a key that is not text";
    return read;
  }
  const std::string type =
      sqlite3_column_type(row, 1) == SQLITE_TEXT ? ColumnText(row, 1) : std::string("?");
  const int storage = sqlite3_column_type(row, 2);
  if (type == "int" && storage == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 2);
    // Checked in 64 bits before the cast: 2147483648, one above INT_MAX, is reported instead of
    // changing its value.
    if (value >= INT_MIN && value <= INT_MAX) {
      read.value = static_cast<int>(value);
    } else {
      read.problem = "an int out of range";
    }
  } else if (type == "float" && storage == SQLITE_FLOAT) {
    const double value = sqlite3_column_double(row, 2);
    // Infinities pass, since float can hold them; a finite 1e39 exceeds the largest float, about
    // 3.4e38, and is refused before the cast.
    if (!std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
      read.value = static_cast<float>(value);
    } else {
      read.problem = "a float out of range";
    }
  } else if (type == "float" && storage == SQLITE_TEXT && ColumnText(row, 2) == kNaNText) {
    read.value = std::numeric_limits<float>::quiet_NaN();
  } else if (type == "string" && storage == SQLITE_TEXT) {
    read.value = ColumnText(row, 2);
  } else if (type != "int" && type != "float" && type != "string") {
    read.problem = "the unknown type '" + type + "'";
  } else {
    // Indexed by SQLite's type codes, which run from 1 (integer) to 5 (null), hence the blank
    // first slot. An int entry stored as text has code 3 and reads "type 'int' with a text value".
    static constexpr const char* kStorageNames[] = {"",       "an integer", "a real",
                                                    "a text", "a blob",     "a null"};
    read.problem = "type '" + type + "' with " + kStorageNames[storage] + " value";
  }
  return read;
}

}  // namespace engine::detail
