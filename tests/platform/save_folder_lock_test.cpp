/*
 * Checks that a save folder can be held by one lock at a time, and that a refused lock says why. A
 * lock tries to take the folder in its constructor and lets go when destroyed, so the tests steer
 * it through object lifetime: a reset, a scope, or a forked child that is killed. The outcome is
 * read from held() and the wording of error().
 */
#include "platform/prefs/save_folder_lock.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/support/temp_folder.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

std::string Quoted(const fs::path& path) {
  std::string quoted = "\"";
  quoted += path.string();
  quoted += '"';
  return quoted;
}

TEST(SaveFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempFolder folder("lock");
  const fs::path saves = folder / "a" / "saves";
  // Held by pointer so that it can be released in mid-test while the refused second lock is still
  // in scope.
  auto first = std::make_unique<SaveFolderLock>(saves);
  ASSERT_TRUE(first->held()) << first->error();
  EXPECT_TRUE(fs::is_regular_file(saves / kSaveFolderLockName)) << "the folder was made";

  // Each lock opens the file anew, so a second lock in this process is refused
  // as one in another process is.
  const SaveFolderLock second(saves);
  EXPECT_FALSE(second.held());
  EXPECT_NE(second.error().find(Quoted(saves)), std::string::npos) << second.error();
  EXPECT_NE(second.error().find("in use by another copy of the game (process " +
                                std::to_string(getpid()) + ")"),
            std::string::npos)
      << second.error();

  // The second lock still exists here, but as it never held the folder it does not stand in the
  // way of the third.
  first.reset();
  const SaveFolderLock third(saves);
  EXPECT_TRUE(third.held()) << third.error();
}

TEST(SaveFolderLockTest, AKilledHolderLeavesNoStaleLock) {
  TempFolder folder("lock");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const SaveFolderLock lock(folder.path());
    const char held = lock.held() ? 'y' : 'n';
    // The byte is sent only after the lock was tried, so the parent's read doubles as the signal
    // that the child is ready.
    [[maybe_unused]] const ssize_t told = write(ready[1], &held, 1);
    pause();  // until killed
    // Leaves without running the exit handlers and buffered output that the child inherited from
    // the test program.
    _exit(0);
  }
  // With the parent's copy of the write end closed, a child that dies early makes the read return
  // 0 instead of blocking forever.
  close(ready[1]);
  char held = '?';
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  ASSERT_EQ(held, 'y');
  {
    const SaveFolderLock whileAlive(folder.path());
    EXPECT_FALSE(whileAlive.held());
    EXPECT_NE(whileAlive.error().find("(process " + std::to_string(child) + ")"), std::string::npos)
        << whileAlive.error();
  }
  // SIGKILL runs no destructors, so only the system's own cleanup of the dead process can free the
  // lock.
  kill(child, SIGKILL);
  int status = 0;
  // Until this returns the child may still be dying with the lock file open, and the next lock
  // could be refused.
  waitpid(child, &status, 0);
  const SaveFolderLock afterDeath(folder.path());
  EXPECT_TRUE(afterDeath.held()) << afterDeath.error();
}

TEST(SaveFolderLockTest, AFolderThatIsAFileIsNamedAsSuch) {
  TempFolder folder("lock");
  const fs::path file = folder / "saves";
  testing_support::WriteFileBytes(file, "not a folder");
  const SaveFolderLock lock(file);
  EXPECT_FALSE(lock.held());
  EXPECT_EQ(lock.error(), "the save folder " + Quoted(file) + " is a file, not a folder");
  // Here the file is a parent of the wanted folder; the error must name that file, not the deeper
  // path.
  const SaveFolderLock below(file / "deeper");
  EXPECT_FALSE(below.held());
  EXPECT_NE(below.error().find(Quoted(file) + " is a file"), std::string::npos) << below.error();
}

TEST(SaveFolderLockTest, AReadOnlyFolderLocksOnlyWithTheLockFileItHasAlready) {
  TempFolder folder("lock");
  const fs::path used = folder / "used";
  const fs::path fresh = folder / "fresh";
  { const SaveFolderLock before(used); }  // a game played here once
  fs::create_directory(fresh);
  for (const fs::path& saves : {used, fresh}) {
    // Without write permission no file can be added to the folder, but one already in it can still
    // be opened under its own permissions. That is what sets the two folders apart.
    fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec);
  }
  if (access(fresh.c_str(), W_OK) == 0) {
    for (const fs::path& saves : {used, fresh}) fs::permissions(saves, fs::perms::owner_all);
    GTEST_SKIP() << "this user (root) writes into a read-only folder";
  }
  const SaveFolderLock onUsed(used);
  const SaveFolderLock onFresh(fresh);
  // Permissions are restored before the checks, since files cannot be deleted from a read-only
  // folder. The locks keep the results from their construction.
  for (const fs::path& saves : {used, fresh}) fs::permissions(saves, fs::perms::owner_all);
  EXPECT_TRUE(onUsed.held()) << onUsed.error();
  EXPECT_FALSE(onFresh.held());
  EXPECT_EQ(onFresh.error(), "the save folder " + Quoted(fresh) +
                                 " cannot hold its lock file busdrive.lock: Permission denied");
}

}  // namespace
}  // namespace engine
