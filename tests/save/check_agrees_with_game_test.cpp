// `save check` and the game's store judge every file alike: what the check
// passes the game opens as it is, and what the check fails the game moves aside
// or refuses to start on. And the check creates, changes or moves nothing.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/save_commands.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "tests/save/raw_save.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

struct Close {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, Close>;

// SQLite can hand back a connection even when opening fails, so it is wrapped in either case and
// gets closed. A missing file is created once something is written, which the case with its own
// prefs table relies on.
Db Open(const fs::path& file) {
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
  return Db(raw);
}

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error ? error : "");
  // SQLite allocates the message, so it must be freed with SQLite's own function, which accepts
  // null when there was no error.
  sqlite3_free(error);
}

// The temporary connection lives until the end of the statement, so the file is closed again when
// this returns.
void Exec(const fs::path& file, const std::string& sql) { Exec(Open(file).get(), sql); }

/// The game's two usual entries.
void GoodStore(const fs::path& file) {
  save_tests::WriteRawSave(file, {{"Coins", "int", "80"}, {"TruckID", "int", "2"}});
}

/// A store whose last entry is only in its write-ahead log, as a program that
/// used WAL mode and did not close cleanly leaves it.
void StoreWithWriteAheadLog(const fs::path& file) {
  save_tests::WriteRawSave(file, {{"Coins", "int", "80"}});
  {
    Db db = Open(file);
    Exec(db.get(), "PRAGMA journal_mode=WAL");
    // Normally the last connection to close copies the log into the database and deletes it.
    // Switching that off leaves the inserted row in the log alone.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Exec(db.get(), "INSERT INTO prefs VALUES('TruckID', 'int', 2)");
  }
  // This is only a shared index of the log, which SQLite can rebuild. It is removed after the
  // inner block has closed the connection.
  fs::remove(file.string() + "-shm");
  ASSERT_TRUE(fs::exists(file.string() + "-wal"));
}

/// A store whose save was cut off by a crash: a hot journal beside it.
void StoreWithInterruptedSave(const fs::path& file) {
  save_tests::WriteRawSave(file, {{"Coins", "int", "80"}});
  // The write happens in a child process, so that its death drops the locks and leaves the journal
  // behind just as a crash would. The tiny cache forces about 500 KB of uncommitted rows out to
  // the file, which makes the journal necessary for recovery. Rolling back leaves the single Coins
  // entry.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA cache_size = 2; BEGIN; "
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                 "INSERT INTO prefs SELECT 'k' || i, 'string', hex(randomblob(500)) FROM n;",
                 nullptr, nullptr, nullptr);
    // Leaves without running destructors or exit handlers, which belong to the test process that
    // was copied.
    _exit(0);  // no commit, no close
  }
  int status = 0;
  // Waits until the child is gone, so its locks are released before anyone opens the file.
  waitpid(child, &status, 0);
  ASSERT_TRUE(fs::exists(file.string() + "-journal"));
}

struct Case {
  const char* name;
  /// Makes the folder's file; may return what keeps it in that state (a lock).
  std::function<std::shared_ptr<void>(const fs::path& file)> make;
  /// Whether the game opens it as it is (else moves it aside or refuses to start).
  bool accepted;
  /// Entries the game then has.
  std::size_t entries;
  /// What the check says.
  const char* words;
};

