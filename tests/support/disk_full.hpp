#pragma once

#include <sqlite3.h>

namespace testing_support {

/// While it lives, no SQLite connection opened in this process may grow its
/// file beyond the size it has at open: to the game's store the disk is full.
/// Connections opened before are not affected.
class DiskFull {
 public:
  DiskFull() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Limit)); }
  ~DiskFull() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Limit)); }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  // Below the file's size the limit is the file's size (at least one page).
  static int Limit(sqlite3* db, const char** /*error*/, const sqlite3_api_routines* /*api*/) {
    sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
    return SQLITE_OK;
  }
};

}  // namespace testing_support
