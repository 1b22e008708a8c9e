/*
 * Claims a save folder for one process by holding an exclusive flock on a lock file inside it. The
 * constructor makes the folder, opens the file, locks it and only then writes its process id; a
 * failure at any step before the id sets the error text and leaves the descriptor at -1, which is
 * how held() tells the outcome. The descriptor stays open as long as the object lives, since the
 * lock hangs on it.
 */
#include "platform/prefs/save_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/prefs/path_checks.hpp"
#include "platform/prefs/store_sqlite.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// The process id the holder wrote into the lock file, or "" when unknown.
std::string HolderOf(int descriptor) {
  char text[32] = {};
  const ssize_t size = ::pread(descriptor, text, sizeof text - 1, 0);
  std::string pid;
  // Stops at the first non-digit, so "4711\n" gives "4711"; a failed read has size -1 and gives
  // "".
  for (ssize_t i = 0; i < size && text[i] >= '0' && text[i] <= '9'; ++i) pid += text[i];
  return pid;
}

}  // namespace

SaveFolderLock::SaveFolderLock(const fs::path& folder) {
  const std::string named = "the save folder " + detail::Quoted(folder);
  if (const std::optional<fs::path> blocker = detail::FileInTheWay(folder)) {
    error_ = named + (*blocker == folder
                          ? std::string(" is a file, not a folder")
                          : " cannot be made, as " + detail::Quoted(*blocker) + " is a file");
    return;
  }
  std::error_code made;
  fs::create_directories(folder, made);
  if (made) {
    error_ = named + " cannot be made: " + made.message();
    return;
  }
  const fs::path file = folder / kSaveFolderLockName;
  bool writable = true;
  // No O_TRUNC here: the file may still carry the id of a running holder, which HolderOf needs.
  int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  int openError = errno;
  if (descriptor < 0 && (openError == EACCES || openError == EROFS)) {
    // A read-only folder that held the game before: a read-only file locks too.
    writable = false;
    descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    // ENOENT only says that no lock file exists yet, so the first error, the reason it could not
    // be created, is kept for the message.
    if (descriptor < 0 && errno != ENOENT) openError = errno;
  }
  if (descriptor < 0) {
    error_ = named + " cannot hold its lock file " + kSaveFolderLockName + ": " +
             std::strerror(openError);
    return;
  }
  int locked = -1;
  do {
    locked = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Saved at once, because the pread in HolderOf may overwrite errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
      const std::string holder = HolderOf(descriptor);
      error_ = named + " is in use by another copy of the game" +
               (holder.empty() ? std::string() : " (process " + holder + ")") +
               "; close it first, or choose another folder with --save-dir";
    } else {
      error_ = named + ": its lock file " + kSaveFolderLockName +
               " cannot be locked: " + std::strerror(error);
    }
    ::close(descriptor);
    return;
  }
  descriptor_ = descriptor;
  if (writable) {
    // Who holds it, for the message a second copy shows.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // A failed write is harmless: flock excludes others whatever the file holds, and the message
    // then just lacks the id.
    if (::ftruncate(descriptor_, 0) == 0) {
      [[maybe_unused]] const ssize_t written = ::pwrite(descriptor_, pid.data(), pid.size(), 0);
    }
  }
}

SaveFolderLock::~SaveFolderLock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // closing lets the lock go
}

}  // namespace engine