// Adapts a maker that returns nothing. The makers above use ASSERT macros, which only work in
// functions returning void, while a case has to return whatever holds its file in the wanted
// state, here null.
std::shared_ptr<void> Made(void (*make)(const fs::path&), const fs::path& file) {
  make(file);
  return nullptr;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"good store", [](const fs::path& f) { return Made(&GoodStore, f); }, true, 2,
       "2 entries, 0 with problems"},
      {"empty file",
       [](const fs::path& f) { return Made([](const fs::path& g) { WriteFileBytes(g, ""); }, f); },
       true, 0, "0 entries, 0 with problems"},
      {"extra table",
       [](const fs::path& f) {
         GoodStore(f);
         Exec(f, "CREATE TABLE notes(text)");
         return nullptr;
       },
       false, 0, "table 'notes' besides the prefs table"},
      {"extra index",
       [](const fs::path& f) {
         GoodStore(f);
         Exec(f, "CREATE INDEX byType ON prefs(type)");
         return nullptr;
       },
       false, 0, "index 'byType' besides the prefs table"},
      {"prefs without its constraints",
       [](const fs::path& f) {
         Exec(f,
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value); "
              "INSERT INTO prefs VALUES('Coins', 'int', 80)");
         return nullptr;
       },
       false, 0, "its prefs table has another schema"},
      {"damaged bytes",
       [](const fs::path& f) {
         save_tests::WriteRawSave(f, {{"Coins", "int", "80"}});
         std::string bytes = ReadFileBytes(f);
         // Overwrites bytes 100 to 3099 and keeps the length. The first 100 bytes are SQLite's
         // file header, so the file still looks like a database and the damage shows only when its
         // contents are read.
         bytes.replace(100, 3000, std::string(3000, '\x5a'));
         WriteFileBytes(f, bytes);
         return nullptr;
       },
       false, 0, "is not a preference store"},
      {"a row that does not fit its type",
       [](const fs::path& f) {
         save_tests::WriteRawSave(f, {{"Coins", "int", "'eighty'"}});
         return nullptr;
       },
       false, 0, "Coins: type 'int' with a text value"},
      {"a write-ahead log beside it",
       [](const fs::path& f) { return Made(&StoreWithWriteAheadLog, f); }, true, 2,
       "2 entries, 0 with problems"},
      {"an interrupted save beside it",
       [](const fs::path& f) { return Made(&StoreWithInterruptedSave, f); }, true, 1,
       "a save was interrupted"},
      {"locked by another program",
       [](const fs::path& f) -> std::shared_ptr<void> {
         GoodStore(f);
         // The open transaction keeps the lock for as long as the returned pointer lives. The type
         // is erased to void, but the shared pointer still closes the connection when it is
         // released.
         auto locker = std::make_shared<Db>(Open(f));
         Exec(locker->get(), "BEGIN EXCLUSIVE");
         return locker;
       },
       false, 0, "another program holds it locked"},
      {"a folder named prefs.sqlite",
       [](const fs::path& f) {
         fs::create_directory(f);
         return nullptr;
       },
       false, 0, "it is a folder, not a save file"},
  };
  return cases;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  // Keyed by relative path, so the order in which the folder is walked does not matter. Journals
  // and logs count as files of their own, and folders get a fixed text so that a new empty one is
  // noticed too.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[entry.path().lexically_relative(folder).string()] =
        entry.is_regular_file() ? ReadFileBytes(entry.path()) : "(folder)";
  }
  return files;
}

class CheckAgreesWithGame : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { engine::Debug::SetConsoleEnabled(false); }
  void TearDown() override { engine::Debug::SetConsoleEnabled(true); }
};

TEST_P(CheckAgreesWithGame, OnEveryKindOfFile) {
  const Case& c = GetParam();
  testing_support::TempFolder folder("agree");
  const fs::path file = folder / engine::kPrefsFileName;
  // Declared after the folder and so destroyed before it: a lock is released before the folder is
  // cleaned up.
  std::shared_ptr<void> hold = c.make(file);
  const auto before = Files(folder.path());

  CLI::App app("busdrive");
  // Starts at a value other than 0, so a command that never ran cannot pass for success.
  int exitCode = -1;
  std::ostringstream out;
  std::ostringstream err;
  RegisterSaveCommands(app, exitCode, out, err);
  const std::string dir = folder.path().string();
  const char* argv[] = {"busdrive", "save", "check", "--save-dir", dir.c_str()};
  app.parse(5, argv);
  const std::string said = out.str() + err.str();
  EXPECT_EQ(Files(folder.path()), before) << "the check created, changed or moved nothing";

  // The game opens the file only after the check has run and the folder has been compared, because
  // opening may itself recover a journal or move the file aside.
  const engine::PreferenceStore game(file);
  const bool accepted = !game.movedAside() && !game.openError();
  EXPECT_EQ(accepted, c.accepted);
  // Compares the check with what the game really did, and not just with the table, so a
  // disagreement between the two shows up directly.
  EXPECT_EQ(exitCode == 0, accepted) << said;
  EXPECT_NE(said.find(c.words), std::string::npos) << said;
  if (accepted) {
    EXPECT_EQ(game.Entries().size(), c.entries);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CheckAgreesWithGame, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           std::string name;
                           for (char ch : std::string(info.param.name)) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "good store" becomes "goodstore". Names must remain
                             // distinct after that. The cast is needed because isalnum is
                             // undefined for negative char values.
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name;
                         });

}  // namespace
