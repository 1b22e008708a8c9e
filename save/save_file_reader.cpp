/*
 * Reads a SQLite preference store through a read-only connection and returns its rows as
 * SavedEntry values. ReadSaveFile picks the open mode from the file's WAL state, sets up the
 * connection, checks the file's integrity and only then selects the rows, which ReadRow and
 * ReadValue judge one at a time. A bad row is returned with its problem, while trouble with the
 * file itself throws SaveFileError. Owning handles release the statement and the connection on
 * either path.
 */
#include "save/save_file_reader.hpp"

#include <sqlite3.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>

namespace Korvane::Utils {
namespace {

// The game may be writing the file at the same moment.
constexpr int kBusyTimeoutMs = 2000;

struct DatabaseClose {
  void operator()(sqlite3* database) const { sqlite3_close(database); }
};
struct StatementFinalize {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseClose>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

// Escapes the bytes that have a meaning in a URI: a ? or # would end the path and a % would start
// an escape. A space (0x20) becomes %20, and a multi-byte character is escaped byte by byte.
std::string PercentEncoded(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '_' ||
                       c == '.' || c == '~';
    if (plain) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

bool Exists(const std::filesystem::path& file) {
  std::error_code error;
  return std::filesystem::exists(file, error);
}

// Bytes 18 and 19 of the header are 2 for a file in WAL mode.
bool InWalMode(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  char header[20] = {};
  stream.read(header, sizeof header);
  return stream.gcount() == sizeof header && header[18] == 2 && header[19] == 2;
}

// Even a read-only connection creates the -wal and -shm files of a WAL-mode
// file. With no -wal file all of its content is in the file itself, and an
// immutable open reads it creating nothing.
std::string OpenUri(const std::filesystem::path& file) {
  const std::string path = std::filesystem::absolute(file).string();
  const bool immutable = InWalMode(file) && !Exists(path + "-wal");
  return "file:" + PercentEncoded(path) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  // The byte count is taken after this call because the call may convert the value. Passing the
  // count keeps embedded NUL bytes; an SQL NULL gives "".
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text == nullptr
             ? std::string()
             : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// The same rules as the game's store applies when it opens the file.
std::optional<engine::PrefValue> ReadValue(sqlite3_stmt* statement, const std::string& type) {
  const int storage = sqlite3_column_type(statement, 2);
  if (type == "int" && storage == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(statement, 2);
    // SQLite integers have 64 bits: 2147483648, one above INT_MAX, falls through to nullopt
    // instead of being truncated.
    if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
  } else if (type == "float" && storage == SQLITE_FLOAT) {
    const double value = sqlite3_column_double(statement, 2);
    // A finite double beyond the float range, such as 1e39, is refused because converting it would
    // be undefined; infinities pass and stay infinite.
    if (!std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
      return static_cast<float>(value);
    }
  } else if (type == "float" && storage == SQLITE_TEXT && ColumnText(statement, 2) == "NaN") {
    // SQLite stores a floating-point NaN as NULL, so a NaN can only be kept as text.
    return std::numeric_limits<float>::quiet_NaN();
  } else if (type == "string" && storage == SQLITE_TEXT) {
    return ColumnText(statement, 2);
  }
  return std::nullopt;
}

// The first check that fails names the problem, and the row keeps its key but gets no value. An
// int row holding 2.5 ends with "the value does not fit its type int".
SavedEntry ReadRow(sqlite3_stmt* statement) {
  SavedEntry entry{ColumnText(statement, 0), std::nullopt, {}};
  const std::string type = ColumnText(statement, 1);
  if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
    entry.problem = "the key is not a text";
  } else if (type != "int" && type != "float" && type != "string") {
    entry.problem = "the entry has an unknown type";
  } else if (!(entry.value = ReadValue(statement, type))) {
    entry.problem = "the value does not fit its type " + type;
  }
  return entry;
}

}  // namespace

std::vector<SavedEntry> ReadSaveFile(const std::filesystem::path& file) {
  const std::string shown = file.string();
  if (!Exists(file)) throw SaveFileError("no save file at " + shown);
  sqlite3* opened = nullptr;
  const int openResult = sqlite3_open_v2(OpenUri(file).c_str(), &opened,
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  // Takes ownership before the result is checked, because SQLite usually hands back a handle even
  // when opening fails, and that handle must still be closed.
  const Database database(opened);
  if (openResult != SQLITE_OK) {
    throw SaveFileError(shown + " cannot be opened: " + sqlite3_errstr(openResult));
  }
  // Without extended codes a pending rollback would arrive as plain SQLITE_READONLY, and fail
  // could not tell it apart.
  sqlite3_extended_result_codes(database.get(), 1);
  sqlite3_busy_timeout(database.get(), kBusyTimeoutMs);
  // The file may come from anywhere: run no SQL functions from its schema.
  sqlite3_db_config(database.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

  const auto fail = [&](int code, const std::string& what) {
    if (code == SQLITE_READONLY_ROLLBACK) {
      throw SaveFileError(shown + " holds an interrupted save; start the game once to recover it");
    }
    throw SaveFileError(shown + " " + what + ": " + sqlite3_errmsg(database.get()));
  };
  // Runs one statement and passes each row to onRow while the statement still stands on it. Any
  // end other than SQLITE_DONE throws through fail, so a half-read result is not returned.
  const auto each = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& onRow) {
    sqlite3_stmt* prepared = nullptr;
    const int prepareResult = sqlite3_prepare_v2(database.get(), sql, -1, &prepared, nullptr);
    const Statement statement(prepared);
    if (prepareResult != SQLITE_OK) fail(prepareResult, "is not a preference store");
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) onRow(statement.get());
    if (step != SQLITE_DONE) fail(step, "cannot be read");
  };

  std::string integrity;
  // A sound file gives the single row "ok"; otherwise the rows describe problems, and the first is
  // kept for the message.
  each("PRAGMA integrity_check", [&](sqlite3_stmt* row) {
    if (integrity.empty()) integrity = ColumnText(row, 0);
  });
  if (integrity != "ok") throw SaveFileError(shown + " is damaged: " + integrity);
  std::vector<SavedEntry> entries;
  each("SELECT key, type, value FROM prefs ORDER BY key",
       [&](sqlite3_stmt* row) { entries.push_back(ReadRow(row)); });
  return entries;
}

}  // namespace Korvane::Utils
