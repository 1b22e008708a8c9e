/*
 * Drives PreferenceStore through its public calls and then judges the result from outside, by
 * reopening the file with a second store or by reading it with plain SQLite. The fixture gives
 * each test its own folder and log capture, so a test can compare file bytes, folder contents and
 * logged errors without traces of another. Helpers near the top read the file; later ones build
 * damaged files, or bring a fault that lasts as long as a returned handle is held. The order is
 * mostly the same: save something, break something, check what was kept and reported, lift the
 * fault, save again. The last tests cover the static PlayerPrefs facade, whose bound store is
 * shared by the whole process, and the choice of save folder from option and environment.
 */
#include "platform/prefs/preference_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/core/debug_log.hpp"
#include "platform/prefs/player_prefs_binding.hpp"
#include "tests/support/disk_full.hpp"
#include "tests/support/temp_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::DiskFull;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// The damaged files below start from this schema, so its wording has to be one the store accepts.
// If the two drift apart, cases meant to fail on a bad row or an extra object fail with "another
// schema" instead.
constexpr const char* kSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
    "('int','float','string')), value NOT NULL)";

// ---- Looking at the file from outside, with plain SQLite ---------------------

struct DbCloser {
  // sqlite3_close does nothing on a null handle, so a Db that never got a connection can be
  // destroyed too.
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// Creates the file when it does not exist, which the makers of foreign and damaged files rely on.
Db OpenDb(const fs::path& file) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open(file.c_str(), &raw);
  // Owned before the result is checked, because sqlite3_open can hand back a handle even when it
  // fails, and that handle still has to be closed.
  Db db(raw);
  EXPECT_EQ(rc, SQLITE_OK) << file;
  return db;
}

// Runs one or more statements separated by semicolons. A failure is recorded with SQLite's message
// but does not stop the caller.
void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << sql << ": " << (error != nullptr ? error : "");
  // The message is allocated by SQLite and must go back to its own allocator; on success the
  // pointer is still null, which sqlite3_free ignores.
  sqlite3_free(error);
}

// The temporary connection lives until the end of the statement, so it is closed, and holds no
// lock on the file, by the time this returns.
void Exec(const fs::path& file, const std::string& sql) { Exec(OpenDb(file).get(), sql); }

struct Row {
  std::string key, type, storage;
  // Lets a whole vector of rows be compared with EXPECT_EQ.
  bool operator==(const Row&) const = default;
};

/// key, type and storage class of every row in the file.
std::vector<Row> FileRows(const fs::path& file) {
  Db db = OpenDb(file);
  sqlite3_stmt* statement = nullptr;
  std::vector<Row> rows;
  if (sqlite3_prepare_v2(db.get(), "SELECT key, type, typeof(value) FROM prefs ORDER BY key", -1,
                         &statement, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db.get());
    return rows;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    // Takes the length from SQLite rather than from the terminator, so text with a NUL inside is
    // not cut short.
    auto text = [&](int column) {
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    };
    rows.push_back({text(0), text(1), text(2)});
  }
  // Has to come before `db` is destroyed: sqlite3_close refuses to close a connection that still
  // has an unfinalized statement, and the connection would leak.
  sqlite3_finalize(statement);
  return rows;
}

std::set<std::string> FileKeys(const fs::path& file) {
  std::set<std::string> keys;
  for (const Row& row : FileRows(file)) keys.insert(row.key);
  return keys;
}

// Names directly inside the folder, without descending. Comparing the whole set also shows up
// leftovers such as a journal.
std::set<std::string> FolderListing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Gives a path the form it has in log lines and messages, so that a search for it also checks the
// quotes.
std::string Quoted(const fs::path& path) {
  // Appended, not "\"" + ...: g++ 12 at -O2 warns falsely (-Wrestrict) on that form.
  std::string quoted = "\"";
  quoted += path.string();
  quoted += '"';
  return quoted;
}

// GoogleTest builds a new fixture object for each test, so the folder starts out empty and the log
// capture is fresh. Tests that loop over cases share one fixture and must clear the log
// themselves.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  [[nodiscard]] fs::path File() const { return folder_ / kPrefsFileName; }

  const QuietConsole quiet_;
  TempFolder folder_{"prefs"};
  LogCapture log_;
};

// ---- Round trips -------------------------------------------------------------

