/*
 * Builds and reads SQLite files directly through the C API, without the game's store in between.
 * Writing sets the journal mode, creates the prefs table and inserts one row per RawRow; reading
 * first collects the table names, then walks the rows of each table. Handles and statements are
 * owned by unique_ptrs, and a failed open, execute or prepare is recorded as a test failure
 * without ending the function.
 */
#include "tests/save/raw_save.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace save_tests {
namespace {

struct Close {
  void operator()(sqlite3* database) const { sqlite3_close(database); }
};
using Database = std::unique_ptr<sqlite3, Close>;

Database Open(const std::filesystem::path& file, int flags) {
  sqlite3* raw = nullptr;
  const int result = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // Owned before the result is checked, because sqlite3_open_v2 can hand back a handle that needs
  // closing even when it fails.
  Database database(raw);
  EXPECT_EQ(result, SQLITE_OK) << sqlite3_errstr(result);
  return database;
}

void Execute(sqlite3* database, const std::string& sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "") << " in " << sql;
  sqlite3_free(error);
}

// Doubles each single quote, as an SQL literal requires: it's becomes 'it''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

void WriteRawSave(const std::filesystem::path& file, const std::vector<RawRow>& rows,
                  const char* journalMode) {
  const Database database = Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  Execute(database.get(), std::string("PRAGMA journal_mode=") + journalMode);
  Execute(database.get(),
          "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
          "('int','float','string')), value NOT NULL)");
  // The CHECK constraint keeps out unknown types; damaged files have them anyway.
  Execute(database.get(), "PRAGMA ignore_check_constraints=ON");
  for (const RawRow& row : rows) {
    // The value goes in unquoted, so the row decides how it is stored: 300 becomes an integer,
    // 'abc' becomes text.
    Execute(database.get(), "INSERT INTO prefs VALUES(" + Quoted(row.key) + ", " +
                                Quoted(row.type) + ", " + row.valueSql + ")");
  }
}

std::vector<std::string> AllTextCells(const std::filesystem::path& file) {
  const Database database = Open(file, SQLITE_OPEN_READONLY);
  std::vector<std::string> tables;
  const auto each = [&](const std::string& sql, auto&& onRow) {
    sqlite3_stmt* raw = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(database.get(), sql.c_str(), -1, &raw, nullptr), SQLITE_OK);
    // Finalized when the lambda returns, before the database closes; sqlite3_close refuses a
    // connection that still has statements.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(raw,
                                                                               &sqlite3_finalize);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) onRow(statement.get());
  };
  each("SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* row) {
    tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
  });
  std::vector<std::string> cells;
  for (const std::string& table : tables) {
    each("SELECT * FROM \"" + table + "\"", [&](sqlite3_stmt* row) {
      for (int column = 0; column < sqlite3_column_count(row); ++column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        // A NULL cell gives a null pointer. The byte count keeps text with embedded NULs whole and
        // has to be asked for after the conversion to text.
        if (text != nullptr) cells.emplace_back(text, sqlite3_column_bytes(row, column));
      }
    });
  }
  return cells;
}

}  // namespace save_tests
