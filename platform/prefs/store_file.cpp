#include "platform/prefs/store_file.hpp"

#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/app/files.hpp"
#include "platform/prefs/path_checks.hpp"
#include "platform/prefs/store_schema.hpp"
#include "platform/prefs/store_sqlite.hpp"

namespace engine {
namespace {

using detail::Failure;
using detail::Quoted;
using Verdict = StoreFileReading::Verdict;
namespace fs = std::filesystem;

StoreFileReading Judged(Verdict verdict, std::string reason) {
  StoreFileReading reading;
  reading.verdict = verdict;
  reading.reason = std::move(reason);
  return reading;
}

/// One look at the file; a file with an interrupted save needs a writer first.
struct Attempt {
  StoreFileReading reading;
  bool needsRecovery = false;
};

/// What an SQLite error while reading says about the file.
Attempt FromFailure(const Failure& failure) {
  switch (failure.code) {
    case SQLITE_READONLY_ROLLBACK:  // a hot journal: a save was interrupted
    case SQLITE_READONLY_RECOVERY:  // a write-ahead log to recover
    case SQLITE_READONLY_CANTINIT:
      return {Judged(Verdict::Unreadable, detail::Cause(failure)), true};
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
      return {Judged(Verdict::NotAStore, detail::Cause(failure))};
    default:  // locked, busy, I/O, permissions, memory: the file may be fine
      return {Judged(Verdict::Unreadable, detail::Cause(failure))};
  }
}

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

/// A URI names the file whatever characters its path holds, and carries the mode.
std::string Uri(const fs::path& file, const char* parameters) {
  return "file:" + PercentEncoded(fs::absolute(file).string()) + "?" + parameters;
}

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

std::string Header(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  char header[20] = {};
  in.read(header, sizeof header);
  return std::string(header, static_cast<std::size_t>(in.gcount()));
}

bool HasSqliteHeader(const fs::path& file) {
  return Header(file).starts_with(std::string_view("SQLite format 3\0", 16));
}

// Bytes 18 and 19 of the header are 2 for a file in write-ahead-log mode.
bool InWalMode(const fs::path& file) {
  const std::string header = Header(file);
  return header.size() == 20 && header[18] == 2 && header[19] == 2;
}

/// Checks the file on the connection `uri` opens read-only and reads its rows.
Attempt Inspect(const std::string& uri) {
  auto [db, rc] = detail::Open(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
  if (rc != SQLITE_OK) return FromFailure(detail::FailureOf(db.get(), rc));

  std::string integrity;
  if (auto failure = detail::EachRow(db.get(), "PRAGMA integrity_check", [&](sqlite3_stmt* row) {
        integrity = detail::ColumnText(row, 0);
        return false;  // the first line says "ok" or names the first problem
      })) {
    return FromFailure(*failure);
  }
  if (integrity != "ok") {
    return {Judged(Verdict::NotAStore, "it fails the integrity check: " + integrity)};
  }

  auto [schema, schemaFailure] = detail::CheckSchema(db.get());
  if (schemaFailure) return FromFailure(*schemaFailure);
  if (schema.state == detail::SchemaState::Foreign) {
    return {Judged(Verdict::NotAStore, schema.reason)};
  }
  Attempt attempt{Judged(Verdict::Store, "")};
  if (schema.state == detail::SchemaState::Empty) return attempt;  // no table yet
  StoreFileReading& reading = attempt.reading;
  auto failure = detail::EachRow(db.get(), detail::kSelectRows, [&](sqlite3_stmt* row) {
    StoreRow read = detail::ReadRow(row);
    if (!read.problem.empty() && reading.verdict == Verdict::Store) {
      reading.verdict = Verdict::NotAStore;
      reading.reason = sqlite3_column_type(row, 0) == SQLITE_TEXT
                           ? "the entry '" + read.key + "' has " + read.problem
                           : "a row has " + read.problem;
    }
    reading.rows.push_back(std::move(read));
    return true;
  });
  if (failure) return FromFailure(*failure);
  return attempt;
}

/// Lets SQLite roll back an interrupted save, which needs a writable connection.
std::optional<Failure> RollBackInterruptedSave(const fs::path& file) {
  auto [db, rc] = detail::Open(Uri(file, "mode=rw"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI);
  if (rc != SQLITE_OK) return detail::FailureOf(db.get(), rc);
  return detail::EachRow(db.get(), "SELECT count(*) FROM sqlite_master",
                         [](sqlite3_stmt*) { return true; });
}

StoreFileReading ReadFile(const fs::path& file, StoreFileAccess access);

// SQLite's companions that hold data of the file (the shared-memory index is rebuilt).
constexpr const char* kDataCompanions[] = {"-journal", "-wal"};

/// Reads a copy of the file and its companions in a private temporary folder,
/// where SQLite may write what it needs to.
StoreFileReading ReadPrivateCopy(const fs::path& file) {
  const std::optional<fs::path> folder = Directory::CreateTemporary("busdrive-read-");
  if (!folder) return Judged(Verdict::Unreadable, "no private copy of it could be made to read");
  struct Removal {
    const fs::path& folder;
    ~Removal() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } removal{*folder};
  const fs::path copy = *folder / file.filename();
  std::error_code error;
  fs::copy_file(file, copy, error);
  for (const char* suffix : kDataCompanions) {
    const fs::path companion = file.string() + suffix;
    if (!error && Exists(companion)) fs::copy_file(companion, copy.string() + suffix, error);
  }
  if (error) {
    return Judged(Verdict::Unreadable, "it could not be copied to read: " + error.message());
  }
  return ReadFile(copy, StoreFileAccess::Recover);
}

StoreFileReading ReadFile(const fs::path& file, StoreFileAccess access) {
  const bool untouched = access == StoreFileAccess::LeaveUntouched;
  const bool walMode = InWalMode(file);
  // Even a read-only connection creates the side files of a file in WAL mode,
  // and SQLite reads (or, beside an empty file, deletes) a log it finds whatever
  // the header says. With no log, all of the content is in the file, and an
  // immutable open reads it creating nothing; a log needs a writer's side files.
  if (untouched && Exists(file.string() + "-wal")) return ReadPrivateCopy(file);
  Attempt attempt = Inspect(Uri(file, untouched && walMode ? "mode=ro&immutable=1" : "mode=ro"));
  if (!attempt.needsRecovery) return std::move(attempt.reading);
  if (!HasSqliteHeader(file)) return Judged(Verdict::NotAStore, "it is not a database");
  if (untouched) return ReadPrivateCopy(file);
  if (auto failure = RollBackInterruptedSave(file)) {
    return std::move(FromFailure(*failure).reading);
  }
  StoreFileReading reading = std::move(Inspect(Uri(file, "mode=ro")).reading);
  reading.rolledBack = true;
  return reading;
}

/// What is there instead of the file: nothing yet, no folder, or a file in the way.
StoreFileReading Missing(const fs::path& file) {
  const fs::path folder = file.parent_path();
  if (const std::optional<fs::path> blocker = detail::FileInTheWay(folder)) {
    return Judged(Verdict::Missing,
                  *blocker == folder
                      ? "the save folder " + Quoted(folder) + " is a file, not a folder"
                      : "the save folder " + Quoted(folder) +
                            " cannot be made: " + Quoted(*blocker) + " is a file, not a folder");
  }
  std::error_code ignored;
  if (!folder.empty() && !fs::exists(folder, ignored)) {
    return Judged(Verdict::Missing, "there is no save folder " + Quoted(folder));
  }
  return Judged(Verdict::Missing, "there is no save file " + Quoted(file));
}

}  // namespace

std::map<std::string, PrefValue> StoreFileReading::Entries() const {
  std::map<std::string, PrefValue> entries;
  for (const StoreRow& row : rows) {
    if (row.value) entries.emplace(row.key, *row.value);
  }
  return entries;
}

StoreFileReading ReadStoreFile(const fs::path& file, StoreFileAccess access) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found) return Missing(file);
  if (error) return Judged(Verdict::Unreadable, "it cannot be examined: " + error.message());
  if (fs::is_directory(status)) {
    return Judged(Verdict::Unreadable, "it is a folder, not a save file");
  }
  if (!fs::is_regular_file(status)) return Judged(Verdict::Unreadable, "it is not a regular file");
  return ReadFile(file, access);
}

}  // namespace engine