TEST_F(PreferenceStoreTest, EveryTypeSurvivesAReopen) {
  // Holds the edges of each type: both int limits, the smallest denormal and the largest float,
  // infinity, an empty string, one with a NUL inside, and "42", which must stay a string. NaN has
  // its own test because it never compares equal to itself.
  const std::vector<std::pair<std::string, PrefValue>> entries = {
      {"int.zero", 0},
      {"int.negative", -17},
      {"int.max", INT_MAX},
      {"int.min", INT_MIN},
      {"float.tenth", 0.1f},
      {"float.third", 1.0f / 3.0f},
      {"float.negativeZero", -0.0f},
      {"float.max", FLT_MAX},
      {"float.tiny", std::numeric_limits<float>::denorm_min()},
      {"float.infinity", std::numeric_limits<float>::infinity()},
      {"float.whole", 2.0f},
      {"string.empty", std::string()},
      {"string.text", std::string("Level 3 / stop 12")},
      {"string.utf8", std::string("Öğrenci şoförü ışık — 🚌")},
      {"string.nul", std::string("a\0b", 3)},
      {"string.long", std::string(100000, 'x')},
      {"string.number", std::string("42")},
  };
  {
    PreferenceStore store(File());
    for (const auto& [key, value] : entries) {
      // A variant holds one alternative at a time, so just one of these three pointers is non-null
      // and one setter runs per entry.
      if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
      if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
      if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
    }
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  PreferenceStore reopened(File());
  EXPECT_EQ(reopened.Entries().size(), entries.size());
  for (const auto& [key, value] : entries) {
    ASSERT_EQ(reopened.Get(key), value) << key;
  }
  // -0.0f == 0.0f is true, so the comparison in the loop would not notice a lost sign. The default
  // of 1.0f has a clear sign bit, so a missing key fails here as well.
  EXPECT_TRUE(std::signbit(reopened.GetFloat("float.negativeZero", 1.0f)));
  EXPECT_TRUE(log_.entries().empty());

  // The file holds each type as the header says.
  for (const Row& row : FileRows(File())) {
    // Catches a value bound as the wrong kind: 2.0f must be stored as real and not as integer, and
    // the string "42" as text.
    const std::string expected = row.type == "int"     ? "integer"
                                 : row.type == "float" ? "real"
                                                       : "text";
    EXPECT_EQ(row.storage, expected) << row.key;
  }
}

TEST_F(PreferenceStoreTest, NaNSurvivesAReopen) {
  {
    PreferenceStore store(File());
    // SQLite turns a bound NaN into NULL, which a NOT NULL column refuses, so binding the float
    // directly could not pass this test.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reopened(File());
  EXPECT_TRUE(std::isnan(reopened.GetFloat("nan", 1.0f)));
  EXPECT_FALSE(reopened.movedAside());
}

TEST_F(PreferenceStoreTest, ReadOfAnotherTypeYieldsTheDefault) {
  // Run on the store in memory and again on a reopened one, so both follow the same rule: no
  // conversion between types. The string "12" read as an int gives the default 7, and the int 5
  // read as a float gives 2.5f.
  const auto check = [](const PreferenceStore& s) {
    EXPECT_EQ(s.GetInt("f", 7), 7);
    EXPECT_EQ(s.GetInt("s", 7), 7);
    EXPECT_EQ(s.GetInt("number", 7), 7);
    EXPECT_EQ(s.GetFloat("i", 2.5f), 2.5f);
    EXPECT_EQ(s.GetFloat("s", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("i", "default"), "default");
    EXPECT_EQ(s.GetString("f", "default"), "default");
    EXPECT_EQ(s.GetInt("missing", 3), 3);
    EXPECT_EQ(s.GetInt("i", 7), 5);
    EXPECT_EQ(s.GetFloat("f"), 1.5f);
    EXPECT_EQ(s.GetString("s"), "text");
    // HasKey looks at the key alone, whatever type is stored under it.
    EXPECT_TRUE(s.HasKey("f"));
  };
  PreferenceStore store(File());
  store.SetInt("i", 5);
  store.SetFloat("f", 1.5f);
  store.SetString("s", "text");
  store.SetString("number", "12");
  {
    // The trace ends with this block, so a failure after the reopen is not also labelled "in
    // memory".
    SCOPED_TRACE("in memory");
    check(store);
  }
  ASSERT_TRUE(store.Save());
  SCOPED_TRACE("after a reopen");
  check(PreferenceStore(File()));
}

TEST_F(PreferenceStoreTest, ASetReplacesTheTypeToo) {
  {
    PreferenceStore store(File());
    store.SetInt("coins", 10);
    ASSERT_TRUE(store.Save());
    // The row for "coins" already exists as an int, so the second save has to replace type and
    // value together. The file check at the end wants exactly one row, now of type string.
    store.SetString("coins", "ten");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reopened(File());
  EXPECT_EQ(reopened.GetInt("coins", -1), -1);
  EXPECT_EQ(reopened.GetString("coins"), "ten");
  EXPECT_EQ(FileRows(File()), (std::vector<Row>{{"coins", "string", "text"}}));
}

TEST_F(PreferenceStoreTest, KeysAndValuesWithQuotesAndSqlAreStoredLiterally) {
  // Besides quotes and SQL, the list has LIKE and GLOB wildcards, a text shaped like a parameter
  // name, a lone backslash and the empty key, which is a valid key like the others.
  const std::vector<std::string> keys = {
      "it's",
      "\"quoted\"",
      "'; DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "%_*?",
      "key with spaces",
      "",
      "?1",
      "\\",
  };
  {
    PreferenceStore store(File());
    // The value carries quotes as well, so both columns are tried.
    for (const std::string& key : keys) store.SetString(key, key + "' OR '1'='1");
    ASSERT_TRUE(store.Save());
    store.DeleteKey("it's");  // deleting binds the key too
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reopened(File());
  EXPECT_FALSE(reopened.HasKey("it's"));
  // Starts at 1 because keys[0], "it's", was deleted above. The final set skips it in the same
  // way, which also proves that the delete took no other row with it.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    EXPECT_EQ(reopened.GetString(keys[i], "missing"), keys[i] + "' OR '1'='1") << keys[i];
  }
  EXPECT_EQ(FileKeys(File()), std::set<std::string>(keys.begin() + 1, keys.end()));
}

// ---- What Save writes ----------------------------------------------------------

TEST_F(PreferenceStoreTest, DeleteKeyPersists) {
  {
    PreferenceStore store(File());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("a");
    store.DeleteKey("b");
    store.SetInt("b", 20);  // deleted, then set again before the save
    store.SetInt("d", 4);
    store.DeleteKey("d");  // set, then deleted before the save
    // Deleting an unknown key must not make the save fail.
    store.DeleteKey("never-there");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reopened(File());
  // "b" is back with 20 and not 2, "c" was untouched by the second save, and "d" never reached the
  // file.
  EXPECT_EQ(reopened.Entries(), (std::map<std::string, PrefValue>{{"b", 20}, {"c", 3}}));
}

TEST_F(PreferenceStoreTest, DeleteAllPersists) {
  {
    PreferenceStore store(File());
    store.SetInt("a", 1);
    store.SetString("b", "x");
    ASSERT_TRUE(store.Save());
    store.DeleteAll();
    EXPECT_TRUE(store.Entries().empty());
    ASSERT_TRUE(store.Save());
  }
  {
    PreferenceStore reopened(File());
    EXPECT_TRUE(reopened.Entries().empty());
    reopened.SetInt("a", 5);
    ASSERT_TRUE(reopened.Save());
    // The clear has to reach the file before the new row does; the other way round, "c" would be
    // erased along with "a".
    reopened.DeleteAll();
    reopened.SetInt("c", 3);  // a set after DeleteAll survives it
    ASSERT_TRUE(reopened.Save());
  }
  PreferenceStore again(File());
  EXPECT_EQ(again.Entries(), (std::map<std::string, PrefValue>{{"c", 3}}));
}

TEST_F(PreferenceStoreTest, OnlySavedChangesReachTheFile) {
  {
    PreferenceStore store(File());
    store.SetInt("saved", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("unsaved", 2);
    // One new key and one overwrite stay pending. After the reopen "saved" must still be 1, so
    // destroying the store may not write either of them.
    store.SetInt("saved", 3);
    EXPECT_TRUE(store.HasUnsavedChanges());
  }  // destroyed without a save
  PreferenceStore reopened(File());
  EXPECT_EQ(reopened.Entries(), (std::map<std::string, PrefValue>{{"saved", 1}}));
}

TEST_F(PreferenceStoreTest, AFailedSaveLeavesTheFileAsItWasAndIsRetriedWhole) {
  PreferenceStore store(File());
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());

  store.SetInt("b", 2);
  store.SetInt("c", 3);
  store.SetInt("poison", 4);
  store.DeleteKey("a");
  // Another program makes the write of "poison" fail: "a" is deleted and "b" and
  // "c" written before it in the same transaction.
  Exec(File(),
       "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'poison' "
       "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.HasUnsavedChanges());
  // A failed save logs a single error, which carries SQLite's own words and the quoted path.
  ASSERT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log_.Contains("refused by test"));
  EXPECT_TRUE(log_.Contains(Quoted(File())));
  EXPECT_EQ(FileKeys(File()), std::set<std::string>{"a"});  // nothing of it landed
  EXPECT_EQ(store.GetInt("poison"), 4);                     // memory keeps the changes

  // RAISE(ABORT) undoes only the failing statement and leaves its transaction open. Dropping the
  // trigger from a second connection therefore also needs the store to have ended that
  // transaction, or the file would still be locked.
  Exec(File(), "DROP TRIGGER refuse");
  store.SetInt("d", 5);  // a change made after the failure goes with the retry
  EXPECT_TRUE(store.Save());
  // "a" is gone, so the pending delete was retried together with the pending writes.
  EXPECT_EQ(FileKeys(File()), (std::set<std::string>{"b", "c", "d", "poison"}));
  PreferenceStore reopened(File());
  EXPECT_EQ(reopened.Entries(),
            (std::map<std::string, PrefValue>{{"b", 2}, {"c", 3}, {"d", 5}, {"poison", 4}}));
}

TEST_F(PreferenceStoreTest, AFirstSaveThatCannotCreateTheFolderIsRetried) {
  const fs::path blocker = folder_ / "blocker";
  WriteFileBytes(blocker, "a file where the save folder should be");
  // Two folder levels are needed, and the first cannot be made because a regular file has its
  // name.
  const fs::path file = blocker / "saves" / kPrefsFileName;
  PreferenceStore store(file);
  store.SetString("name", "Ayse");
  const SaveResult failed = store.Save();
  EXPECT_FALSE(failed);
  EXPECT_FALSE(store.lastSave());
  EXPECT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log_.Contains(Quoted(file)));
  // The message names the path that is in the way, not just the save file that could not be
  // written.
  EXPECT_NE(failed.message().find(Quoted(blocker) + " is a file"), std::string::npos)
      << failed.message();

  fs::remove(blocker);
  // The retry has to create the folders and write both "name" from before the failure and this
  // later change.
  store.SetInt("level", 2);
  EXPECT_TRUE(store.Save());
  PreferenceStore reopened(file);
  EXPECT_EQ(reopened.Entries(),
            (std::map<std::string, PrefValue>{{"level", 2}, {"name", std::string("Ayse")}}));
}

TEST_F(PreferenceStoreTest, AStoreInAFolderThatDoesNotExistYetCreatesItOnSave) {
  const fs::path file = folder_ / "a" / "b" / "c" / kPrefsFileName;
  PreferenceStore store(file);
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_FALSE(fs::exists(folder_ / "a"));  // opening writes nothing
  store.SetInt("x", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(PreferenceStore(file).GetInt("x"), 1);
  // The file is alone in its folder, so the save left no journal behind.
  EXPECT_EQ(FolderListing(file.parent_path()), std::set<std::string>{kPrefsFileName});
}

/// Runs in `folder` as the working folder for the object's life.
class InFolder {
 public:
  // `old_` is initialized before the body switches folders, so it holds the folder to go back to.
  // The working folder belongs to the whole process, so code running meanwhile resolves relative
  // paths here too.
  explicit InFolder(const fs::path& folder) : old_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(old_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path old_;
};

// A relative save folder whose name begins "file:" is a folder like any other,
// not an address for SQLite to decode: the save lands in the file that is read.
TEST_F(PreferenceStoreTest, ARelativeFolderNamedLikeAnAddressHoldsItsOwnSave) {
  // Read as a URI, "#" would begin a fragment and cut the rest of the path off, and "%20" would
  // become a space. In both cases the save would land beside the named folder.
  for (const char* name : {"file:saves", "file:saves#", "file:my%20saves"}) {
    SCOPED_TRACE(name);
    const TempFolder working("prefs-cwd");
    // Declared after `working`, so it is destroyed first and the process has left the folder
    // before that object goes.
    const InFolder inside(working.path());
    const fs::path file = fs::path(name) / kPrefsFileName;
    {
      PreferenceStore store(file);
      store.SetInt("level", 3);
      EXPECT_TRUE(store.Save()) << store.lastSave().message();
    }
    EXPECT_TRUE(fs::is_regular_file(working.path() / name / kPrefsFileName));
    EXPECT_EQ(PreferenceStore(file).GetInt("level"), 3);
    EXPECT_EQ(FolderListing(working.path()), std::set<std::string>{name}) << "nothing beside it";
  }
}

TEST_F(PreferenceStoreTest, AFileDeletedWhileOpenIsWrittenAnewWhole) {
  PreferenceStore store(File());
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  ASSERT_TRUE(store.Save());
  fs::remove(File());
  // Only "c" has changed since the last save. Writing just the changes would leave a file with "c"
  // alone, so the store has to notice that its file is gone and write all it has in memory.
  store.SetInt("c", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileKeys(File()), (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(PreferenceStoreTest, AnInMemoryStoreSavesNothing) {
  // Without a file, Save succeeds and has nothing to write, so callers need no special case for
  // such a store.
  PreferenceStore store;
  store.SetInt("a", 1);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.file().empty());
  EXPECT_EQ(store.GetInt("a"), 1);
  EXPECT_TRUE(FolderListing(folder_.path()).empty());
}

// ---- Opening a file that is not a store -------------------------------------------

/// Writes a file into `file` that is not a usable store.
using FileMaker = void (*)(const fs::path& file);

// The standard fixes the sequence of mt19937 for a given seed, so the same seed gives the same
// bytes on each run and a failure can be repeated.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

void MakeStoreWith(const fs::path& file, const std::string& extraSql) {
  Db db = OpenDb(file);
  Exec(db.get(), kSchema);
  Exec(db.get(), "INSERT INTO prefs VALUES('good', 'int', 1)");
  Exec(db.get(), "PRAGMA ignore_check_constraints = ON");
  Exec(db.get(), extraSql);
}

// 200 rows of 600 characters: a file of many pages.
constexpr const char* kManyRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
    "INSERT INTO prefs SELECT 'k' || i, 'string', hex(randomblob(300)) FROM n";

// `reason` keeps a case from passing for the wrong cause: a file refused at some other check would
// log different words.
struct DamagedCase {
  const char* name;
  FileMaker make;
  const char* reason;  // a fragment of the log line
};

// Goes from files that are not SQLite, through broken pages and wrong schemas, to the right schema
// with one bad row. Those last ones also contain a good row, yet the store must start empty: a
// file is refused as a whole, not row by row. The NULL key is possible because SQLite allows NULL
// in a TEXT primary key.
const DamagedCase kDamagedCases[] = {
    {"random bytes", [](const fs::path& f) { WriteFileBytes(f, RandomBytes(8192, 1)); },
     "not a database"},
    {"text file", [](const fs::path& f) { WriteFileBytes(f, "coins=100\nlevel=3\n"); },
     "not a database"},
    {"truncated store",
     [](const fs::path& f) {
       MakeStoreWith(f, kManyRows);
       std::string bytes = ReadFileBytes(f);
       // The first half still begins with SQLite's header, so the file passes for a database until
       // the missing pages are noticed.
       WriteFileBytes(f, bytes.substr(0, bytes.size() / 2));
     },
     "is not a preference store"},
    {"overwritten pages",
     [](const fs::path& f) {
       MakeStoreWith(f, kManyRows);
       std::string bytes = ReadFileBytes(f);
       // With pages of 4096 bytes this spares the first one, which has the header and the schema,
       // and ruins those after it. The 200 rows take up at least 120,000 bytes, so the range up to
       // 24,096 lies inside the file.
       bytes.replace(4096, 20000, RandomBytes(20000, 2));
       WriteFileBytes(f, bytes);
     },
     "is not a preference store"},
    {"foreign sqlite file",
     [](const fs::path& f) {
       Exec(f, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
     },
     "no prefs table"},
    {"prefs table of another schema",
     [](const fs::path& f) { Exec(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value)"); },
     "another schema"},
    {"extra table", [](const fs::path& f) { MakeStoreWith(f, "CREATE TABLE extra(x)"); }, "extra"},
    {"extra index",
     [](const fs::path& f) { MakeStoreWith(f, "CREATE INDEX byType ON prefs(type)"); },
     "index 'byType' besides the prefs table"},
    {"trigger",
     [](const fs::path& f) {
       // Left in place, this trigger would empty the table after each insert, so a store that
       // accepted the file would lose what it saves.
       MakeStoreWith(f, "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END");
     },
     "trigger 'wipe'"},
    {"prefs table without its constraints",
     [](const fs::path& f) {
       // Same column names and a valid row; only the constraints differ, so the schema has to be
       // judged by more than its columns.
       Exec(f, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value)");
       Exec(f, "INSERT INTO prefs VALUES('good', 'int', 1)");
     },
     "another schema"},
    {"constraint of other letter case",
     [](const fs::path& f) {
       // Differs from the accepted schema only in letter case inside the quoted values, where case
       // matters to SQLite, so a comparison that ignores case would wrongly let it through.
       Exec(f,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK(type IN "
            "('INT','FLOAT','STRING')), value NOT NULL)");
     },
     "another schema"},
    {"bad type text",
     [](const fs::path& f) { MakeStoreWith(f, "INSERT INTO prefs VALUES('b', 'bool', 1)"); },
     "unknown type 'bool'"},
    {"int holding text",
     [](const fs::path& f) { MakeStoreWith(f, "INSERT INTO prefs VALUES('b', 'int', 'five')"); },
     "type 'int' with a text value"},
    {"float holding a blob",
     [](const fs::path& f) { MakeStoreWith(f, "INSERT INTO prefs VALUES('b', 'float', x'0102')"); },
     "type 'float' with a blob value"},
    {"string holding an integer",
     [](const fs::path& f) { MakeStoreWith(f, "INSERT INTO prefs VALUES('b', 'string', 5)"); },
     "type 'string' with an integer value"},
    {"int out of range",
     [](const fs::path& f) {
       // 4294967296 is 2^32. It is stored as an integer, so the check of the storage class passes,
       // and cut to 32 bits it would silently become 0.
       MakeStoreWith(f, "INSERT INTO prefs VALUES('b', 'int', 4294967296)");
     },
     "out of range"},
    {"null key",
     [](const fs::path& f) { MakeStoreWith(f, "INSERT INTO prefs VALUES(NULL, 'int', 1)"); },
     "key that is not text"},
};

TEST_F(PreferenceStoreTest, AFileThatIsNotAStoreIsMovedAsideAndTheStoreStartsEmpty) {
  for (const DamagedCase& c : kDamagedCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("damaged");
    const fs::path file = folder / kPrefsFileName;
    c.make(file);
    // Read before the store opens the path, since afterwards the file has another name and this is
    // what it is compared with.
    const std::string original = ReadFileBytes(file);
    // The log belongs to the fixture and not to the case, so without this the count of one error
    // below would fail from the second case on.
    log_.Clear();

    PreferenceStore store(file);
    EXPECT_TRUE(store.Entries().empty());
    ASSERT_TRUE(store.movedAside().has_value());
    const fs::path moved = *store.movedAside();
    EXPECT_EQ(moved.parent_path(), folder.path());
    EXPECT_TRUE(moved.filename().string().starts_with("prefs.sqlite.damaged-")) << moved;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadFileBytes(moved), original);  // the very same bytes

    const std::vector<std::string> errors = log_.Texts(LogLevel::Error);
    // One line has to tell the whole story: the path that was opened, where the file went, and
    // why.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(Quoted(file)), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(Quoted(moved)), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];

    // The next save makes a fresh store and leaves the moved file alone.
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file).Entries(), (std::map<std::string, PrefValue>{{"fresh", 1}}));
    EXPECT_EQ(ReadFileBytes(moved), original);
  }
}

TEST_F(PreferenceStoreTest, MovingAsideNeverReplacesAnEarlierMovedFile) {
  std::vector<fs::path> moved;
  std::vector<std::string> contents;
  for (unsigned i = 0; i < 3; ++i) {
    // Sizes of 1000, 1001 and 1002 bytes with different seeds make the three files distinct, so a
    // replaced one would show up in the comparison at the end.
    contents.push_back(RandomBytes(1000 + i, 10 + i));
    WriteFileBytes(File(), contents.back());
    PreferenceStore store(File());
    // The move frees the name, which is what lets the next round write a new damaged file there.
    ASSERT_TRUE(store.movedAside());
    moved.push_back(*store.movedAside());
    if (i == 0) {
      // Take the name a second move in the same second would pick next.
      WriteFileBytes(moved[0].string() + "-2", "decoy");
    }
  }
  EXPECT_EQ(std::set<fs::path>(moved.begin(), moved.end()).size(), 3u);
  for (std::size_t i = 0; i < moved.size(); ++i) EXPECT_EQ(ReadFileBytes(moved[i]), contents[i]);
  EXPECT_EQ(ReadFileBytes(moved[0].string() + "-2"), "decoy");
}

TEST_F(PreferenceStoreTest, CheckingAGoodFileChangesNothing) {
  {
    PreferenceStore store(File());
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadFileBytes(File());
  // The time is compared as well as the bytes, because rewriting the same content would leave the
  // bytes equal.
  const auto modified = fs::last_write_time(File());
  {
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.movedAside());
  }
  EXPECT_EQ(ReadFileBytes(File()), before);
  EXPECT_EQ(fs::last_write_time(File()), modified);
  EXPECT_EQ(FolderListing(folder_.path()), std::set<std::string>{kPrefsFileName});
  EXPECT_TRUE(log_.entries().empty());
}

TEST_F(PreferenceStoreTest, AnEmptyFileIsAnEmptyStore) {
  // SQLite takes a file of zero bytes for an empty database, so it has no prefs table either.
  // Unlike the foreign database among the damaged cases, it must not be moved aside for that.
  WriteFileBytes(File(), "");  // as after a first save that never committed
  PreferenceStore store(File());
  EXPECT_FALSE(store.movedAside());
  EXPECT_TRUE(log_.entries().empty());
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(File()).GetInt("a"), 1);
}

TEST_F(PreferenceStoreTest, ASaveInterruptedByACrashIsRolledBack) {
  {
    PreferenceStore store(File());
    store.SetInt("committed", 1);
    ASSERT_TRUE(store.Save());
  }
  // A child process dies in the middle of a large write, leaving a hot journal.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(File().c_str(), &db);
    // The tiny page cache cannot hold about 2 MB of new rows, so SQLite has to write changed pages
    // into the file before any commit. That is what makes the journal necessary for recovery.
    sqlite3_exec(db,
                 "PRAGMA cache_size = 2; BEGIN; "
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                 "INSERT INTO prefs SELECT 'k' || i, 'string', hex(randomblob(500)) FROM n;",
                 nullptr, nullptr, nullptr);
    // _exit runs no destructors or exit handlers, so neither SQLite nor the copied fixture gets a
    // chance to clean up in the child.
    _exit(0);  // no commit, no close
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Confirms that the crash was really staged; without a journal the rest would pass without
  // testing any recovery.
  ASSERT_TRUE(fs::exists(File().string() + "-journal"));

  PreferenceStore store(File());
  EXPECT_FALSE(store.movedAside());
  EXPECT_EQ(store.Entries(), (std::map<std::string, PrefValue>{{"committed", 1}}));
  // The recovery is reported, but not as an error, since nothing that had been committed was lost.
  EXPECT_TRUE(log_.Contains("rolled back an interrupted save"));
  EXPECT_TRUE(log_.Texts(LogLevel::Error).empty());
  store.SetInt("after", 2);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(FileKeys(File()), (std::set<std::string>{"after", "committed"}));
}

/// Undoes what a fault did to the save when it goes out of scope.
using Fault = std::shared_ptr<void>;

/// Another program's connection holding the file with `begin` ("BEGIN EXCLUSIVE":
/// no reader either; "BEGIN IMMEDIATE": readers only) until the fault is lifted.
Fault HeldBy(const fs::path& file, const char* begin) {
  // A shared_ptr<void> made from this one still destroys a Db. Resetting the fault thus closes the
  // connection, and SQLite then rolls back the open transaction and releases its lock.
  auto locker = std::make_shared<Db>(OpenDb(file));
  Exec(locker->get(), begin);
  return locker;
}

/// Runs `undo` when it goes out of scope.
class Undo {
 public:
  // `undo` must hold something callable, because the destructor calls it unconditionally. Copying
  // is deleted so that it runs just once.
  explicit Undo(std::function<void()> undo) : undo_(std::move(undo)) {}
  ~Undo() { undo_(); }
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;

 private:
  std::function<void()> undo_;
};

/// prefs.sqlite replaced by a folder; lifting puts the file back.
Fault FolderInPlaceOf(const fs::path& file) {
  const fs::path kept = file.string() + ".kept";
  // The file has to leave first, since the folder needs its name.
  fs::rename(file, kept);
  fs::create_directory(file);
  return std::make_shared<Undo>([file, kept] {
    // fs::remove takes away a folder only when it is empty, so putting the file back relies on
    // nothing having been written inside.
    fs::remove(file);
    fs::rename(kept, file);
  });
}

struct UnreadableCase {
  const char* name;
  Fault (*make)(const fs::path& file);
  const char* words;     // the cause, as openError() says it
  const char* notWords;  // what it must not be called
};

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsLeftAloneAndNotSavedOver) {
  const UnreadableCase cases[] = {
      {"locked by another program",
       [](const fs::path& file) { return HeldBy(file, "BEGIN EXCLUSIVE"); },
       "another program holds it locked", "not a preference store"},
      {"a folder in its place", &FolderInPlaceOf, "it is a folder, not a save file",
       "disk I/O error"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the file of the case before, so each case starts with a store of its own.
    fs::remove_all(File());
    {
      PreferenceStore store(File());
      store.SetInt("a", 1);
      ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadFileBytes(File());
    log_.Clear();
    Fault fault = c.make(File());

    PreferenceStore store(File());
    // A file that cannot be read may still be a good one, so unlike a damaged file it keeps its
    // name and place.
    EXPECT_FALSE(store.movedAside());
    EXPECT_TRUE(store.Entries().empty());
    ASSERT_TRUE(store.openError());
    EXPECT_NE(store.openError()->find(Quoted(File())), std::string::npos) << *store.openError();
    EXPECT_NE(store.openError()->find(c.words), std::string::npos) << *store.openError();
    EXPECT_EQ(store.openError()->find(c.notWords), std::string::npos) << *store.openError();
    ASSERT_EQ(log_.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log_.Contains(Quoted(File())));

    fault.reset();
    store.SetInt("b", 2);
    // The fault is already lifted, yet the save must be refused: this store never saw the entry
    // "a", and writing its own view could wipe out what the file holds.
    const SaveResult refused = store.Save();
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find(c.words), std::string::npos) << refused.message();
    EXPECT_EQ(ReadFileBytes(File()), before);
  }
}

/// The folder made read-only; nullptr when this user writes there anyway (root).
Fault ReadOnlyFolder(const fs::path& folder) {
  // Without write permission, files in the folder can still be listed and read, but none can be
  // created, and SQLite needs to create a journal there to save.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  auto restore =
      std::make_shared<Undo>([folder] { fs::permissions(folder, fs::perms::owner_all); });
  const fs::path probe = folder / "probe";
  // Root ignores the permission bits, so an actual write is the test. On the early return
  // `restore` goes out of scope and gives the permissions back.
  if (FILE* written = std::fopen(probe.c_str(), "w")) {
    std::fclose(written);
    fs::remove(probe);
    return nullptr;
  }
  return restore;
}

struct SaveFailureCase {
  const char* name;
  Fault (*make)(const fs::path& file);
  const char* words;  // the cause, as the message says it
  /// Whether the fault comes before the store opens (else between two saves).
  bool beforeOpen;
};

/// Saves one entry, brings `c`'s fault, then fails to save a change that needs
/// more room, lifts the fault and saves again. nullopt when the fault cannot be made.
void CheckSaveFailure(const SaveFailureCase& c, LogCapture& log) {
  // A failed ASSERT or a skip returns from this function only, so the caller goes on with its next
  // case.
  SCOPED_TRACE(c.name);
  TempFolder folder("save-failure");
  const fs::path file = folder / kPrefsFileName;
  // Held by pointer so that the store can be closed and opened again while the fault is in force.
  auto store = std::make_unique<PreferenceStore>(file);
  store->SetInt("kept", 1);
  ASSERT_TRUE(store->Save());
  const std::string before = ReadFileBytes(file);
  Fault fault;
  if (c.beforeOpen) {
    store.reset();
    fault = c.make(file);
    store = std::make_unique<PreferenceStore>(file);
    // The fault must still let the file be read, or the later save would be refused for the failed
    // open instead of the cause under test. The streamed part is evaluated only when the assertion
    // fails, so the empty optional is not dereferenced.
    ASSERT_FALSE(store->openError()) << *store->openError();
  } else {
    fault = c.make(file);
  }
  if (!fault) {
    GTEST_SKIP() << "this user (root) writes into a read-only folder; " << c.name
                 << " cannot be shown here";
  }
  log.Clear();

  const std::string big(64 * 1024, 'x');  // too big for the pages the file has
  // The save mixes an overwrite with a new row, so a partial write of either one would change the
  // file's bytes.
  store->SetInt("kept", 2);
  store->SetString("big", big);
  const SaveResult failed = store->Save();
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.message().find(Quoted(file)), std::string::npos) << failed.message();
  EXPECT_NE(failed.message().find(c.words), std::string::npos) << failed.message();
  // The returned result, lastSave() and the log all have to give the same message.
  EXPECT_EQ(store->lastSave().message(), failed.message());
  EXPECT_TRUE(store->HasUnsavedChanges());
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Contains(failed.message()));

  // Lifted before the file is read: while a folder stands in its place, the path does not lead to
  // the saved file.
  fault.reset();
  EXPECT_EQ(ReadFileBytes(file), before) << "what was saved before is as it was";
  // Nothing is set again before this call, so it succeeds only if the failed save kept its changes
  // pending.
  ASSERT_TRUE(store->Save()) << "the retry writes it all";
  EXPECT_TRUE(store->lastSave());
  EXPECT_EQ(PreferenceStore(file).Entries(),
            (std::map<std::string, PrefValue>{{"big", big}, {"kept", 2}}));
}

TEST_F(PreferenceStoreTest, ASaveThatCannotWriteSaysWhyAndLosesNothing) {
  // BEGIN IMMEDIATE blocks writers but not readers, so that fault can be in place before the open
  // as well as after it. The folder comes only between two saves, because a store opened on it
  // would already report an open error.
  const SaveFailureCase cases[] = {
      {"the disk is full", [](const fs::path&) -> Fault { return std::make_shared<DiskFull>(); },
       "the disk is full", true},
      {"locked by another program since the last save",
       [](const fs::path& file) { return HeldBy(file, "BEGIN IMMEDIATE"); },
       "another program holds it locked", false},
      {"locked by another program since the start",
       [](const fs::path& file) { return HeldBy(file, "BEGIN IMMEDIATE"); },
       "another program holds it locked", true},
      {"a folder in its place", &FolderInPlaceOf, "it is a folder, not a save file", false},
  };
  for (const SaveFailureCase& c : cases) CheckSaveFailure(c, log_);
}

TEST_F(PreferenceStoreTest, ASaveInAReadOnlyFolderSaysWhyAndLosesNothing) {
  // Captures nothing, so it converts to the plain function pointer in the case. The fault goes on
  // the folder, while the cases pass the path of the file.
  const auto readOnly = [](const fs::path& file) { return ReadOnlyFolder(file.parent_path()); };
  // Tries a store that was already open when the folder became read-only, and one opened
  // afterwards.
  for (bool beforeOpen : {false, true}) {
    CheckSaveFailure({"a read-only folder", readOnly, "permission denied", beforeOpen}, log_);
  }
}

// ---- The static facade and the save folder ---------------------------------------

TEST_F(PreferenceStoreTest, PlayerPrefsForwardsToTheBoundStore) {
  PlayerPrefs::SetInt("unbound.key", 1);  // the process-wide in-memory store
  EXPECT_EQ(PlayerPrefs::GetInt("unbound.key"), 1);
  EXPECT_TRUE(PlayerPrefs::Store().file().empty());

  PreferenceStore store(File());
  PlayerPrefs::Bind(&store);
  EXPECT_EQ(&PlayerPrefs::Store(), &store);
  // Binding switches stores without merging them, so a key set before the bind is out of sight
  // until the store is unbound.
  EXPECT_FALSE(PlayerPrefs::HasKey("unbound.key"));
  PlayerPrefs::SetInt("coins", 250);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("name", "Mert");
  PlayerPrefs::SetInt("gone", 1);
  PlayerPrefs::DeleteKey("gone");
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Mert");
  // "coins" holds an int, so the facade gives the default here, by the same rule as the store
  // itself.
  EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
  EXPECT_TRUE(PlayerPrefs::Save());
  // The facade refers to `store` itself, as the address check above shows, so it has to be unbound
  // before the local goes out of scope.
  PlayerPrefs::Bind(nullptr);

  EXPECT_EQ(PlayerPrefs::GetInt("unbound.key"), 1);
  EXPECT_EQ(PreferenceStore(File()).Entries(),
            (std::map<std::string, PrefValue>{
                {"coins", 250}, {"name", std::string("Mert")}, {"volume", 0.5f}}));
  // The in-memory store outlives this test, and a key left in it would be visible to later ones.
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("unbound.key"));
}

TEST_F(PreferenceStoreTest, BindingsNestAndBindBackTheStoreBoundBefore) {
  PreferenceStore outer;
  PreferenceStore inner;
  {
    const PlayerPrefsBinding bindOuter(outer);
    PlayerPrefs::SetInt("where", 1);
    {
      // Ends before the outer binding does; bindings must be undone in the reverse order of their
      // making for each to bring back the right store.
      const PlayerPrefsBinding bindInner(inner);
      EXPECT_EQ(&PlayerPrefs::Store(), &inner);
      PlayerPrefs::SetInt("where", 2);
    }
    EXPECT_EQ(&PlayerPrefs::Store(), &outer);
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
  }
  // Bind returns the store it replaces, so a null here shows that the outer binding had restored
  // the unbound state.
  EXPECT_EQ(PlayerPrefs::Bind(nullptr), nullptr);  // nothing was bound before
  EXPECT_EQ(inner.GetInt("where"), 2);
}

/// Sets or clears environment variables for one test and restores them after.
class ScopedEnvironment {
 public:
  // A null `value` unsets the variable while "" sets it to empty, which are separate cases in the
  // tests below. The old value has to be remembered before either change.
  void Set(const char* name, const char* value) {
    Remember(name);
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  // Only the first call for a name counts; a second one would record the test's own value as the
  // original. An empty optional means that the variable was not set at all.
  void Remember(const char* name) {
    for (const auto& entry : saved_) {
      if (entry.first == name) return;
    }
    // Copied into a string at once, because a later setenv or unsetenv may invalidate the pointer
    // from getenv.
    const char* value = std::getenv(name);
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Each source is tried with the weaker ones also set, so a wrong order of precedence shows. The
// option and BUSDRIVE_SAVE_DIR are used as they stand, while "/xdg" becomes "/xdg/busdrive" and
// "/home/u" becomes "/home/u/.local/share/busdrive".
TEST(SaveFolderTest, OptionThenEnvironmentThenXdgThenHome) {
  struct Case {
    const char* name;
    std::optional<std::string> option;
    const char* saveDir;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"option wins", "/opt/saves", "/env/saves", "/xdg", "/home/u", "/opt/saves"},
      {"then BUSDRIVE_SAVE_DIR", std::nullopt, "/env/saves", "/xdg", "/home/u", "/env/saves"},
      {"an empty option is no option", "", "/env/saves", "/xdg", "/home/u", "/env/saves"},
      {"then XDG_DATA_HOME", std::nullopt, nullptr, "/xdg", "/home/u", "/xdg/busdrive"},
      {"empty variables are unset", std::nullopt, "", "", "/home/u",
       "/home/u/.local/share/busdrive"},
      {"a relative XDG_DATA_HOME is ignored", std::nullopt, nullptr, "relative", "/home/u",
       "/home/u/.local/share/busdrive"},
      {"then HOME", std::nullopt, nullptr, nullptr, "/home/u", "/home/u/.local/share/busdrive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so the real environment is back before the next case remembers it.
    ScopedEnvironment environment;
    // All three variables are set or cleared in each case, so nothing from the environment of
    // whoever runs the tests can decide the result.
    environment.Set("BUSDRIVE_SAVE_DIR", c.saveDir);
    environment.Set("XDG_DATA_HOME", c.xdg);
    environment.Set("HOME", c.home);
    EXPECT_EQ(ResolveSaveFolder(c.option), fs::path(c.expected));
    // DefaultSaveFolder takes no option, so it is compared only where none is given. The row with
    // the empty string is left out too, since its optional does hold a value.
    if (!c.option) {
      EXPECT_EQ(DefaultSaveFolder(), fs::path(c.expected));
    }
  }
}

}  // namespace
}  // namespace engine
