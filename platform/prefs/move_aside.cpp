#include "platform/prefs/move_aside.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine::detail {
namespace {

namespace fs = std::filesystem;

/// Renames without ever replacing an existing file. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A hard link never replaces an existing name either.
  if (::link(from.c_str(), to.c_str()) == 0) {
    if (::unlink(from.c_str()) == 0) return 0;
    const int error = errno;
    ::unlink(to.c_str());  // two names for one file would let a save write into the copy
    return error;
  }
  if (errno == EEXIST) return EEXIST;
  // File systems without hard links: check, then rename.
  std::error_code ignored;
  if (fs::exists(to, ignored)) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string Timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

}  // namespace

std::variant<fs::path, std::string> MoveAside(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + Timestamp();
  fs::path target;
  int error = EEXIST;
  for (int counter = 1; counter <= 1000 && error == EEXIST; ++counter) {
    target = counter == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(counter));
    error = RenameNoReplace(file, target);
  }
  if (error != 0) return std::string(std::strerror(error));
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path companion = file.string() + suffix;
    std::error_code ignored;
    if (!fs::exists(companion, ignored)) continue;
    if (RenameNoReplace(companion, target.string() + suffix) != 0) {
      fs::remove(companion, ignored);  // never leave it to be applied to a fresh file
    }
  }
  return target;
}

}  // namespace engine::detail
