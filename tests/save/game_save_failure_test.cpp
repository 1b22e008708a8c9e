// What the demo and play do when the save cannot be used: a save that fails is
// never success, a store that cannot be read is never started over, and a save
// folder has one game at a time.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <memory>
#include <sstream>
#include <string>

#include "app/demo_command.hpp"
#include "app/play_command.hpp"
#include "app/save_commands.hpp"
#include "platform/core/debug_log.hpp"
#include "platform/prefs/preference_store.hpp"
#include "platform/prefs/save_folder_lock.hpp"
#include "tests/save/raw_save.hpp"
#include "tests/support/disk_full.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;

// Matches the plain double quotes of the messages; streaming the path itself would also escape
// quotes and backslashes inside it.
std::string Quoted(const fs::path& path) {
  std::string quoted = "\"";
  quoted += path.string();
  quoted += '"';
  return quoted;
}

/// `fragments` appear in `text` in this order.
void ExpectInOrder(const std::string& text, std::initializer_list<std::string> fragments) {
  // Each hit moves this past its end, so fragments may not overlap and a repeated one must occur
  // again: for "ab ab" and twice "ab", the second search starts at 2 and finds 3. A miss leaves it
  // in place, so the later fragments are still looked for.
  std::size_t at = 0;
  for (const std::string& fragment : fragments) {
    const std::size_t found = text.find(fragment, at);
    EXPECT_NE(found, std::string::npos) << fragment << "\nin\n" << text;
    if (found != std::string::npos) at = found + fragment.size();
  }
}

class GameSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { options.saveDir = folder.path().string(); }

  // The output stream is shared by the runs of one test, so a second call adds to the text of the
  // first.
  busdrive::DemoRun Demo() { return busdrive::PlayDemo(options, out); }
  fs::path File() const { return folder / engine::kPrefsFileName; }

  testing_support::TempFolder folder{"game-save"};
  busdrive::DemoOptions options;
  std::ostringstream out;
};

TEST_F(GameSaveTest, ADemoWhoseSaveFailsSaysSoAfterItsTimelineAndExitsOne) {
  // SQLite takes an empty file for an empty database, so opening works and the failure comes with
  // the first write.
  testing_support::WriteFileBytes(File(), "");  // a store with no room to grow
  busdrive::DemoRun run;
  {
    // Scoped to the run, so that the checks below work with a normal disk; the result is declared
    // outside to outlive it.
    const testing_support::DiskFull full;
    run = Demo();
  }
  EXPECT_EQ(run.exitCode, 1);
  ExpectInOrder(out.str(), {
                               "level 1 finished: ",
                               "error: PreferenceStore: could not save to " + Quoted(File()),
                               "saved entries that changed:\n  (none)\n",
                               "every level played was finished\n",
                               "the game was not saved: could not save to " + Quoted(File()) +
                                   ": the disk is full; the file keeps what was saved before\n",
                           });
  // Position 0, not merely found: the reason has to begin with this text, without the prefix the
  // logged line carries.
  EXPECT_EQ(run.saveError.find("could not save to"), 0u) << run.saveError;
  EXPECT_EQ(ReadFileBytes(File()), "");
}

TEST_F(GameSaveTest, ADemoOnAStoreLockedByAnotherProgramDoesNotStart) {
  save_tests::WriteRawSave(File(), {{"Coins", "int", "80"}});
  const std::string before = ReadFileBytes(File());
  sqlite3* locker = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &locker), SQLITE_OK);
  // A second connection in this process conflicts as another program's would, so no second process
  // is needed.
  ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const busdrive::DemoRun run = Demo();
  // Closing rolls back the open transaction and frees the lock before the file is compared.
  sqlite3_close(locker);

  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(out.str().find("demo: not starting: " + Quoted(File()) +
                           " could not be read (another program holds it locked"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(out.str().find("level 1 loaded"), std::string::npos) << "nothing was played";
  EXPECT_EQ(out.str().find("saved entries"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(File()), before);
}

TEST_F(GameSaveTest, ASecondGameOnTheFolderIsRefusedWhileTheToolsStillRead) {
  save_tests::WriteRawSave(File(), {{"Coins", "int", "80"}});
  // The lock is held by the test process itself, which is why the refusal below names getpid().
  const engine::SaveFolderLock running(folder.path());
  ASSERT_TRUE(running.held()) << running.error();

  EXPECT_EQ(Demo().exitCode, 1);
  EXPECT_EQ(out.str(), "demo: not starting: the save folder " + Quoted(folder.path()) +
                           " is in use by another copy of the game (process " +
                           std::to_string(getpid()) +
                           "); close it first, or choose another folder with --save-dir\n");

  busdrive::PlayOptions play;
  play.saveDir = folder.path().string();
  std::ostringstream playOut;
  std::ostringstream playErr;
  EXPECT_EQ(busdrive::RunPlay(play, playOut, playErr), 1);
  EXPECT_NE(playErr.str().find("play: not starting: the save folder " + Quoted(folder.path()) +
                               " is in use by another copy of the game"),
            std::string::npos)
      << playErr.str();

  CLI::App app("busdrive");
  // Starts at -1 so that a 0 afterwards proves the command ran and set it.
  int exitCode = -1;
  std::ostringstream checkOut;
  std::ostringstream checkErr;
  RegisterSaveCommands(app, exitCode, checkOut, checkErr);
  const std::string dir = folder.path().string();
  const char* argv[] = {"busdrive", "save", "dump", "--save-dir", dir.c_str()};
  app.parse(5, argv);
  EXPECT_EQ(exitCode, 0) << checkErr.str();
  EXPECT_EQ(checkOut.str(), "Coins = 80 (int)\n");
}

TEST_F(GameSaveTest, TheStoresMessagesAtOpenReachTheDemosTimeline) {
  // Text that is no database. It is moved aside instead of overwritten, and the demo goes on to
  // play, hence exit code 0.
  testing_support::WriteFileBytes(File(), "coins=100\n");
  EXPECT_EQ(Demo().exitCode, 0) << out.str();
  ExpectInOrder(out.str(), {"s  error: PreferenceStore: " + Quoted(File()) +
                                " is not a preference store (it is not a database); moved it to ",
                            "level 1 loaded"});
}

}  // namespace
