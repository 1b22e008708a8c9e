#pragma once

#include <filesystem>
#include <string>

namespace engine {

inline constexpr const char* kSaveFolderLockName = "busdrive.lock";

/// One writer per save folder: a running game holds its save folder with an
/// exclusive lock (flock) on the file `busdrive.lock` in it, so a second copy
/// of the game on the same folder is refused instead of writing over the first
/// one's progress. The system lets the lock go when the process ends, however it
/// ends, so a killed game leaves no stale lock; the file itself stays. Tools that
/// only read (`save dump`, `save check`) take no lock.
class SaveFolderLock {
 public:
  /// Creates the folder if needed and takes the lock. See held() and error().
  explicit SaveFolderLock(const std::filesystem::path& folder);
  /// Lets the lock go.
  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  [[nodiscard]] bool held() const { return descriptor_ >= 0; }
  /// Why the lock is not held, naming the folder: another copy holds it (with
  /// its process id when known), or the folder cannot be made or used.
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  int descriptor_ = -1;
  std::string error_;
};

}  // namespace engine
